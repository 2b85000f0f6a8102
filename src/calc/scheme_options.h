#pragma once

// The columns that the schemes of several forms share.

#include "table/column.h"

namespace zelmina::scheme_col {

inline constexpr IntColumn str_voc{u"str_voc"};  // printed line code
inline constexpr TextColumn maska1{u"maska1"};   // the line's `maska` in a report on budget assignments

// Options: the user ticks them in the scheme editor, and they are read from a section's first line.
inline constexpr FlagColumn voc_adm{u"voc_adm"};    // codes keep their administrator,
inline constexpr FlagColumn voc_adm1{u"voc_adm1"};  // or take the chief administrator's code in its place
inline constexpr FlagColumn voc_cst{u"voc_cst"};    // expense codes keep their target article and kind
inline constexpr FlagColumn voc_kodp{u"voc_kodp"};  // codes keep their sub-kind
inline constexpr FlagColumn voc_itog{u"voc_itog"};  // intermediate totals
inline constexpr FlagColumn voc_otkl{u"voc_otkl"};  // execution above the plan shows as a negative remainder
inline constexpr FlagColumn voc_plan{u"voc_plan"};  // the plan is calculated, and carried into a new report
inline constexpr FlagColumn voc_plbo{u"voc_plbo"};  // the plan is the accounting program's
inline constexpr FlagColumn voc_pol4{u"voc_pol4"};  // the plan is printed and exported
inline constexpr FlagColumn voc_117{u"voc_117"};    // the plan comes from the saved 0503117
inline constexpr FlagColumn voc_lim{u"voc_lim"};    // limits are calculated; in `ndnk`: they equal the appropriations

}  // namespace zelmina::scheme_col
