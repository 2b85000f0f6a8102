#pragma once

// What the financial body types into its reference table 0503387: the district's transfers to its settlements, which
// the territory's consolidated reference table leaves out, since the settlements' budgets spend them. The calculation
// of 0503387 takes no exclusions from the reports it is made from; it keeps those that were typed into the month.

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// Into the months whose reports the district's budget delivers, the first quarter and December, or into last
// December alone: what was approved of the transfers, and what was paid of them by the end of the month.
void add_excluded_transfers(YearContent& content, Role role, bool is_last_year);

}  // namespace zelmina::demo
