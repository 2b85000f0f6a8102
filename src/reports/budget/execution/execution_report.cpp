/*
 * Holds what the sections of an execution report have in common: reading the scheme's options,
 * filling imported rows up from saved reports, and small rules for a line's amounts. The two
 * merging methods take the imported table by value, append saved detail rows to it and return it;
 * they do not add up rows of the same code.
 */
#include "reports/budget/execution/execution_report.h"

#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"
#include "table/amounts.h"

namespace zelmina {

using namespace scheme_col;

QString ExecutionReport::administrator(bool keeps_administrator) const {
    return common_administrator(keeps_administrator, option(voc_adm1), context().kppp());
}

// A line that is not in the scheme gives an empty string, not an error.
QString ExecutionReport::mask_of_line(int printed_code, const TextColumn& mask) const {
    return scheme().first(mask, equals(str_voc, printed_code)).value_or(QString());
}

Table ExecutionReport::cash_settlements() const {
    return zelmina::cash_settlements(context(), org_id(), month(), rasdel());
}

Table ExecutionReport::with_carried(Table imported, const Columns& carried) const {
    const std::optional<int> earlier = carried.empty() ? std::nullopt : earlier_month();
    // With no columns to carry, or no earlier report, the imported rows keep their own amounts.
    if (!earlier) return imported;
    Table rows = own_form(saved_rows(*earlier).filter(is_detail));
    clear_amounts(rows, option(voc_plan) ? carried : Columns{});
    for (Row row : imported) clear_amounts(row, carried);
    imported.append(rows);
    return imported;
}

Table ExecutionReport::with_saved(Table imported, const Columns& wanted, const Columns& cleared) const {
    // One wanted amount is enough, and the row is appended once however many it has.
    Table saved = saved_rows(month()).filter([&](ConstRow row) { return is_detail(row) && has_amounts(row, wanted); });
    for (Row row : saved) clear_amounts(row, cleared);
    imported.append(saved);
    return imported;
}

// Signs are ignored: a control of -500 agrees with a `fact` of 500 but not with 450. A control of
// 0 is never a difference.
bool differs_from_settlements(ConstRow line) {
    return is_detail(line) && line[col::gsum1] != 0 && abs(line[col::fact]) != abs(line[col::gsum1]);
}

void total_execution(Row line) {
    line[col::fact] = line[col::k_fact] + line[col::b_fact] + line[col::n_fact];
}

Fields execution_working_fields() {
    return {amount_field(col::gsum1), text_field(col::schem_str, 10), text_field(col::maska, 20)};
}

ReportColumn settlement_control_column() {
    return amount_column(col::gsum1, u"Контроль по ф.0503125")
        .read_only()
        .role(ReportColumn::Role::none)
        .not_exchanged();
}

Printout on_assignments(Printout printout) {
    printout.texts[27] = "о бюджетныx назначенияx";
    return printout;
}

void set_remainders(Table& lines, Remainder rule) {
    for (Row line : lines) line[col::saldo] = unexecuted(line[col::plan], line[col::fact], rule);
}

}  // namespace zelmina
