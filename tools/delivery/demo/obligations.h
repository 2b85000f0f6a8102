#pragma once

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// The obligations that the institutions leave unexecuted at the end of the year, with the months they arose in, when
// their contracts want them executed and why they were not: the house of culture has not paid the last stage of its
// stage repair, whose contractor was late, nor the lighting delivered in the last days of December; the sports
// school owes for December's heating, whose bill came in January.
void add_institution_obligations(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
