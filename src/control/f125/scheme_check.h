#pragma once

// The check of the month's 0503125 by its control scheme: the chosen rows become postings, the postings are paired
// with the scheme's lines, and each line shows what the two parties of a settlement reported. At the first level
// a chief administrator's 0503125 may be taken from its exchange package besides the year folder's.

#include <optional>

#include "control/f125/pairing.h"

namespace zelmina {

class Context;

struct SchemeCheckRequest {
    ConsolidationLevel level = ConsolidationLevel::district;
    bool monetary = true, non_monetary = true;  // both or neither: every row
    int org_id = 0;                             // chosen in the main window
    QString code = {};                          // of the page's list: a budget or a chapter
    bool by_kosgu = false;
    QString package = {};         // an exchange package to take a 0503125 from, at the first level
    bool rebuilds_scheme = true;  // false: the scheme as the year folder holds it (built when it holds none)
    bool imports_report = false;  // «Импорт отчёта» is ticked: at the first level the two sides are to agree
};

struct SchemeCheck {
    Table result;    // a row for each scheme line, accounts and budget elements
    Table postings;  // what the drill-down lists
    QString title;
    bool compares = false;  // the amounts of the two sides are to agree
    bool unpacked = false;  // the package asked for was read: its folder is the one to offer next time
};

// The monetary mark of the postings.
inline const QString monetary_mark = u"д"_s;

SchemeCheck check_by_scheme(const Context& context, const SchemeCheckRequest& request);

namespace scheme_code_col {
inline constexpr TextColumn code{u"code"}, name{u"name"};
}  // namespace scheme_code_col

// What the first level may be narrowed to, in order of code: the budgets of the classifier of OKATO, or else those
// that the month's 0503125 names as counterparties, where budgets are consolidated; the chief administrators that it
// names, where one budget's are. Each with its name.
Table scheme_check_codes(const Context& context);

// The postings behind one side of a result row: the first side (`ПО`) or the second (`Адм`), with a total row.
Table postings_behind(const Context& context, const Table& postings, ConstRow result, bool second_side);

}  // namespace zelmina
