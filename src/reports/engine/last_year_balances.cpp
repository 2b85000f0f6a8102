/*
 * Makes a new report's opening balances from last December's rows. Totals and rows without a
 * closing amount are dropped, older codes are split into code and account, and the closing amounts
 * are copied to the opening columns before they are emptied.
 */
#include "reports/engine/last_year_balances.h"

#include "app/row_terms.h"
#include "calc/other_reports.h"
#include "reports/engine/creport.h"
#include "reports/engine/fixed_lines.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr int older_code_width = 26, code_part = 17;

}  // namespace

Table in_this_years_layout(Table rows, const QString& administrator, OlderCode older) {
    if (!rows.has(col::kod)) return rows;
    if (!rows.has(col::chet)) rows.add_column(text_field(col::chet, 9));
    for (Row row : rows) {
        const QString kod = row[col::kod].trimmed();
        // A filled account marks this year's layout, so a second pass over the same rows changes
        // nothing.
        if (!row[col::chet].trimmed().isEmpty() || kod.size() != older_code_width) continue;
        row[col::chet] = kod.mid(code_part);
        // Both forms give 20 characters. A short administrator is filled with zeros behind it:
        // "12" becomes "120".
        row[col::kod] = older == OlderCode::administrator_first
                            ? kod.left(code_part) + "000"
                            : administrator.left(3).leftJustified(3, u'0') + kod.left(code_part);
    }
    return rows;
}

std::optional<Table> last_year_balances(const creport& report, const YearEndRule& rule) {
    std::optional<Table> rows = last_year_rows(report.context(), report.form().param_str, report.organisation());
    if (!rows) return std::nullopt;
    rows->erase_if([&](ConstRow row) { return is_total(row) || !has_amounts(row, rule.closing); });
    if (rows->empty()) return std::nullopt;

    Table balances = with_copied_amounts(in_this_years_layout(*std::move(rows), rule.administrator, rule.older),
                                         rule.closing, rule.opening);
    // This has to follow the copy, which takes its amounts from these columns.
    for (Row row : balances) clear_amounts(row, rule.closing);
    balances.fill(col::month_n, report.month());
    return balances;
}

}  // namespace zelmina
