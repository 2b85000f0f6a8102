// "Применить": the draft becomes the settings of the year folder and of the running program.

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "app/session.h"
#include "base/text.h"
#include "platform/shell.h"
#include "service/clean_up.h"
#include "service/installation.h"
#include "service/settings_editor.h"
#include "storage/paths.h"
#include "table/columns.h"

namespace zelmina {
namespace {

void trim_texts(Transaction& change, QStringView table) {
    change.update(table, {}, [](Row row) {
        for (const Field& field : row.table().fields()) {
            if (field.is_text()) row.set(field.name, row.value(field.name).as<QString>().trimmed());
        }
    });
}

// An administrator's consolidated report belongs to an organisation whose INN is the administrator's code.
void provide_consolidating_organisation(const YearFolder& folder, Transaction& change, const Settings& settings) {
    constexpr TextColumn krn{u"krn"};
    const Membud& own = settings.qmembud;
    if (!one_of(settings.qmembase.type(), OrganisationType::administrator, OrganisationType::chief_administrator) ||
        own.ved_bud.isEmpty() || !folder.has(u"org"))
        return;
    const Selection present{.where = [&](ConstRow row) { return row[col::inn].trimmed() == own.ved_bud; }};
    if (change.update(u"org", present, [&](Row row) { row[krn] = "0"; }) > 0) return;

    Table added = folder.structure(u"org");
    for (ConstRow kind : change.read(u"org").distinct({col::plat_mark})) {
        added.append({{col::inn, own.ved_bud},
                      {krn, "0"},
                      {col::plat_mark, kind[col::plat_mark]},
                      {ColumnName(u"org_name"), "Консолидированный отчёт"},
                      {ColumnName(u"full_name"), own.one_line_name()},
                      {ColumnName(u"lic_ch"), own.lich_bud},
                      {ColumnName(u"exp_kr"), true},
                      {ColumnName(u"okato"), own.okato_bud},
                      {ColumnName(u"kod_ppp"), own.ved_bud}});
    }
    change.append(u"org", added);
}

// Returns the settings as stored: trimmed, and cut to their columns.
Settings store(YearFolder& folder, const Settings& draft) {
    Settings stored;
    folder.transact([&](Transaction& change) {
        // Trimmed before they are fitted to their columns, so that a text keeps all its own characters.
        save_settings(folder, trimmed(draft));
        for (const auto table : {u"membase", u"membud", u"membux"}) trim_texts(change, table);
        stored = load_settings(folder);
        provide_consolidating_organisation(folder, change, stored);
    });
    return stored;
}

}  // namespace

bool SettingsEditor::check_draft(LastYear last_year) {
    Dialogs& dialogs = context().dialogs();
    const QString container = container_in(folder().path()), year = QString::number(draft.qmembase.god_bas);
    if (!file_exists(container)) {
        dialogs.inform({"База данных " + container + " не найдена"});
        return false;
    }
    if (!container.contains(year) && dialogs.confirm({"Отчётный год " + year + " не соответствует базе данных " +
                                                      container + ". Вернуться к установкам?"})) {
        return false;
    }
    if (draft.qmembase.month_bas == 0) {
        dialogs.inform({"Отчетная дата не установлена"});
        return false;
    }
    return settle_last_year(last_year);
}

// False when the user wants to choose the folder.
bool SettingsEditor::settle_last_year(LastYear last_year) {
    Membase& base = draft.qmembase;
    const QString year = QString::number(base.god_bas - 1);
    const auto is_that_year = [&](const QString& path) {
        return path.contains(year) && file_exists(container_in(path));
    };

    QString path =
        stored_folder(context().WorkDir(), QString(base.puthpg_bas).remove("zebase.dbc", Qt::CaseInsensitive));
    if (!is_that_year(path)) path.clear();
    if (path.isEmpty() && last_year == LastYear::look_for) {
        const QString sibling = folder().path().chopped(4) + year;
        if (folder().path().endsWith(QString::number(base.god_bas)) && is_that_year(sibling)) {
            path = sibling;
        } else if (base.isklpg_bas == 0) {
            const Answer answer = context().dialogs().ask(
                {.text = "Нет базы данных за " + year + " год .", .title = "Выбрать?", .can_cancel = true});
            if (answer == Answer::yes) return false;
            if (answer == Answer::cancel) base.isklpg_bas = 1;
        }
    }
    base.puthpg_bas = path.isEmpty() ? QString() : folder_text(path);
    return true;
}

void SettingsEditor::move_to_folder() {
    Context moved(other_folder_, draft, context().workplace);
    Session(context()).close();
    context() = std::move(moved);
    other_folder_.reset();
    // What the station had gathered from the former year is of no use in the new one.
    delfil11(context().workplace);
    // On a network, a start by the accounting program names its own folder, which is not everybody's.
    if (run_.argument_inn.isEmpty() || run_.zemem.zets == 0) run_.zemem.zept = folder_text(context().BasePath());
    zeadmin(context());
}

bool SettingsEditor::hands_over_to_other_program(int former_year) {
    const QString program = program_path(context().WorkDir(), program_name(context().year()));
    if (context().year() == former_year || !file_exists(program)) return false;
    successor_ = program;
    return true;
}

FormFate SettingsEditor::apply(LastYear last_year) {
    if (!check_draft(last_year)) return FormFate::stays;
    const int former_year = context().year();
    draft = store(folder(), draft);
    applied_ = true;
    if (is_switched()) {
        move_to_folder();
    } else {
        const Membase former = std::exchange(context().settings, draft).qmembase;
        // Which forms the catalogue holds, and with which statuses, follows these; the tree shows the new ones now.
        if (former.orgtyp_bas != draft.qmembase.orgtyp_bas || former.vidbud_bas != draft.qmembase.vidbud_bas ||
            former.month_bas != draft.qmembase.month_bas || former.god_bas != draft.qmembase.god_bas) {
            context().rebuild_forms();
        }
    }
    context().update_formlist();

    run_.zemem.zeprog = program_name(context().year());
    if (load_zemem(context().WorkDir()) != run_.zemem) save_zemem(context().WorkDir(), run_.zemem);
    if (hands_over_to_other_program(former_year)) return FormFate::quits;

    run_.archives =
        check_archives(context().WorkDir(), context().BasePath(), run_.resgod, context().year(), NewerCopy::stays);
    remind_of_archives(run_.archives, folder(), context().dialogs());
    return FormFate::closes;
}

}  // namespace zelmina
