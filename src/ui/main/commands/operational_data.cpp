#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void show_operational_data(MainWindow&) {
    throw not_available("Оперативные данные");
}

}  // namespace zelmina
