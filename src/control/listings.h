#pragma once

// The tables that the control window shows beside the results of its runs. Making them changes nothing.

#include "table/table.h"

namespace zelmina {

class Context;

// The code options of the schemes, as `klassot` offers them.
namespace switch_col {
inline constexpr TextColumn form_num{u"form_num"};
inline constexpr FlagColumn voc_adm{u"voc_adm"}, voc_adm1{u"voc_adm1"}, voc_kodp{u"voc_kodp"}, voc_itog{u"voc_itog"};
}  // namespace switch_col

// A row for each form that has data in the month and such options, with the values that its scheme holds now.
// Forms that differ in them do not compare code by code, so the user looks here before a run.
Table scheme_switches(const Context& context, int month);

// A formula table in the order of `nin`, with internal line numbers and period codes written as the forms print them.
// `month` is the one shown in the main window.
Table formula_listing(const Context& context, QStringView table, int month);

// The postings of the organisation's own turnover file, then those of the budget's, in one layout. A file that is
// missing gives no rows; the user is told of a budget's file that cannot be read.
Table turnover_listing(const Context& context);

}  // namespace zelmina
