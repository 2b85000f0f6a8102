#include <QTableView>

#include "ui/control/control_window.h"
#include "ui/grid/grid.h"
#include "ui/main/commands/commands.h"
#include "ui/main/report_frame.h"
#include "ui/operational_data/panel.h"
#include "ui/output/help_panel.h"

namespace zelmina {
namespace {

QString help_key(const MainWindow& window) {
    if (const auto* control = window.findChild<ControlWindow*>()) return control->help_key();
    if (window.report()) return window.state().consolidating ? "SVOD" : window.report()->form().param_str.toUpper();
    return window.state().panel_shown ? "FDATA" : "OTOTALCONT";
}

// Over a report the help leaves its heading, the tool bars and the captions of its columns in view, so that what it
// says about them can be followed on the screen; over the operational data, its commands.
QWidget& help_area(const MainWindow& window) {
    if (window.findChild<ControlWindow*>()) return window.work_area();
    if (window.report()) return *window.frame().grid().view()->viewport();
    const auto* panel = window.findChild<OperationalDataPanel*>();
    return panel && window.state().panel_shown ? panel->body() : window.work_area();
}

}  // namespace

// While the panel is open it follows what the user turns to.
void show_help(MainWindow& window) {
    const toolcont* panel = ihelp(window.context(), help_key(window), help_area(window));
    if (!panel) return;
    QObject::connect(&window, &MainWindow::refreshed, panel, [&window, panel] {
        if (panel->isVisible() && panel->key() != help_key(window)) window.command([&] { show_help(window); });
    });
}

}  // namespace zelmina
