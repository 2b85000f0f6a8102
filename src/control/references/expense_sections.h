#pragma once

// "123-127": the expenses of a report on execution by section and kind of expense (0503127, 0503117 for the budget
// itself, the institutions' 0503737) beside what the cash-flow report of the same month paid out (0503123, 0503723).
// The consolidated budget sets 0503317 against 0503323, level by level.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr TextColumn sections_code{u"rasd"};  // "0702 611", a kind of source "510", or "ИТОГО"
inline constexpr AmountColumn of_first{u"fact"}, of_second{u"c5"};
// 0503317's executed amounts, consolidated and by the budgets of districts and settlements, and 0503323's.
inline constexpr std::array of_317{AmountColumn(u"c19"), AmountColumn(u"c23"), AmountColumn(u"c26"),
                                   AmountColumn(u"c27"), AmountColumn(u"c28")};
inline constexpr std::array of_323{AmountColumn(u"c7"), AmountColumn(u"c11"), AmountColumn(u"c14"),
                                   AmountColumn(u"c15"), AmountColumn(u"c16")};
inline constexpr std::array of_317_323{otkl1, otkl2, otkl3, otkl4, otkl5};
}  // namespace reference_col

enum class SectionForms { of_127, of_117, of_737 };

SectionForms section_forms(const ReferenceSituation& situation);
// "127", "117" or "737", and "123" or "723".
std::pair<QString, QString> section_form_numbers(SectionForms forms);
// The consolidated budget itself: its 0503317 against its 0503323.
bool compares_consolidated(const ReferenceSituation& situation, const ReferenceScope& scope);

// One row per section (`rasdel`: 2 expenses, 3 sources) and code that either form holds an amount for, each section
// closed by "ИТОГО" (`calc_mark`). Fields rasdel, rasd, fact, c5, otkl (the second less the first).
Table expense_sections(const Context& context, const ReferenceRun& run, SectionForms forms);
// The same for 0503317 and 0503323 of the one organisation in scope; empty for several. Fields rasdel, rasd, the
// five amounts of each and otkl1 to otkl5.
Table consolidated_expense_sections(const Context& context, const ReferenceRun& run);

}  // namespace zelmina
