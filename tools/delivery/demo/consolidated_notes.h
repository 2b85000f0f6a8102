#pragma once

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// What the members of the district's budget have handed the financial body for the attachments of the consolidated
// explanatory note in December: the administration and the financial body at the district's level, the settlements'
// budgets at theirs. Their 0503125 declare what they handed and owe each other, which the consolidation leaves out.
// The folder that sums the budgets of the territory has the same, with the district's budget for the
// administration and the financial body, and the settlements' investments (0503171) and debt (0503172), which the
// financial body's folder does not receive: the district's forms there would sum them.
void add_members_notes(YearContent& content, Role role, int year);
// The members' 0503169 of last December, which closes with the debts that this year's opens with.
void add_members_last_december(YearContent& content, Role role);

// The budget credit that the district's budget lent the urban settlement's in earlier years and that is still owed
// at the end of each year: in both budgets' balances (0503120) and declared by both in their 0503125. In the financial
// body's folder the lender's side is the financial body's own, from its books.
void add_territory_credit(YearContent& content, Role role);

}  // namespace zelmina::demo
