// Start-up to the main window on the demo, against a bare Qt window with one grid; each in a process of its own.

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "base/error.h"
#include "delivery/unattended.h"
#include "delivery/working_folder.h"
#include "fresh_process.h"
#include "measure.h"
#include "service/startup.h"
#include "storage/paths.h"
#include "ui/common/look.h"
#include "ui/main/main_window.h"

namespace zelmina::bench {
namespace {

// Until the window has been laid out and painted once; not while it is torn down.
void show(QWidget& window) {
    window.showMaximized();
    QApplication::processEvents();
    window.grab();
    stop_the_clock();
}

char program_name[] = "zelm-bench";

const FreshWork main_window("main_window", [](const QStringList& arguments) {
    int argc = 1;
    char* argv[] = {program_name, nullptr};
    const QApplication application(argc, argv);
    set_up_look();
    Unattended dialogs(Answer::yes);
    const SystemClock clock;
    const auto run = main11({.work_dir = arguments[0],
                             .program = arguments[1],
                             .dialogs = &dialogs,
                             .clock = &clock,
                             .station = {"PC", "user"}});
    if (!run) throw Error("the program did not start");
    MainWindow window(*run);
    show(window);
    return QString();
});

const FreshWork bare_window("bare_window", [](const QStringList&) {
    int argc = 1;
    char* argv[] = {program_name, nullptr};
    const QApplication application(argc, argv);
    QStandardItemModel cells(30, 6);
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 6; ++column) cells.setItem(row, column, new QStandardItem(QString::number(row)));
    }
    QTableView grid;
    grid.setModel(&cells);
    show(grid);
    return QString();
});

void start_up(benchmark::State& state) {
    const QTemporaryDir root;
    const QString name = u"zelm%1"_s.arg(ZELMINA_YEAR % 100);
    write_file(root.filePath(name), "program");
    make_working_folder(root.filePath("demo"), Edition::demo, {root.filePath(name)});
    // That of the demo's first role, the chief administrator.
    const QString folder = working_folders_in(root.filePath("demo"), Edition::demo).front();
    const QString program = folder + u'/' + name;
    for (auto _ : state) {
        double ours = HUGE_VAL, theirs = HUGE_VAL;
        for (int round = 0; round < 5; ++round) {
            ours = std::min(ours, main_window.run({folder, program}).seconds);
            theirs = std::min(theirs, bare_window.run({}).seconds);
        }
        state.SetIterationTime(ours);
        report_ratio_of(state, ours, theirs, 2);
    }
}
ZELMINA_BENCHMARK(start_up);

}  // namespace
}  // namespace zelmina::bench
