#pragma once

#include <vector>

#include "delivery/demo/books.h"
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

// The December report on the unexecuted obligations (0503175, sections 1 and 2) of each of these budget
// participants, as its accountant typed it: the month each obligation arose in, when it is to be executed
// and why it was not. Calculated again from the postings, the report keeps what was typed, line by account.
void add_participants_obligations(YearContent& content, const std::vector<const Books*>& kept, int year);

}  // namespace zelmina::demo
