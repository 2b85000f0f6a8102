#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_journal(MainWindow&) {
    throw not_available("Протокол работы с БД");
}

}  // namespace zelmina
