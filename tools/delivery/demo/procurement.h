#pragma once

#include "delivery/demo/demo_folder.h"
#include "delivery/demo/ledger.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// December at the house of culture: the stage lighting is bought by auction, 200 000.00 planned and put out to
// tender, 184 000.50 contracted, the 15 999.50 saved going back; and a court awards a contractor 37 500.00 of
// penalties, which no line of the plan of financial and economic activity provides for.
void buy_lighting_and_pay_penalty(Ledger& books);

// The house of culture's obligations above the plan as its accountant saves them: the court's award, with the
// month it arose in, when it is to be paid and on what basis.
void add_obligations_above_plan(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
