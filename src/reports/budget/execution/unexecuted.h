#pragma once

#include "base/decimal.h"

namespace zelmina {

// What is left of a plan. The forms differ in this on purpose.
enum class Remainder {
    difference,      // plan less execution, whatever comes out: the scheme's `voc_otkl`
    where_planned,   // nothing where nothing was planned
    up_to_plan,      // and nothing where a positive plan is exceeded
    never_negative,  // nothing wherever execution is above the plan
};

inline Decimal unexecuted(const Decimal& plan, const Decimal& fact, Remainder rule) {
    const Decimal left = plan - fact;
    switch (rule) {
        case Remainder::difference: return left;
        case Remainder::where_planned: return plan == 0 ? 0 : left;
        case Remainder::up_to_plan: return plan == 0 || (plan > 0 && left < 0) ? 0 : left;
        case Remainder::never_negative: return max(left, 0);
    }
    return left;
}

}  // namespace zelmina
