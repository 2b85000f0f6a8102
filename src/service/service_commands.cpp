#include "service/service_commands.h"

#include "app/folder_paths.h"
#include "app/session.h"
#include "base/error.h"
#include "platform/shell.h"
#include "service/backup.h"
#include "service/clean_up.h"
#include "service/restore.h"
#include "service/structure_correction.h"
#include "service/table_check.h"
#include "service/updates.h"
#include "storage/paths.h"

namespace zelmina {

ServiceCommands::ServiceCommands(SettingsEditor& editor, int month, std::function<void()> show_sessions)
    : editor_(editor), context_(editor.context()), month_(month), show_sessions_(std::move(show_sessions)) {}

bool ServiceCommands::protocol() const {
    // A folder without its log keeps no account of who works in it.
    if (!context_.folder().has(u"protocol") || Session(context_).others().empty()) return true;
    show_sessions_();
    QStringList remaining;
    for (const OpenSession& session : Session(context_).others()) remaining << session.who();
    if (remaining.isEmpty()) return true;
    context_.dialogs().inform({"Закройте ЗЕЛМИНА на локальных станциях\n" + remaining.join(", "), "Прерывание"});
    return false;
}

SoleUse ServiceCommands::take_folder() const {
    if (!protocol()) return nullptr;
    SoleUse alone = context_.folder().try_exclusive_use();
    if (!alone) context_.dialogs().inform({"Не удается открыть БД\nдля монопольного использования.", "Прерывание"});
    return alone;
}

// A new launcher is put in its place by a batch file, once the program has ended.
FormFate ServiceCommands::end_for_update(const QString& farewell) const {
    context_.dialogs().notice(farewell);
    const auto has = [&](const char* program) { return file_exists(program_path(context_.WorkDir(), program)); };
    const QString updater = resolve_path(context_.WorkDir(), "vemo_trax.bat");
    if (has("vemotrax1.exe") && !has("vemotrax0.exe") && file_exists(updater)) editor_.set_successor(updater);
    return FormFate::quits;
}

FormFate ServiceCommands::back_up(const QString& target_folder) const {
    const QString archive = stored_folder(context_.WorkDir(), target_folder) + u'/' + folder_name(context_.folder());
    context_.dialogs().inform(zipcop11(context_.folder(), context_.workplace, archive));
    return editor_.apply(SettingsEditor::LastYear::as_set);
}

// A restore that was refused leaves the form open; any other ends as a backup does, by applying the settings.
FormFate ServiceCommands::restore(const QString& archive) {
    const Restored restored = restore_backup(context_, archive);
    if (restored == Restored::refused) return FormFate::stays;
    if (restored == Restored::yes || restored == Restored::needs_correction) editor_.draft = context_.settings;
    if (restored != Restored::needs_correction) return editor_.apply(SettingsEditor::LastYear::as_set);
    may_correct_structure_ = true;
    return correct_structure();
}

FormFate ServiceCommands::correct_structure() {
    const SoleUse alone = may_correct_structure_ ? take_folder() : nullptr;
    if (!alone) return FormFate::stays;
    may_correct_structure_ = false;
    const int year = editor_.draft.qmembase.god_bas;
    if (year_of_folder(context_.BasePath()) != year) {
        context_.dialogs().inform(
            {"Установленный год не соответствует выбранныой базе данных", "Проверьте настройки БД"});
        return FormFate::stays;
    }
    const Correction correction = zestru11(context_.folder(), context_.workplace, {structure_archive_stem(year)});
    if (correction.end == Correction::End::declined) return FormFate::stays;
    if (correction.end == Correction::End::made) {
        // The program must end whatever happens now: it has read the former structure.
        try {
            zelmina::update_schemes(context_, month_);
        } catch (const Error& error) {
            context_.dialogs().inform({error.message(), "Схемы отчётов не обновлены", Icon::error});
        }
    }
    return end_for_update("Обновление ");
}

FormFate ServiceCommands::update_schemes() {
    const SoleUse alone = std::exchange(may_update_schemes_, false) ? take_folder() : nullptr;
    const auto installed = alone ? zelmina::update_schemes(context_, month_) : std::nullopt;
    if (!installed) return FormFate::stays;
    context_.dialogs().inform({.text = *installed + "Выполните запуск программы. ", .icon = Icon::information});
    return end_for_update("Завершение сеанса");
}

FormFate ServiceCommands::check_tables() const {
    const SoleUse alone = take_folder();
    if (!alone) return FormFate::stays;
    delfil11(context_.workplace);
    reorgd11(context_, CheckMode::interactive);
    delfil11(context_.workplace);  // the check leaves its own working tables behind
    return editor_.apply(SettingsEditor::LastYear::as_set);
}

void ServiceCommands::remove_duplicates(const std::function<bool()>& key_given) const {
    const SoleUse alone = take_folder();
    if (!alone) return;
    if (!key_given()) return context_.dialogs().inform({.text = "Нарушение права доступа", .icon = Icon::error});
    remove_duplicate_rows(context_);
}

void ServiceCommands::clean_up() const {
    delfil11(context_.workplace);
    context_.dialogs().notice("Временные файлы удалены.");
}

}  // namespace zelmina
