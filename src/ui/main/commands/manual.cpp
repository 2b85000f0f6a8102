#include <QDir>

#include "base/error.h"
#include "platform/shell.h"
#include "storage/paths.h"
#include "ui/main/commands/commands.h"

namespace zelmina {

// The manual is delivered into the working folder, shared by every station. The user gets a new document made from
// it, as from a template: what he marks or types in it stays his own and never reaches the delivered file. The new
// document's name is what the office shows over its window. Where the manual was not delivered the press does
// nothing.
void open_manual(MainWindow& window) {
    const QString manual = resolve_path(window.context().WorkDir(), "руководство пользователя.doc");
    if (!QFileInfo(manual).isFile()) return;
    const QString copy = QDir(window.context().TmpDir()).filePath("Хронология изменений.doc");
    copy_file(manual, copy);
    if (shellexe(copy) != ShellResult::started) throw Error("Не удалось открыть файл " + copy);
}

}  // namespace zelmina
