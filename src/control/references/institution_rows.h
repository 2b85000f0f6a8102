#pragma once

// An institution has a row of the directory for each kind of support under one INN. Some of its forms are made by
// kind (0503737, 0503769); others, as 0503723, hold the whole institution whichever kind's row they are saved under,
// and a folder of older starter kinds of support saves them under every one. A comparison of the two meets by INN:
// every kind's row on one side, one row of the institution on the other (`once_per_institution`).

#include <vector>

#include "calc/other_reports.h"

namespace zelmina {

class Context;
class ReferenceScope;

// The rows of the directory with the INNs of the scope: of every kind, or of every kind but the budget's.
std::vector<int> rows_of_institutions(const Context& context, const ReferenceScope& scope, bool with_budget_kind);

}  // namespace zelmina
