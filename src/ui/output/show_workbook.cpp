#include "ui/output/show_workbook.h"

#include "platform/shell.h"
#include "ui/common/messages.h"

namespace zelmina {

void show_workbook(QWidget* parent, const QString& path) {
    const ShellResult result = shellexe(path);
    // The office may take long to appear.
    if (result == ShellResult::started) return show_notice(parent, "Открывается файл " + path);
    show_message(parent, {QString::number(int(result)) + " Ошибка при открытии файла\n" + path, path, Icon::error});
}

}  // namespace zelmina
