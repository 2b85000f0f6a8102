/*
 * Creates a control window over the main window and attaches it there before opening it.
 */
#include "ui/control/control_window.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_control(MainWindow& window) {
    auto* control = new ControlWindow(window);
    window.attach_control_window(control);
    control->open();
}

}  // namespace zelmina
