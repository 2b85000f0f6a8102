#include "ui/control/control_window.h"
#include "ui/main/commands/commands.h"
#include "ui/output/help_panel.h"

namespace zelmina {
namespace {

QString help_key(const MainWindow& window) {
    if (const auto* control = window.findChild<ControlWindow*>()) return control->help_key();
    if (window.report()) return window.state().consolidating ? "SVOD" : window.report()->form().param_str.toUpper();
    return window.state().panel_shown ? "FDATA" : "OTOTALCONT";
}

}  // namespace

// While the panel is open it follows what the user turns to.
void show_help(MainWindow& window) {
    const toolcont* panel = ihelp(window.context(), help_key(window), window.work_area());
    if (!panel) return;
    QObject::connect(&window, &MainWindow::refreshed, panel, [&window, panel] {
        if (panel->isVisible() && panel->key() != help_key(window)) window.command([&] { show_help(window); });
    });
}

}  // namespace zelmina
