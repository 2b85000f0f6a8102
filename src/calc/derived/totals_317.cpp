/*
 * Totals lines along numbered links, one pass after another, so that a later pass can build on
 * sums that an earlier one wrote. Within a pass the sums are gathered before any line changes,
 * which makes the order of the lines irrelevant.
 */
#include "calc/derived/totals_317.h"

#include <map>

#include "table/amounts.h"

namespace zelmina::totals_317 {

IntColumn itog_of(int pass) {
    return IntColumn(u"itog"_s + QString::number(pass));
}

void total_in_passes(Table& lines, const Columns& amounts, PassRules rules) {
    for (int pass = 1; pass <= passes; ++pass) {
        const IntColumn link = itog_of(pass);
        if (!lines.has(link)) continue;
        std::map<int, std::vector<Decimal>> sums;
        for (ConstRow line : lines) {
            const int target = line.get(link).value_or(0);
            if (target == 0 || (rules.skips_empty && !has_amounts(line, amounts))) continue;
            auto& sum = sums.try_emplace(std::abs(target), amounts.size(), Decimal(0)).first->second;
            const Decimal sign(target < 0 ? -1 : 1);
            for (std::size_t k = 0; k < amounts.size(); ++k) sum[k] += line[AmountColumn(amounts[k])] * sign;
        }
        for (Row line : lines) {
            const auto sum = sums.find(line[col::str_num]);
            if (sum == sums.end() || (rules.into_totals_only && !line[col::calc_mark])) continue;
            // Replaces the line's own amounts, it does not add to them.
            for (std::size_t k = 0; k < amounts.size(); ++k) line[AmountColumn(amounts[k])] = sum->second[k];
        }
    }
}

}  // namespace zelmina::totals_317
