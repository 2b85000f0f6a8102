/*
 * Lays out, adds and marks the rows of an obligation section. The section's lines of the scheme
 * supply the account, administrator and mask, and a scheme without such a line yields an empty
 * account or mask rather than an error. The kinds of expense are checked against tables of the
 * year folder, read anew for each pass over the rows. The same checks serve the marks laid on a
 * section's lines and those shown in the import preview, where they are written into the line
 * number as digits.
 */
#include "reports/budget/f175/obligation_section.h"

#include <QSet>

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/expense_pairs.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f175/obligation_lines.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

namespace zelmina {

using obligation_lines::expenses, obligation_lines::sources;

namespace {

constexpr IntColumn rasdeln{u"rasdeln"};  // the section of the report, in the scheme
constexpr TextColumn kodbk{u"kodbk"};

}  // namespace

// On a report that already has rows, a call without a current row changes nothing, so `new_templ`
// fills only an empty report. The rows are set before the focus moves, because the index refers to
// the new table.
void ObligationSection::newstr(std::optional<std::size_t> current, const Columns&) {
    Table lines = rows();
    if (lines.empty()) {
        set_rows(first_lines());
        return focus(0);
    }
    if (!current) return;
    const std::size_t added = obligation_lines::insert_below(lines, *current);
    set_rows(lines);
    focus(added);
}

Table ObligationSection::first_lines() const {
    // `rows()` is passed here for its structure, which the new rows take.
    return obligation_lines::new_report_rows(folder(), rows(), org_id(), month(), scheme_account(expenses),
                                             scheme_account(sources));
}

Table ObligationSection::own_lines() const {
    return scheme().filter(equals(rasdeln, section_));
}

QString ObligationSection::scheme_account(int part) const {
    return own_lines().first(col::chet, equals(col::rasdel, part)).value_or(QString()).trimmed();
}

QString ObligationSection::administrator(int part) const {
    return common_administrator(option(scheme_col::voc_adm),
                                own_lines().first(scheme_col::voc_adm1, equals(col::rasdel, part)).value_or(false),
                                context().kppp());
}

bool ObligationSection::has_turnover_file() const {
    const QString& folder = context().workplace.dfoxusf;
    const QString& inn = organisation().inn;
    return file_exists(inn.size() == 4 ? budget_turnover_file(folder, inn) : turnover_file(folder, inn));
}

void ObligationSection::add_empty_parts(Table& lines) const {
    for (const int part : {expenses, sources}) {
        if (lines.any(equals(col::rasdel, part))) continue;
        lines.append({{col::org_id, org_id()},
                      {col::month_n, month()},
                      {col::rasdel, part},
                      {col::chet, scheme_account(part)},
                      {col::str_num, obligation_lines::item_line}});
    }
}

void ObligationSection::lay_masks(Table& lines) const {
    const Columns& masked = description().vkl_maska;
    const QString total_mask = own_lines().first(col::maska).value_or(QString()).trimmed();
    for (Row line : lines) {
        // An ordinary line gets one 9 for each masked column. The masks must all be in place
        // before `update_maska` applies them.
        line[col::maska] =
            line[col::rasdel] == obligation_lines::grand_total ? total_mask : QString(masked.size(), u'9');
    }
    update_maska(lines, masked);
}

namespace {

// Which kinds of expense go with a KOSGU and with a section.
class KindsOfExpense {
public:
    explicit KindsOfExpense(const YearFolder& folder) : sections_(folder, folder.read(u"pril6").filter(is_detail)) {
        for (ConstRow pair : folder.read(u"pril5")) {
            // The bar keeps the two codes apart in one key: KOSGU 226 with kind 244 is stored as
            // "226|244". `suit_kosgu` must build its key in the same way, from the last three
            // characters of the account.
            kosgu_kinds_.insert(pair[col::eco_st].trimmed() + "|" + pair[col::vid].trimmed());
        }
    }
    bool suit_kosgu(ConstRow row) const {
        return kosgu_kinds_.contains(row[col::chet].trimmed().right(3) + "|" + kind_of(row));
    }
    bool suit_section(ConstRow row) const { return sections_.admits(slice(row[kodbk], 4, 4), kind_of(row)); }

private:
    static QString kind_of(ConstRow row) { return slice(row[kodbk], 18, 3); }

    QSet<QString> kosgu_kinds_;
    SectionKinds sections_;
};

}  // namespace

void ObligationSection::mark_wrong_kinds(Table& lines, const RowTest& is_expense) const {
    const KindsOfExpense kinds(folder());
    mark_rows(lines, obligation_lines::wrong_kosgu_kind,
              [&](ConstRow row) { return is_expense(row) && !kinds.suit_kosgu(row); });
    mark_rows(lines, obligation_lines::wrong_section_kind,
              [&](ConstRow row) { return is_expense(row) && !kinds.suit_section(row); });
}

RowTest ObligationSection::kind_suits_kosgu() const {
    // The test owns the tables through the shared pointer, so it can outlive this call, and its
    // copies share one set instead of reading the folder again.
    return [kinds = std::make_shared<KindsOfExpense>(folder())](ConstRow row) { return kinds->suit_kosgu(row); };
}

void ObligationSection::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (!import_marks_.counted) return;
    // The rows are marked after `import_rows`, so that the marks are judged on the rows as the
    // import takes them.
    preview.rows = import_rows(std::move(preview.rows), options);
    mark_imported(preview.rows);
}

// Each fault after the first check appends a decimal digit. An expense row with line number 1 that
// fails all three checks goes 1, 8, 83, 831; a source row that lacks only its account goes from 1
// to 13.
void ObligationSection::mark_imported(Table& rows) const {
    const KindsOfExpense kinds(folder());
    // This test is virtual, so a derived section may judge the KOSGU by its own rule, while the
    // section check below stays with `kinds`.
    const RowTest suits_kosgu = kind_suits_kosgu();
    for (Row row : rows) {
        if (!import_marks_.counted(row)) continue;
        const bool expense = row[col::rasdel] == expenses;
        int mark = row[col::str_num];
        if (expense && !suits_kosgu(row)) mark = obligation_lines::wrong_kosgu_kind.digit;
        const QString account = row[col::chet].trimmed();
        // Several of these gaps in one row still add a single 3.
        if (account.isEmpty() || slice(account, 7, 3) == u"000" ||
            (import_marks_.code_needed && row[kodbk].trimmed().isEmpty())) {
            mark = mark * 10 + 3;
        }
        if (import_marks_.section_checked && expense && !kinds.suit_section(row)) {
            mark = mark * 10 + obligation_lines::wrong_section_kind.digit;
        }
        row[col::str_num] = mark;
    }
}

}  // namespace zelmina
