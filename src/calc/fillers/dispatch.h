#pragma once

#include "calc/calculation.h"
#include "calc/fillers/fillers.h"

namespace zelmina {

// Where the rows of the fillers go.
enum class WriteTarget {
    open_report,  // back to the caller, who saves them or not
    base_tables,  // staged in place of the month's saved rows
};

// The one write-back: makes a filler's rows the result, or stages them for the base table.
Calculation write_back(FillerRun& run, QStringView table, const Filling& filling, WriteTarget target);

struct Dispatched {
    Calculation calculation;  // of the last form
    QString rasform;          // the codes of the forms that got rows, each followed by a comma
};

// Runs the warnings, the code check and the filler of each form that the run asks for, in their fixed order.
Dispatched dispatch(FillerRun& run, WriteTarget target);

// The columns of the turnover file that this form needs besides the accounts and expense codes; none: all.
Columns columns_read_for(QStringView fali);
PostingChoice postings_for(QStringView fali);

}  // namespace zelmina
