#pragma once

#include "delivery/demo/ledger.h"

namespace zelmina::demo {

// The budget list changes during the year: in July the library is given more for its communications, and in October
// the school for the upkeep of its building. Appropriations and limits grow alike, so the plan of the execution
// report differs between January and the end of the year.
void amend_budget_list(Ledger& school, Ledger& library);

}  // namespace zelmina::demo
