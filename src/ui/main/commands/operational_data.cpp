/*
 * Gives the main window a new operational data panel to show.
 */
#include "ui/main/commands/commands.h"
#include "ui/operational_data/panel.h"

namespace zelmina {

void show_operational_data(MainWindow& window) {
    window.show_panel(new OperationalDataPanel(window));
}

}  // namespace zelmina
