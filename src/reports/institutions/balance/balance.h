#pragma once

// The balance of a state (municipal) institution, 0503730, and its separating balance, 0503830.

#include "calc/calculation.h"
#include "calc/other_reports.h"
#include "reports/engine/opening_balances.h"

namespace zelmina {

class Postings;

// Who sums the members' balances and references: a chief administrator or any holder of the budget's code. The
// separating balance and its reference are nobody's sum.
std::optional<Consolidator> consolidator_of_institutions(const creport& report, bool is_separating);

// The start of a calculation from the institution's turnover file: the file, and a calculation whose save keeps a
// copy of it and deletes the partner's report. No file when there is none, or when the user keeps the partner's
// report, which has some of these amounts: the calculation then ends as it stands, having told the user nothing more
// where the user declined. Without amounts the partner's report is not looked at.
struct TurnoverCalculation {
    QString file;
    Calculation calculation;
};
TurnoverCalculation from_turnover_file(const creport& report, const Columns& partner_amounts);
// The lines found, as the report's rows of its month, on every line of its scheme.
void take_lines(Calculation& calculation, const creport& report, Table lines);

// Both periods have the columns of target funds, of the state task, of income-generating activity and their total.
// Last year's lines are lists of four-digit codes: "0100,0200-0150".
inline const OpeningRule institution_balance_columns{.opening = {col::c[3], col::c[4], col::c[5], col::c[6]},
                                                     .closing = {col::c[7], col::c[8], col::c[9], col::c[10]},
                                                     .code_width = 4};

// The institution's postings of the month under instruction 33n, summed by what the scheme's lines tell apart.
// Entries on off-balance accounts, whose number has three characters, are left out.
Table balance_postings(const Postings& postings, const QString& inn, const Table& scheme);

// A row for each line of the scheme with what the postings leave on its accounts: `str_num`, the opening balances
// in `c3` to `c5`, the closing ones in `c7` to `c9`. Each line reads three lists of codes:
//
//     chet    added: debit × `dd`, credit × `kk`, into the column of the account's kind of support (`gr1` to `gr3`)
//     chetm   subtracted: debit +1, credit −1; in the state task's column by `dd` and `kk`
//     chet1   those codes of `chet` whose balance is shown by code and counterparty, on a line of debit ("д")
//             or credit ("к") balances; a counterparty's debit and credit on the same account are netted
//
// The opening balances are the postings with one account.
Table balance_from_postings(const Context& context, const Table& postings, const Table& scheme,
                            const QString& scheme_name);

}  // namespace zelmina
