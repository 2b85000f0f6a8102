#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void show_help(MainWindow&) {
    throw not_available("Справочная информация");
}

}  // namespace zelmina
