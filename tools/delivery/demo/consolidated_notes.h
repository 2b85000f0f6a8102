#pragma once

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// What the members of the district's budget have handed the financial body for the attachments of the consolidated
// explanatory note in December: the administration and the financial body at the district's level, the settlements'
// budgets at theirs. Their 0503125 declare what they handed and owe each other, which the consolidation leaves out.
void add_members_notes(YearContent& content, Role role, int year);

}  // namespace zelmina::demo
