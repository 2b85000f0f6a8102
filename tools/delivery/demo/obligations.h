#pragma once

#include <vector>

#include "delivery/demo/books.h"
#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// The December report on the obligations that the institution leaves unexecuted (0503775, sections 1 and 2), for
// each of its kinds of support, as its accountant typed it from the books: every obligation that its 0503738 leaves
// unexecuted, with the month it arose in, when it is to be executed and why it was not. The house of culture owes,
// among others, for the stage lighting contracted in December and a court's award of penalties.
void add_institution_obligations(YearContent& content, Role role, const Municipality& books, int year);

// The district's December report on the obligations that its budget leaves unexecuted (0503175, sections 1 and 2), as
// the body that consolidates the territory receives it: the works that it still owes for, which its 0503169 lists as
// payables and its 0503128 leaves unexecuted, to be paid in January.
void add_budget_obligations(YearContent& content, Role role, int year);

// The December report on the unexecuted obligations (0503175, sections 1 and 2) of each of these budget
// participants, as its accountant typed it: the month each obligation arose in, when it is to be executed
// and why it was not. Calculated again from the postings, the report keeps what was typed, line by account.
void add_participants_obligations(YearContent& content, const std::vector<const Books*>& kept, int year);

}  // namespace zelmina::demo
