#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void print_report(MainWindow&) {
    throw not_available("Печать отчета");
}

}  // namespace zelmina
