// Choosing folders and files for the draft.

#include "service/settings_editor.h"

#include <QFileInfo>
#include "app/folder_paths.h"
#include "base/error.h"
#include "base/text.h"
#include "service/archive_dates.h"
#include "service/installation.h"
#include "service/next_year.h"
#include "service/structure_correction.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

bool is_container(const QString& file) {
    return QFileInfo(file).fileName().compare("zebase.dbc", Qt::CaseInsensitive) == 0 && file_exists(file);
}

// The folder above, or the file's folder.
QString parent_of(const QString& path) {
    return QFileInfo(path).path();
}

bool opens_or_is_corrected(YearFolder& folder, const Run& run) {
    const int year = year_of_folder(folder.path());
    const Opening opening =
        open_or_correct(folder, run.context.workplace, structure_archive_stem(year > 0 ? year : run.resgod));
    return opening == Opening::opens || opening == Opening::corrected;
}

}  // namespace

SettingsEditor::SettingsEditor(Run& run) : draft(run.context.settings), run_(run), folder_year_(run.context.year()) {}

std::optional<QString> SettingsEditor::ask_container(const QString& title, const QString& start,
                                                     const QString& button) const {
    return context().dialogs().choose_path(
        {.title = title, .start = start, .filter = "Базы данных (*.dbc *.DBC)", .button = button});
}

FormFate SettingsEditor::choose_container() {
    Dialogs& dialogs = context().dialogs();
    const auto file = ask_container("Выбор базы", parent_of(folder().path()), "Выбор базы");
    if (!file) return FormFate::stays;
    const QString path = resolve_path(parent_of(*file));
    if (compare_text(path.right(4), QString::number(first_year)) < 0) {
        dialogs.inform({"Данная версия программного обеспечения\nдействует начиная с 2012 года", "Прерывание"});
        return FormFate::stays;
    }
    if (is_container(*file)) return switch_to(path);
    const bool leaves =
        dialogs.confirm({.text = "Неправильный путь к БД, выйти из программы?", .preselected = Answer::no});
    return leaves ? FormFate::quits : FormFate::stays;
}

FormFate SettingsEditor::switch_to(const QString& path) {
    if (path == folder().path()) return FormFate::stays;
    const auto other = path == context().BasePath() ? nullptr : std::make_shared<YearFolder>(path);
    if (other && !opens_or_is_corrected(*other, run_)) return FormFate::closes;
    draft = load_settings(other ? *other : context().folder());
    other_folder_ = other;
    folder_year_ = draft.qmembase.god_bas;
    return FormFate::stays;
}

FormFate SettingsEditor::choose_year(int year) {
    const QString present = folder().path(), digits = QString::number(year);
    if (year == folder_year_ || present.endsWith(digits)) {
        draft.qmembase.god_bas = year;
        return FormFate::stays;
    }
    // Without its year in its name the folder has no other year beside it, and it stays of its own.
    draft.qmembase.god_bas = folder_year_;
    if (!present.endsWith(QString::number(folder_year_))) return FormFate::stays;
    const QString path = resolve_path(present.chopped(4) + digits);
    if (!file_exists(container_in(path))) {
        if (year != folder_year_ + 1) {
            context().dialogs().inform(
                {"Нет базы данных  " + container_in(path) + "\nВыполните поиск с помощью кнопки, затем измените год.",
                 "Прерывание!", Icon::information});
            return FormFate::stays;
        }
        const QString administrator = stored_folder(context().WorkDir(), run_.zemem.zead);
        if (!create_next_year(folder(), context().workplace, administrator, year, path)) return FormFate::stays;
    }
    return switch_to(path);
}

void SettingsEditor::choose_last_year() {
    QString& stored = draft.qmembase.puthpg_bas;
    const QString present = stored_folder(context().WorkDir(), stored);
    const auto file =
        ask_container("Выбор базы данных", parent_of(present.isEmpty() ? folder().path() : present), "Выбор базы");
    if (file) stored = is_container(*file) ? folder_text(parent_of(*file)) : QString();
}

void SettingsEditor::choose_finance_base() {
    Membase& base = draft.qmembase;
    const QString example = base.type() == OrganisationType::financial_body
                                ? R"(Выбрать базу Vemofin8\F%1\3_MR\BUDGET.dbc)"
                                : R"(Выбрать базу Vemofin8\%1\BUDGET.dbc)";
    base.vemof8_bas = ask_container(example.arg(context().year()), base.vemof8_bas, "Выбрать").value_or("");
}

void SettingsEditor::choose_plan_base() {
    QString& stored = draft.qmembase.vemo8_bas;
    const auto file =
        ask_container(R"(Выбрать базу Vemo8\b2006\BUDGET.dbc)", stored_folder(context().WorkDir(), stored), "Выбрать");
    stored = file ? folder_text(parent_of(*file)) : QString();
}

FormFate SettingsEditor::cancel() {
    if (!is_switched()) {
        // The program cannot go on without its database: the user has to find it first.
        const QString container = container_in(folder().path());
        if (file_exists(container)) return FormFate::closes;
        context().dialogs().inform({"База данных " + container + " не найдена"});
        return FormFate::stays;
    }
    context().dialogs().inform(
        {"Повторный запуск программы для возврата базы данных " + folder_text(context().BasePath())});
    return FormFate::quits;
}

}  // namespace zelmina
