#include "reports/budget/execution/execution_report.h"

#include "app/lookups.h"
#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"
#include "expr/expression.h"
#include "table/amounts.h"

namespace zelmina {

using namespace scheme_col;
using namespace settlement_col;

QString ExecutionReport::administrator(bool keeps_administrator) const {
    return common_administrator(keeps_administrator, option(voc_adm1), context().kppp());
}

QString ExecutionReport::mask_of_line(int printed_code, const TextColumn& mask) const {
    return scheme().first(mask, equals(str_voc, printed_code)).value_or(QString());
}

Table ExecutionReport::cash_settlements() const {
    constexpr int cash_line = 530;
    Table rows = read_if_present(folder(), u"m_125", {.organisations = {{org_id()}}, .month = month()});
    rows.erase_if([](ConstRow row) { return is_total(row) || row[korrch].isEmpty(); });
    if (rows.empty()) return rows;

    const Table accounts = folder().read(u"templ25");
    rows = rows.filter([&](ConstRow row) {
        // Income transfers on 20551 are kept under one account for the whole article.
        const int compared = rasdel() == 1 && row[f_chet].contains(u"20551") ? 8 : 20;
        return accounts.any([&](ConstRow account) {
            return account[col::rasdel] == rasdel() &&
                   slice(account[col::chet].trimmed(), 1, compared) == slice(row[f_chet].trimmed(), 1, compared);
        });
    });

    const QString in_cash = accounts.first(TextColumn(u"v_chet"), equals(col::str_num, cash_line)).value_or(QString());
    if (is_blank(in_cash)) return rows;
    const Expression condition(in_cash);
    const Names names = context().names();
    return rows.filter([&](ConstRow row) { return condition.holds(row, names); });
}

Table ExecutionReport::with_carried(Table imported, const Columns& carried) const {
    const std::optional<int> earlier = carried.empty() ? std::nullopt : earlier_month();
    if (!earlier) return imported;
    Table rows = own_form(saved_rows(*earlier).filter(is_detail));
    clear_amounts(rows, option(voc_plan) ? carried : Columns{});
    for (Row row : imported) clear_amounts(row, carried);
    imported.append(rows);
    return imported;
}

Table ExecutionReport::with_saved(Table imported, const Columns& wanted, const Columns& cleared) const {
    Table saved = saved_rows(month()).filter([&](ConstRow row) { return is_detail(row) && has_amounts(row, wanted); });
    for (Row row : saved) clear_amounts(row, cleared);
    imported.append(saved);
    return imported;
}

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
