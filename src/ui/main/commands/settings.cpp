#include "base/error.h"
#include "platform/shell.h"
#include "ui/main/commands/commands.h"
#include "ui/service/settings_window.h"

namespace zelmina {

bool open_settings(MainWindow& window) {
    SettingsEditor editor(window.run());
    if (!fset(editor, window.month(), &window).exec_and_tell_end()) return editor.applied();
    // The session is closed first, or this would close the one that the successor opens.
    window.quit();
    if (shellexe(editor.successor(), {.folder = window.context().WorkDir()}) == ShellResult::cannot_start) {
        throw Error(QString("Не удалось запустить файл %1.").arg(editor.successor()));
    }
    return editor.applied();
}

}  // namespace zelmina
