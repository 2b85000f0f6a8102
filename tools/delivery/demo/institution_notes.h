#pragma once

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// What the institutions have typed into the attachments that nobody calculates, for December of their
// assignment: the house of culture a court's decision on a contractor's claim and the results of its assignment,
// the sports school its branch in a village, whose staff grew during the year, a stolen bicycle and the stadium
// that it rebuilds.
void add_institution_notes(YearContent& content, Role role, int year);

// What of these the institutions typed for last December: the stadium, whose rebuilding began that year.
void add_institution_notes_last_december(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
