#pragma once

// The saved reference tables of the report month side by side: for each municipal budget (codes 1001 to 1030) a
// table with a column for each of its settlements and their total, and a summary with a column for each municipal
// budget, their total, the region's own table and the grand total. Either the approved or the executed amounts.
//
//     const ReferenceSummary summary = reference_summary(context, col387::c4, u"k_387m");

#include <map>

#include "table/table.h"

namespace zelmina {

class Context;

struct ReferenceSummary {
    QString title;  // "Свод справочных таблиц на 1 01 2027 г. Утверждено. "
    std::map<QString, Table> budgets;  // by budget code: a column for each settlement's INN, and 0 for their total
    Table summary;  // a column for each municipal budget's code, 1 for the region, 2 for the municipal budgets' total
                    // and 0 for the grand total
};

// The rows of each table are the lines by section, code and code of the classifier (`vo`, `ctr`, `kod`), named
// `im` from the scheme; its columns are those of cross_tab(), one for each key. Throws when the month has no rows.
ReferenceSummary reference_summary(const Context& context, const AmountColumn& amount, QStringView table);

}  // namespace zelmina
