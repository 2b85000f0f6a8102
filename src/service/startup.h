#pragma once

// From the command line to the moment when the main window can be made, and the way out again.
//
//     const std::unique_ptr<Run> run = main11(launch);
//     if (!run) return 1;
//     MainWindow window(*run);

#include <QStringList>
#include <functional>

#include "app/context.h"
#include "app/zemem.h"
#include "platform/file_claim.h"
#include "service/archive_dates.h"

namespace zelmina {

struct Launch {
    // "INN" or "INN*year folder", then the month; both are optional.
    QStringList arguments = {};
    QString work_dir;  // the current folder
    QString program;   // the path of the running program
    Dialogs* dialogs = nullptr;
    const Clock* clock = nullptr;
    Station station = {};
};

// A running copy of the program. It holds its temporary folder for as long as it lives, and closes its session
// when it ends.
struct Run {
    Run(Context opened, FileClaim temporary_folder);
    ~Run();

    Context context;
    Zemem zemem;
    int resgod = 0;  // the two-digit year of the program
    ArchiveState archives;
    QString soobnov;  // сообщение об обновлении: the dictionaries that have newer copies, to be shown once

    QString argument_inn;
    bool calculation_requested = false;  // the forms of argument_inn are to be calculated when the window appears

private:
    FileClaim temporary_folder_;
};

// Null when the program must end; the user has then been told why.
std::unique_ptr<Run> main11(const Launch& launch);

// Registers the session in the context's year folder, takes the client's rights, and does the daily work when no
// other client is there.
void zeadmin(Context& context);

enum class QuitCause { user, system_shutdown };

// The orderly end. `close_windows` asks the closing question and returns false when the user stays; that keeps the
// program running unless the system is shutting down. True when the session is closed and the program must quit.
bool realquit(Run& run, QuitCause cause, const std::function<bool()>& close_windows);

}  // namespace zelmina
