#pragma once

// The columns that the schemes of several forms share, and how their options are read.

#include "table/table.h"

namespace zelmina {

namespace scheme_col {

inline constexpr IntColumn str_voc{u"str_voc"};  // printed line code
inline constexpr TextColumn maska1{u"maska1"};   // the line's `maska` in a report on budget assignments
inline constexpr TextColumn chet1{u"chet1"};     // a line's second list of accounts
inline constexpr TextColumn imot{u"imot"};    // имя отчёта: the balances that a line serves, such as "130*140"
inline constexpr TextColumn usl{u"usl"};      // условие: the condition that a line's postings must meet
inline constexpr TextColumn filtt{u"filtt"};  // the groups of codes or accounts that a line admits
inline constexpr IntColumn kol_zn{u"kol_zn"};  // количество знаков that a code keeps after its administrator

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
inline constexpr FlagColumn voc_127{u"voc_127"};    // obligations take the plan and the execution from 0503127,
inline constexpr FlagColumn voc_169{u"voc_169"};    // and what is unpaid from 0503169
inline constexpr FlagColumn voc_dbo{u"voc_dbo"};    // of `ndnk`: the accepted obligations are the monetary ones
inline constexpr FlagColumn voc_obor{u"voc_obor"};  // debit and credit are netted
inline constexpr FlagColumn voc_510{u"voc_510"};    // of 0503317: the lines that collect by a list keep what is entered
inline constexpr FlagColumn vidr{u"vidr"};          // the codes of a line keep their вид расходов
inline constexpr FlagColumn voc_bk{u"voc_bk"};      // the lines of a section carry budget codes

}  // namespace scheme_col

// An option as the table's first row has it, or the first row of a section. One that is null or absent is off.
inline bool option_of(const Table& scheme, const FlagColumn& option, int section = 0) {
    return scheme.first(option, section == 0 ? RowTest() : equals(col::rasdel, section)).value_or(false);
}

}  // namespace zelmina
