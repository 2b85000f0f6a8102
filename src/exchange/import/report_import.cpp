// Reading, and the corrections of what was read.

#include "exchange/import/report_import.h"

#include <QFileInfo>

#include "app/folder_paths.h"
#include "app/session.h"
#include "app/stamp_order.h"
#include "base/error.h"
#include "exchange/import/assent.h"
#include "exchange/import/coercion.h"
#include "exchange/import/destinations.h"
#include "exchange/package/layout.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using package_col::org_name;

// Several forms can share an alias. Its table is asked for once, and preview_tables divides the
// rows among the forms.
QStringList aliases_of(const std::vector<FormRow>& forms) {
    QStringList aliases;
    for (const FormRow& form : forms) aliases << form.ei_alias;
    aliases.removeDuplicates();
    return aliases;
}

// Says which table of which file it is that failed.
void reading_table(const ImportedFile& file, const QString& table, const std::function<void()>& work) try {
    work();
} catch (const Error& error) {
    // Only an Error gets the file and table added to its message; any other exception passes
    // through unchanged.
    throw Error(u"Файл %1 не принят.\nТаблица %2. %3"_s.arg(file.path, table, error.message()));
}

}  // namespace

ReportImport::ReportImport(Context& context, ImportTarget target)
    : context_(context), target_(std::move(target)), list_(context, target_) {
    read_own_kinds();
}

// Collects the marks under which the organisation's INN is registered, for is_of_unknown_kind to
// compare with.
void ReportImport::read_own_kinds() {
    own_kinds_.clear();
    for (const Organisation& own : Organisations(context_.folder()).with_inn(target_.organisation.inn)) {
        own_kinds_ << own.plat_mark;
    }
}

// Drops all that came from a file. The options, the folder in `chosen_in_` and the organisation's
// own kinds stay, so the folder the user chose is still known after a reading that failed.
void ReportImport::forget() {
    file_ = {};
    status_marks_ = 0;
    pages_.clear();
    warnings_.clear();
    list_.clear();
}

// False means that there was nothing to read and the user was told so. True means only that the
// pages are there; whether they may be saved is for can_save to say.
bool ReportImport::read(const ImportChoices& choices) try {
    forget();
    chosen_in_.clear();
    options_ = choices.options;
    variant_ = choices.variant;
    const QStringList aliases = aliases_of(wanted_forms(context_, target_));
    std::optional<ImportedFile> file = reader_for(options_)({context_, target_, choices, aliases, &chosen_in_});
    // A file without tables stops the import only for an open report. Otherwise the reading goes
    // on, ends without pages, and the summary tells of it.
    if (!file || (target_.open_report && file->tables.empty())) {
        context_.dialogs().inform(file ? Message{"Нет отчета.", "Прерывание."}
                                       : Message{"Не выбран файл импорта", "Прерывание"});
        return false;
    }

    // The file moves in before any table is handled, because reading_table takes the path for its
    // messages from here.
    file_ = std::move(*file);
    if (file_.status) {
        Table structure = empty_stamps();
        structure.add_column(text_field(dback, 100));
        reading_table(file_, "data_mdk", [&] { file_.status = coerced(*file_.status, structure); });
        // An export that no form of the package went through is no step out of order, and the page leaves its
        // column out.
        StampOrderRules rules = StampOrderRules::of_import();
        std::erase_if(rules.exports, [&](Stamp kind) { return !has_stamp(*file_.status, kind); });
        status_marks_ = mark_stamp_order(*file_.status, rules);
    }
    // The list is marked from the finished pages, and both the summary and the test for saving
    // take the month from their rows, so the pages must come first.
    preview_tables(admitted_forms(choices));
    list_.mark(pages_, target_.open_report != nullptr);
    summarise();
    if (can_save()) keep_copy();
    return true;
} catch (...) {
    // Pages made before the table that failed would otherwise remain and could be taken for a
    // complete import.
    forget();
    throw;
}

std::vector<FormRow> ReportImport::admitted_forms(const ImportChoices& choices) const {
    std::vector<FormRow> forms = wanted_forms(context_, target_);
    const SupportKinds kinds(context_.folder());
    const SupportKind* kind = kinds.find(target_.organisation.plat_mark);
    // All forms are admitted in three cases: the user asked for all kinds and no report is open,
    // the organisation's mark is not among the known kinds, or its kind names no forms in either
    // field.
    const bool admits_all =
        (choices.all_kinds && !target_.open_report) || !kind || (is_blank(kind->ot_form) && is_blank(kind->ot_form1));
    if (!admits_all) std::erase_if(forms, [&](const FormRow& form) { return !kind->makes(listed_code(form)); });
    return forms;
}

void ReportImport::preview_tables(const std::vector<FormRow>& forms) {
    Progress progress(context_.dialogs(), "Чтение отчетов", file_.tables.size());
    const Assent assent(context_);
    const Table stamps = file_.status.value_or(empty_stamps());
    const Table own_stamps = stamps.filter([this](ConstRow row) { return is_own(row[col::inn]); });
    // The loop follows the forms and not the file, so pages come in the order of the forms and a
    // table that no admitted form wants is passed over.
    for (const QString& alias : aliases_of(forms)) {
        const auto read = file_.tables.find(alias);
        if (read == file_.tables.end()) continue;
        std::vector<std::pair<Destination, Table>> destinations;
        // Rows with a form number say themselves where they belong. For other tables the stamps
        // decide, and those of the organisation itself are preferred; the stamps of all senders
        // serve only when it has none.
        if (read->second.rows.has(package_col::form_num)) {
            destinations = destinations_by_form(forms, alias, read->second.rows);
        } else {
            destinations.push_back(
                {destination_of(context_, forms, alias, own_stamps.empty() ? stamps : own_stamps), read->second.rows});
        }
        // Counts a step even for a table without a destination, which then shows its alias because
        // there is no form to name.
        progress.step(destinations.empty() ? alias : page_caption(destinations.front().first.parts.front()));
        for (const auto& [to, rows] : destinations) {
            const QString caption = page_caption(to.parts.front());
            // A form without a report class costs only its own page: the warning goes into the
            // summary and the other tables are still read.
            if (!has_report_class(to.parts.front())) {
                warnings_ << "Нет объекта отчета " + caption;
                continue;
            }
            reading_table(file_, alias, [&] { add_page(to.parts, {rows, read->second.layout}); });
            if (to.mixed_with.isEmpty()) continue;
            warnings_ << u"В отчете %1 есть и строки отчета %2: запросите их разными файлами"_s.arg(caption,
                                                                                                    to.mixed_with);
            // The last page is the one that add_page has just made, so this must stay behind that
            // call.
            pages_.back().has_errors = pages_.back().suspect = true;
        }
    }
    // From here on the pages hold the rows, and corrections such as replace_inn work on them
    // alone.
    file_.tables.clear();
}

void ReportImport::add_page(const std::vector<FormRow>& parts, const ReadTable& read) {
    std::shared_ptr<creport> own;
    if (!target_.open_report) {
        // Without an open report each page loads one of its own, for the organisation and month of
        // the target; with one, all pages use the open report and `own` stays null.
        own = make_report(context_, parts.front(), {target_.organisation.id, target_.month, Caller::importing});
        own->load();
        // Looking at a preview keeps no other station from the report.
        own->release_claim();
    }
    PreviewPage page = preview_of(own ? *own : *target_.open_report, parts, read, target_, options_, variant_);
    // The page shares ownership of the report, so that the report lasts as long as the colours
    // that follow its rules.
    page.report = own;
    // Adds what preview_of cannot know, the organisation's own kinds. Marks it found already are
    // kept.
    page.suspect |= page.rows.any([this](ConstRow row) { return is_of_unknown_kind(row); });
    pages_.push_back(std::move(page));
}

void ReportImport::summarise() {
    // The text is built anew from the pages on each call, which is why replace_inn and
    // replace_month call this after their changes.
    const QString period = "за " + two_digits(month()) + " месяц";
    // A workbook or text read by a map is the chosen organisation's report of the month shown, or nothing.
    const bool by_map = options_.excel_variant || !one_of(options_.source, ImportSource::package, ImportSource::krista);
    if (by_map) {
        const bool read = std::ranges::any_of(pages_, [](const PreviewPage& page) { return !page.rows.empty(); });
        QStringList lines{""};
        if (read)
            lines << "Выполнен импорт отчета за " + two_digits(target_.month) + " месяц"
                  << "из файла " + file_.path;
        for (const QString& warning : warnings_) lines << "Ошибка! " + warning;
        if (!read) lines << "Ошибка импорта";
        return list_.set_summary(lines);
    }
    // A file of Криста is the chosen organisation's report of the month shown too: only its name is worth saying.
    if (options_.source == ImportSource::krista) {
        QStringList lines;
        for (const QString& warning : warnings_) lines << "Ошибка! " + warning;
        return list_.set_summary(lines << "Выполнен импорт отчета из файла " + file_.path);
    }
    const QString received =
        pages_.size() == 1 ? "Получен отчет " + period : u"Получены %1 отчет. "_s.arg(pages_.size()) + period;
    // The line is an error as soon as one row has a month that fails the test in month(). Without
    // pages that function gives 0, which is no month of the target either.
    QStringList lines{(month() == target_.month ? "" : "Ошибка! ") + received};
    if (!has_own_rows()) lines << "Ошибка! Нет отчета для выбранной организации ";
    for (const QString& warning : warnings_) lines << "Ошибка! " + warning;
    list_.set_summary(lines << "Просмотр отчетов на вкладках с именами форм");
}

void ReportImport::keep_copy() {
    // The path is cleared once the copy is made, so a further call does nothing. Without rows of
    // the organisation it stays set, and a call after a corrected INN can still make the copy.
    if (file_.copy_to_keep.isEmpty() || !has_own_rows()) return;
    const QString folder = make_folder(resolve_path(context_.BasePath(), two_digits(month())));
    copy_file(file_.copy_to_keep, resolve_path(folder, QFileInfo(file_.path).fileName()));
    file_.copy_to_keep.clear();
}

// One row of another month is enough to decide the result. With report month 6, rows of months 6,
// 6 and 5 give 5; rows of month 6 alone give 6, and no rows at all give 0.
int ReportImport::month() const {
    int month = 0;
    for (const PreviewPage& page : pages_) {
        for (ConstRow row : page.rows) {
            month = row[col::month_n];
            if (month != context_.ReportMonth()) return month;
        }
    }
    return month;
}

Table ReportImport::senders() const {
    Table found{text_field(col::inn, 254), text_field(org_name, 254)};
    // Repeated INNs are dropped within each page first and then across the pages, so a sender of
    // several reports is listed once.
    for (const PreviewPage& page : pages_) found.append(page.rows.distinct({col::inn}));
    return found.distinct({col::inn}).sorted_by({col::inn});
}

QString ReportImport::code_of(const QString& inn) const {
    const bool is_local_budget =
        context_.OrgType() == OrganisationType::budgets && options_.source == ImportSource::package;
    if (!is_local_budget) return inn;
    // A budget coded by its four characters alone is its own code, as the preview takes it.
    const QString code = slice(inn, 5, 4).trimmed();
    // A code of four characters such as `0412` has nothing where the cut begins, so the result is
    // empty and the code stands as it is.
    return code.isEmpty() ? inn.trimmed() : code;
}

bool ReportImport::has_own_rows() const {
    return senders().any([this](ConstRow row) { return is_own(row[col::inn]); });
}

bool ReportImport::has_other_senders() const {
    // Not the opposite of has_own_rows: a package of several senders can make both true, and pages
    // without rows make both false.
    return senders().any([this](ConstRow row) { return !is_own(row[col::inn]); });
}

bool ReportImport::is_of_unknown_kind(ConstRow row) const {
    // A blank mark is not an unknown kind. A mark that is present must match one of the
    // organisation's own exactly.
    return !row[col::plat_mark].isEmpty() && !own_kinds_.contains(row[col::plat_mark]);
}

QString ReportImport::written_inn(const QString& wanted) const {
    // Among budgets the last four characters serve as the code: `1234567890` becomes `7890`, while
    // a shorter value stays whole.
    return context_.OrgType() == OrganisationType::budgets ? wanted.trimmed().right(4) : wanted.trimmed();
}

void ReportImport::replace_inn(const QString& found, const QString& wanted) {
    const QString inn = written_inn(wanted);
    const auto replace_in = [&](Table& rows) {
        rows.update(equals(col::inn, found), [&](Row row) { row[col::inn] = inn; });
    };
    // Pages and stamps change together, so that the stamps can still be matched to their rows by
    // INN. The summary follows, because the sender may now be the chosen organisation.
    for (PreviewPage& page : pages_) replace_in(page.rows);
    if (file_.status) replace_in(*file_.status);
    summarise();
}

void ReportImport::replace_month(int month) {
    for (PreviewPage& page : pages_) {
        // Rows of all senders get the month, whatever they had before, and the stamps get it too.
        // With at least one row month() then returns the new number, which can_save compares with
        // the report month for a package.
        page.rows.fill(col::month_n, month);
        page.suspect = false;
    }
    if (file_.status) file_.status->fill(col::month_n, month);
    summarise();
}

void ReportImport::choose(std::size_t page, std::size_t row, const ColumnName& choice, bool ticked) {
    // `at` throws for a page number that does not exist.
    set_choice(pages_.at(page), row, choice, ticked);
}

bool ReportImport::is_of_month_shown() const {
    return options_.excel_variant || options_.source != ImportSource::package;
}

bool ReportImport::can_save() const {
    // Only a package says which month its reports are of; another file is saved under the month shown, which its
    // rows carry, marked when it is not the report month.
    if (is_of_month_shown()) {
        // One page with rows is enough.
        return std::ranges::any_of(pages_, [](const PreviewPage& page) { return !page.rows.empty(); });
    }
    // A package without rows has month 0 and so matches no real report month: it cannot be saved.
    return month() == context_.ReportMonth();
}

}  // namespace zelmina
