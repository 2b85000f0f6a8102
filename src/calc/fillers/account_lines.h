#pragma once

// The one roll-up of accounts onto the lines of a scheme, which list their accounts as a text.

#include "calc/postings/filler_run.h"

namespace zelmina {

struct LineRollUp {
    Columns amounts;
    // The text of a sum that is looked for, and the text of a line that it is looked for in.
    std::function<QString(ConstRow sum)> account;
    std::function<QString(ConstRow line)> listed = [](ConstRow line) { return line[col::chet]; };

    Columns kept_apart = {};         // a line gets a row for each combination of these columns of the sums
    bool keeps_empty_lines = false;  // a line that lists none of an organisation's sums gets a row of zeros
};

// For each organisation of the sums and each line: the line's columns with `org_id`, `month_n` and the amounts of the
// sums that it lists. A sum may go to several lines.
Table roll_onto_lines(const FillerRun& run, const Table& sums, const Table& lines, const LineRollUp& how);

// The lines 801 to 899 of a section of sources, from candidates that have their organisation. A line lists the
// accounts of the rules, filled up with zeros; an account followed by "д" or "к" adds that side once more.
Table settlement_lines(const FillerRun& run, const Table& candidates, QStringView scheme, const Columns& amounts);

// How such a line names the account of a rule.
QString account_key(const QString& bch);

}  // namespace zelmina
