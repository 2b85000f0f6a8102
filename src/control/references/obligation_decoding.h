#pragma once

// "128.9" and "738.8": how one organisation's postings make up the monetary obligations of its report on
// obligations, row by row: column 9 of 0503128 by the account rules, column 8 of 0503738 by the rules of its
// scheme. Each row is an account, its correspondent, a budget code and a counterparty with the debit and credit
// amounts and the note of the rule that took them; each group of accounts has its total, and all of them one more.

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;
struct Organisation;

namespace reference_col {
inline constexpr TextColumn correspondent{u"ndnk"};
inline constexpr TextColumn note{u"note"};  // of the rule that took the row
inline constexpr AmountColumn by_debit{u"debit"}, by_credit{u"credit"};
}  // namespace reference_col

enum class DecodedColumn { of_0503128, of_0503738 };

// nd, ndnk, kod (the five parts of the code, blank between), n_org, debit, credit, note, calc_mark, of the postings of
// `month`: the one that the main window shows, which need not be the report month. Throws when the organisation has
// no turnover file.
Table decoded_obligations(const Context& context, const Organisation& organisation, DecodedColumn column, int month);

}  // namespace zelmina
