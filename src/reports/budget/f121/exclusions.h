#pragma once

#include "table/table.h"

namespace zelmina {

class creport;

inline constexpr AmountColumn b_125{u"b_125"};  // what the settlements of 0503125 add to column 4

// What the settlements inside the consolidation change in a consolidated 0503121: `str_num` and `b_125`, a row for
// each line that lists one of their accounts.
Table exclusions_from_121(const creport& report);

}  // namespace zelmina
