#pragma once

// The opening balances of a new report that lists its rows: last year's December rows that have a closing balance,
// with it as this year's opening one.
//
//     const auto carried = last_year_balances(*this, {.closing = {c[5], c[6]}, .opening = {c[3], c[4]}});
//     if (carried && dialogs().confirm({question})) set_rows(own_form(*carried));
//
// Last year's folder may keep a row's account and code as this year does, or in the older layout, in which one `kod`
// of 26 characters held the code and then the account. Both are read.

#include <optional>

#include "table/table.h"

namespace zelmina {

class creport;

// How the older layout's `kod` of 26 characters begins.
enum class OlderCode {
    source,              // the code's 17 characters after the administrator, whom it does not keep
    administrator_first  // the administrator, then 14 characters of the source code, whose KOSGU it does not keep
};

struct YearEndRule {
    Columns closing;                // last year's end of the period,
    Columns opening;                // and this year's start, in the same order
    QString administrator = "000";  // in front of an older code that does not keep its own
    OlderCode older = OlderCode::source;
};

// Last year's December detail rows of the report's organisation with a closing balance, under this year's
// organisation id and month, with nothing in the closing columns and the other amounts as they were. Nothing when
// there is no folder for last year, no such table or organisation there, or no such row.
std::optional<Table> last_year_balances(const creport& report, const YearEndRule& rule);

// Account and code as this year keeps them. A row with an account is of this year's layout. A row without one whose
// `kod` has 26 characters is of the older: its characters 18 to 26 are the account, and 1 to 17 either the code after
// the administrator, in whose place `administrator` goes, or the administrator and 14 characters of the source code,
// which "000" completes in place of the KOSGU. Other rows, and a table without `kod`, stay as they are.
Table in_this_years_layout(Table rows, const QString& administrator, OlderCode older = OlderCode::source);

}  // namespace zelmina
