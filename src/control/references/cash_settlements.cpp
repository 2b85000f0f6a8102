#include "control/references/cash_settlements.h"

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/text.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/institution_rows.h"

namespace zelmina {
namespace {

using namespace reference_col;

// What monetary settlements changed of the debts on expense codes: a payable grows by its decrease, a receivable
// by its increase.
void add_settled_debts(Table& rows, const Context& context, QStringView table, const Selection& selection,
                       bool by_kind) {
    for (ConstRow debt : read_if_present(context.folder(), table, selection)) {
        if (debt[col::calc_mark] || debt[debt_col::rasdeln] != 1 || debt[debt_col::rasdell] != 2) continue;
        const QString& code = debt[debt_col::kodbk];
        const Decimal increase = debt[debt_col::c5], decrease = debt[debt_col::c7];
        // An account's own line carries no code, or the code of zeros: with nothing moved it would only make a
        // section that no budget has.
        if ((is_blank(code) || code == no_code) && increase == 0 && decrease == 0) continue;
        Row row = rows.append({{col::rasd, slice(code, 4, 4)},
                               {settled, debt[debt_col::dk] == creditors ? decrease - increase : increase - decrease}});
        if (by_kind) row[col::vid] = slice(code, 18, 3);
    }
}

Table with_total(Table rows, const Columns& amounts) {
    std::vector<Decimal> sums;
    for (const ColumnName& column : amounts) sums.push_back(rows.sum(column));
    // The total is no part of a sum of its column in the grid.
    rows.add_column(logical_field(col::calc_mark));
    Row total = rows.append({{col::rasd, u"Всего"_s}, {col::calc_mark, true}});
    for (std::size_t at = 0; at < amounts.size(); ++at) total.set(amounts[at], sums[at]);
    return rows;
}

}  // namespace

Table budget_cash_settlements(const Context& context, const ReferenceScope& scope) {
    Table rows{text_field(col::rasd, 5), amount_field(paid), amount_field(settled), amount_field(otkl)};
    for (ConstRow row : read_if_present(context.folder(), u"m2_123", scope.rows())) {
        const QString line = row[TextColumn(u"str_voc")].trimmed();
        if (row[col::calc_mark] || is_blank(row[col::rasd])) continue;
        // A return of what was paid out (980) lessens the payments, whatever its КОСГУ; 231 is not paid out on
        // a debt.
        if (line == u"900" && row[col::eco_st].trimmed() != u"231") {
            rows.append({{col::rasd, row[col::rasd].trimmed()}, {paid, row[col::c[5]]}});
        } else if (line == u"980") {
            rows.append({{col::rasd, row[col::rasd].trimmed()}, {paid, -row[col::c[5]]}});
        }
    }
    add_settled_debts(rows, context, u"g_169", scope.rows(), false);
    Table result = rows.sum_by({col::rasd}, {paid, settled});
    for (Row row : result) row[otkl] = row[paid] - row[settled];
    return with_total(std::move(result), {paid, settled, otkl});
}

Table institution_cash_settlements(const Context& context, const ReferenceScope& scope) {
    // 0503769 by every kind of the scope's INNs, 0503723 once for each of them, since it holds them all.
    const std::vector<int> ids = rows_of_institutions(context, scope, true);
    const Selection selection{.organisations = ids, .month = scope.month()};
    const auto once = [&](QStringView table) {
        return Selection{.organisations = once_per_institution(context, ids, {table.toString()}, scope.month()),
                         .month = scope.month()};
    };

    Table rows{text_field(col::rasd, 5),   text_field(col::vid, 3), amount_field(paid),
               amount_field(paid_on_line), amount_field(settled),   amount_field(otkl)};
    // The line of the payments to suppliers, totals and all, which the analytic part breaks down.
    rows.append(
        {{col::rasd, u"стр."_s},
         {col::vid, u"421"_s},
         {paid_on_line, read_if_present(context.folder(), u"k_723", once(u"k_723")).sum(col::c[4], [](ConstRow row) {
              return row[col::str_num] == 421;
          })}});
    // A purchase of financial assets, under kind 000, is paid on no debt of an expense.
    for (ConstRow row : read_if_present(context.folder(), u"k2_723", once(u"k2_723"))) {
        if (row[col::calc_mark] || row[col::str_num] != 900 || is_blank(row[col::rasd]) || is_blank(row[col::vid]) ||
            is_financial_asset_kind(row[col::vid]))
            continue;
        rows.append(
            {{col::rasd, row[col::rasd].trimmed()}, {col::vid, row[col::vid].trimmed()}, {paid, row[col::c[7]]}});
    }
    add_settled_debts(rows, context, u"g_769", selection, true);
    Table result = rows.sum_by({col::rasd, col::vid}, {paid, paid_on_line, settled});
    for (Row row : result) row[otkl] = row[paid] + row[paid_on_line] - row[settled];
    return with_total(std::move(result), {paid, paid_on_line, settled, otkl});
}

}  // namespace zelmina
