#include "base/error.h"
#include "service/update_check.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void export_reports(MainWindow& window) {
    check_for_update(window.context(), window.run().zemem);
    throw not_available("Экспорт отчетов");
}

}  // namespace zelmina
