#include "service/restore.h"

#include "app/folder_paths.h"
#include "app/old_settings.h"
#include "app/session.h"
#include "base/error.h"
#include "base/text.h"
#include "service/backup.h"
#include "service/installation.h"
#include "service/unpacked_archive.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

bool belongs_to(const QString& path, const YearFolder& folder) {
    return path.contains(folder_name(folder), Qt::CaseInsensitive) || path.contains("ZELMET.ZIP", Qt::CaseInsensitive);
}

// True when the backup kept its settings in memory files.
bool swap_in(const Context& context, const QString& archive) {
    const SoleUse alone = dirall(context.folder());
    const UnpackedArchive backup(context.workplace, archive);
    if (!file_exists(container_in(backup.path()))) throw Error("В архиве нет базы данных.");
    const auto holds = [&](const char* name) { return file_exists(resolve_path(backup.path(), name)); };
    const bool is_early = holds("basemem.mem") && !holds("membase.dbf");

    StagedCopies sub_folders(backup.path(), context.BasePath(), StagedCopies::sub_folders);
    if (is_early) {
        // The folder's name tells the year, so the memory files are read under that name.
        const QString named = backup.path() + u'/' + folder_name(context.folder());
        for (const QString& name : files_in(backup.path(), {"*.mem"})) {
            copy_file(backup.path() + u'/' + name, make_folder(named) + u'/' + name);
        }
        YearFolder early(backup.path(), {.durable = false});
        save_settings(early, memprg(context.WorkDir(), named, context.clock().today()));
    }
    context.folder().transact([&](Transaction& change) {
        put_files(change, backup.path());
        if (holds("current.dbf")) change.erase(u"current", {});  // the session that made the backup is long over
    });
    sub_folders.replace_targets();
    return is_early;
}

}  // namespace

Restored restore_backup(Context& context, const QString& archive) {
    Dialogs& dialogs = context.dialogs();
    // The user's text in the messages, and a relative one is taken from the year folder.
    const QString path = stored_folder(context.BasePath(), archive);
    if (!dialogs.confirm({"Восстановить базу данных из архивной копии?", "Внимание!", Answer::no})) {
        return Restored::declined;
    }
    if (!file_exists(container_in(context.BasePath()))) {
        dialogs.inform({.text = "Не выбрана база данных.", .icon = Icon::error});
        return Restored::refused;
    }
    if (!belongs_to(path, context.folder())) {
        dialogs.inform({"Архив не принадлежит базе данных.", "Прерывание!", Icon::error});
        return Restored::refused;
    }
    if (!dialogs.confirm({"Вы выбрали ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ из файла    " + archive, "Продолжить?", Answer::no})) {
        return Restored::declined;
    }

    const QString described = archive + " за " + file_time_text(path, " / ");
    bool is_early = false;
    try {
        is_early = swap_in(context, path);
    } catch (const Error& error) {
        dialogs.inform({"Сбой при восстановлении базы данных из файла " + described + "\n" + error.message(), "Ошибка!",
                        Icon::error});
        return Restored::failed;
    }
    context.settings = load_settings(context.folder());
    if (is_early) {
        dialogs.inform({"Для базы данных из файла " + described + "\n выполняется запуск корректировки структуры.",
                        "Ошибка структуры!", Icon::error});
        return Restored::needs_correction;
    }
    // The backup has brought the rights of its own day.
    if (const auto session = Session(context).open(Session::Opening::after_restore)) {
        context.rights = session->client.rights();
    }
    context.rebuild_forms();
    dialogs.inform(
        {"База данных восстановлена из файла " + archive + "\nВыполните проверку таблиц и базы данных из меню Сервис.",
         "Выполнено!", Icon::information});
    return Restored::yes;
}

}  // namespace zelmina
