#pragma once

#include <QSettings>

namespace zelmina {

class Context;

// The named values that a window of the exchange keeps in a file of the station's temporary folder.
class WindowMemory : public QSettings {
public:
    WindowMemory(const Context& context, const QString& file_name);

    // A choice counted from 1; the first when there is none.
    int choice(const QString& key, int last) const;

    // Both throw when they fail.
    void write();
    void erase();
};

}  // namespace zelmina
