#pragma once

// The act of the expenses of 0503127 against a workbook of Криста: approved appropriations, limits and execution,
// code by code. It is kept per month, one block per organisation, and the block of all organisations under 0.

#include <optional>

#include "control/treasury/cash_act.h"

namespace zelmina {

std::optional<Act> krista_act(const Context& context, const ActRequest& request);

}  // namespace zelmina
