#include "base/error.h"
#include "platform/shell.h"
#include "storage/paths.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

void open_manual(MainWindow& window) {
    const QString file = resolve_path(window.context().WorkDir(), "руководство пользователя.doc");
    if (shellexe(file) != ShellResult::started) throw Error("Не удалось открыть файл " + file);
}

}  // namespace zelmina
