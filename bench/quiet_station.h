#pragma once

#include <QTemporaryDir>

#include "app/context.h"
#include "delivery/working_folder.h"

namespace zelmina::bench {

// A station on a throw-away working folder, with nobody at it: every question is answered Yes.
class QuietStation {
public:
    explicit QuietStation(Edition edition = Edition::starter);
    ~QuietStation();

    Context& context() { return context_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    SystemClock clock_;
    std::unique_ptr<Dialogs> dialogs_;
    Context context_;
};

}  // namespace zelmina::bench
