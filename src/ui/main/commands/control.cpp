#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_control(MainWindow&) {
    throw not_available("Междокументный контроль");
}

}  // namespace zelmina
