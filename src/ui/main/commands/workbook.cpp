#include "base/error.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_workbook(MainWindow&, const FormRow&, bool) {
    throw not_available("Пояснительная записка");
}

}  // namespace zelmina
