#pragma once

#include <QString>

namespace zelmina {

// Who works on the year folder from here.
struct Station {
    QString machine;
    QString user;

    static Station current();

    // "MACHINE # user", as the save stamps hold it.
    QString id() const { return machine + " # " + user; }

    friend bool operator==(const Station&, const Station&) = default;
};

}  // namespace zelmina
