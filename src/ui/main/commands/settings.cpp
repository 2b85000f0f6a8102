#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_settings(MainWindow&) {
    throw not_available("Установки и функции");
}

}  // namespace zelmina
