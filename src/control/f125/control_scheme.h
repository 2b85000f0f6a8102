#pragma once

// The scheme by which the settlements of 0503125 are checked across organisations: which postings of the body that
// transfers (its first side, "ПО") answer which postings of the administrator of the receipts (its second side,
// "Адм"), line by line. Its content is fixed; each rebuild of `fmbt` in the year folder writes it again.

#include "table/table.h"

namespace zelmina {

class YearFolder;

namespace fmbt_col {
inline constexpr TextColumn znpo{u"znpo"}, chetpo{u"chetpo"}, ndpo{u"ndpo"}, nkpo{u"nkpo"};
inline constexpr TextColumn kodndpo{u"kodndpo"}, kodnkpo{u"kodnkpo"};
inline constexpr TextColumn znad{u"znad"}, chetad{u"chetad"}, ndad{u"ndad"}, nkad{u"nkad"};
inline constexpr TextColumn kodndad{u"kodndad"}, kodnkad{u"kodnkad"};
inline constexpr TextColumn ns{u"ns"};    // "1.", "1.1" ...
inline constexpr TextColumn den{u"den"};  // kept blank
inline constexpr TextColumn pri{u"pri"};  // what the operation is; of a heading, the group's title
inline constexpr IntColumn ur{u"ur"};     // 3: used between the administrators of one budget
}  // namespace fmbt_col

// The lines used between the administrators of one budget, and those used between budgets.
inline constexpr int between_administrators = 3;

// The 37 lines in their order.
Table control_scheme();
// A line whose four posting accounts are blank: the heading of its group.
bool is_heading(ConstRow line);

// Writes `fmbt` anew and returns what it holds. When another station keeps the table open, so that it cannot be
// written, the table as it is serves.
Table rebuild_control_scheme(YearFolder& folder);

}  // namespace zelmina
