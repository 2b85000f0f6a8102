/*
 * Starts the program: main11 turns the command line into a run, and the main window shows that run
 * until the event loop ends, with the dialogs and the clock declared outside the command so that
 * they outlive both.
 */
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "base/memory.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"
#include "ui/common/widget_dialogs.h"
#include "ui/dictionaries/open_editor.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
    using namespace zelmina;

    keep_freed_memory_for_reuse();

    const QApplication application(argc, argv);
    set_up_look();
    WidgetDialogs dialogs;
    const SystemClock clock;

    // Holds unless the event loop returns a code, so a null run ends the process with
    // EXIT_FAILURE.
    int exit_code = EXIT_FAILURE;
    run_command(nullptr, [&] {
        const std::unique_ptr<Run> run = main11({.arguments = QApplication::arguments().mid(1),
                                                 .work_dir = QDir::currentPath(),
                                                 .program = QApplication::applicationFilePath(),
                                                 .dialogs = &dialogs,
                                                 .clock = &clock,
                                                 .station = Station::current()});
        if (!run) return;
        MainWindow window(*run);
        dialogs.set_main_window(&window);
        dialogs.code_picker = std::bind_front(pick_codes, std::ref(run->context));
        window.showMaximized();
        // Zero delay queues start() until exec() is processing events.
        QTimer::singleShot(0, &window, &MainWindow::start);
        exit_code = QApplication::exec();
    });
    return exit_code;
}
