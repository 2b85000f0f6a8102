/*
 * Decides whether a line's execution departs far enough from its plan to be listed. of() reads the
 * limits for a quarter from a scheme line, and the two tests apply them to plan and fact, a bound
 * taking precedence over the percentage.
 */
#include "calc/deviation_thresholds.h"

namespace zelmina {

namespace {
constexpr AmountColumn sumst{u"sumst"};    // Величина отклонения
constexpr FlagColumn voc_all{u"voc_all"};  // Показывать все строки
}  // namespace

// Whole division: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2.
int quarter_of(int month) {
    return (month + 2) / 3;
}

Decimal execution_percent(const Decimal& plan, const Decimal& fact) {
    if (plan.is_zero()) return 0;
    return mul_div(abs(fact), 100, abs(plan));
}

DeviationThreshold DeviationThreshold::of(ConstRow scheme_line, int month, bool above_hundred) {
    const IntColumn percent_of_quarter{QStringLiteral("proc_%1").arg(quarter_of(month))};
    return {.percent = scheme_line.get(percent_of_quarter).value_or(0),
            .bound = scheme_line.get(sumst).value_or(Decimal()),
            .lists_all = scheme_line.get(voc_all).value_or(false),
            .above_hundred = above_hundred};
}

bool DeviationThreshold::below_percent(const Decimal& plan, const Decimal& fact) const {
    const Decimal executed = execution_percent(plan, fact);
    return percent == 0 || executed < percent || (above_hundred && executed > 100);
}

bool DeviationThreshold::short_of_plan(const Decimal& plan, const Decimal& fact) const {
    // The bound is an amount here, but percentage points in income_deviates().
    if (!bound.is_zero()) return plan - fact >= bound;
    if (lists_all) return true;
    return !plan.is_zero() && below_percent(plan, fact);
}

bool DeviationThreshold::income_deviates(const Decimal& plan, const Decimal& fact, const Decimal& plans_total) const {
    const bool only_planned = bound.is_zero() && !lists_all && percent == 0 && !plans_total.is_zero();
    if (only_planned) return !plan.is_zero();
    if (plan.is_zero()) return true;
    if (!bound.is_zero()) {
        // Rounded before the comparison, so with a bound of 5 an execution of 105.004 % counts as
        // 105 and is not listed.
        const Decimal executed = execution_percent(plan, fact).rounded(2);
        return executed > 100 + bound || executed < 100 - bound;
    }
    const Decimal executed = execution_percent(plan, fact);
    return executed < percent || (above_hundred && executed > 100);
}

}  // namespace zelmina
