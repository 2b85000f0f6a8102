/*
 * Rewrites a cross table's grand total row with sums over the filtered lines, and tells from the
 * filters whether they call for it.
 */
#include "ui/main/filtered_total.h"

#include "table/amounts.h"

namespace zelmina {

Table with_filtered_total(Table cross, const Table& filtered) {
    const auto is_grand_total = [](ConstRow row) { return row[col::eco_name].contains(u"Расходы бюджета - всего"); };
    cross.update(is_grand_total, [&](Row total) {
        total[col::eco_name] = "Всего по выбранным параметрам:";
        for (const ColumnName& amount : amount_columns(filtered)) {
            // Only rows with calc_mark false are summed, since calculated subtotals would count
            // their detail lines again.
            total.set(amount, filtered.sum(amount, equals(col::calc_mark, false)));
        }
    });
    return cross;
}

bool totals_filtered_lines(const std::vector<ColumnFilter>& filters) {
    // An empty filter list gives false.
    return std::ranges::any_of(filters, [](const ColumnFilter& filter) {
        return filter.sign == ColumnFilter::Sign::unequal ||
               (filter.sign == ColumnFilter::Sign::equal && filter.number.is_zero());
    });
}

}  // namespace zelmina
