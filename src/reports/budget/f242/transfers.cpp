/*
 * Picks the postings a transfer report is calculated from and checks or starts the report's rows.
 * A calculation asks how_calculated first and goes on to budget_postings only when the answer is
 * from_postings. The of_budget_file flag travels with the postings, because the 0503mbt
 * calculation matches transfer codes whole or in part by it. No state is shared between the
 * functions; start_with_line alone replaces the report's rows.
 */
#include "reports/budget/f242/transfers.h"

#include "app/organisation_types.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "storage/paths.h"

namespace zelmina::transfers {

QString funds_code(ConstRow dop_cl) {
    // Cut before trimming, so leading blanks count towards the twelve characters.
    return dop_cl[kod_dop].left(12).trimmed();
}

QString single_blanks(QStringView text) {
    QString kept;
    for (const QChar letter : text) {
        // Only the space character is collapsed, and the ends are not trimmed: two leading spaces
        // leave one.
        if (letter != u' ' || !kept.endsWith(u' ')) kept += letter;
    }
    return kept;
}

bool is_dotation(QStringView code, int year) {
    // The year picks the prefix: a code starting with "20201" is a dotation for 2016 but not for
    // 2017.
    if (year < 2017) return code.startsWith(u"20201");
    return code.startsWith(u"20215") || code.startsWith(u"20219");
}

std::optional<BudgetPostings> budget_postings(const creport& report, const Columns& columns) {
    const Context& context = report.context();
    const QString& folder = context.workplace.dfoxusf;
    const QString budget_file = budget_turnover_file(folder, context.KodB());
    const bool of_budget_file = file_exists(budget_file);
    const QString own = context.inn();
    const QString file = of_budget_file ? budget_file : turnover_file(folder, own);
    if (!file_exists(file)) return std::nullopt;
    const QString whose = of_budget_file ? context.KodB() : own;
    // The INN is read besides the caller's columns because the filter below needs it.
    Postings postings = Postings::read(file, report.month(), columns + Columns{col::inn, post::gsum});
    return BudgetPostings{
        postings.filter({col::inn}, [&](ConstRow posting) { return posting[col::inn].trimmed() == whose; }),
        of_budget_file};
}

Calculated how_calculated(const creport& report, const std::function<void(const Message&)>& tell) {
    const Context& context = report.context();
    const QString inn = report.organisation().inn.trimmed();
    if (inn.isEmpty()) return Calculated::not_at_all;
    switch (context.OrgType()) {
        case OrganisationType::financial_body:
            // Tested before the budget's code, so if the two are equal the message is given and
            // nothing is calculated.
            if (inn == context.inn()) {
                tell({"Расчет отчета выполняется по КРН", "Внимание!"});
                return Calculated::not_at_all;
            }
            return inn == context.KodB() ? Calculated::from_postings : Calculated::not_at_all;
        case OrganisationType::budgets:
            return inn == context.KodB() ? Calculated::from_members : Calculated::not_at_all;
        default: return Calculated::not_at_all;
    }
}

void mark_unpaired(const YearFolder& folder, Table& rows, const RowTest& counts,
                   const std::function<void(const Message&)>& tell) {
    // Leaves before any row is touched: marks set earlier stay as they were.
    if (const std::optional<Message> lack = lack_of_section_kinds(folder)) return tell(*lack);
    const SectionKinds pairs(folder, folder.read(u"pril6").filter(is_detail));
    mark_rows(rows, unpaired, [&](ConstRow row) {
        const QString section = row[rasd1].trimmed();
        // A row without a section is never marked, and an empty `counts` lets every detail row be
        // checked.
        return is_detail(row) && !section.isEmpty() && (!counts || counts(row)) &&
               !pairs.admits(section, row[vid1].trimmed());
    });
}

// The blank line is only the model of the lines that the chosen codes add: it is not kept, and when no code is
// chosen the report is as it was.
void TransferReport::start_with_line(const QString& mask, const CodePicker& picker) {
    const Table before = rows();
    const bool was_changed = changed();
    Table lines = own_form(working_form(Table()));
    lines.append();
    lines = own_form(lines);
    lines[0][col::maska] = mask;
    const Columns all = lines.columns();
    // Taken after the mask is set; otherwise the untouched model line would differ from its key
    // and be kept as an added one.
    const Key blank = lines[0].key(all);
    set_rows(lines);
    pick_codes(picker, 0, false);
    Table added = rows();
    added.erase_if([&](ConstRow row) { return row.key(all) == blank; });
    // The changed flag goes back with the rows, since set_rows has already replaced them.
    if (added.empty()) return restore_rows(before, was_changed);
    set_rows(added);
    focus(0);
}

}  // namespace zelmina::transfers
