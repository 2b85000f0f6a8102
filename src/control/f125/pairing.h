#pragma once

// The postings of 0503125 laid against the lines of its control scheme. Each posting is a turnover that one
// organisation reports against a counterparty; on a line it answers the first side (the body that transfers) or the
// second (the administrator of the receipts). The rows of both sides of a line meet in one result row when their
// accounts and budget elements agree, so that a settlement reported differently by its two parties stands out.

#include "calc/columns.h"
#include "calc/settlements.h"
#include "control/f125/control_scheme.h"

namespace zelmina {

// The columns of the postings, of the paired rows and of the result, besides those of the scheme.
namespace pairing_col {
inline constexpr TextColumn nd{u"nd"}, nk{u"nk"};  // debit and credit account
inline constexpr AmountColumn sum125{u"sum125"};
inline constexpr TextColumn org{u"org"};  // the element (or at the third level the chapter) of the reporting party
using col::org_name;
using fmbt_col::den;  // "д" for a monetary settlement
using settlement_col::f_chet, settlement_col::vidb, settlement_col::kod_ppp, settlement_col::okato;
inline constexpr TextColumn vidbpo{u"vidbpo"}, vidbad{u"vidbad"}, orgpo{u"orgpo"}, orgad{u"orgad"};
inline constexpr AmountColumn sumpo{u"sumpo"}, sumad{u"sumad"};
}  // namespace pairing_col

// How the parties of a line are told apart: between budgets by the budget element, in the first two levels of
// consolidation; between the administrators of one budget by the chapter, in the third.
enum class ConsolidationLevel { subject = 1, district = 2, administrators = 3 };

// An empty table of postings.
Table postings_table();

// Whether a nine-character account fits a scheme's account, in which one run of "*" stands for any characters.
bool fits_account(QStringView account, QStringView pattern);

struct PairingPass {
    const Table& scheme;    // all the lines
    const Table& accounts;  // `templ25`: where an unpaired posting goes by its account's section
    ConsolidationLevel level;
    QString own_inn = {};  // the third level: whose postings are the first side of the lines with any accounts
};

// The paired rows of one pass, its unpaired postings under "9." and the headings of the groups it touched.
Table paired_rows(const PairingPass& pass, const Table& postings);

// One row for each scheme line, accounts and budget elements; with `by_kosgu`, the accounts cut to their КОСГУ.
Table merged_result(Table paired, bool by_kosgu);

}  // namespace zelmina
