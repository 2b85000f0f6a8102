#pragma once

// A filler turns the postings of a run into the entered rows of one base table. It writes nothing itself: the
// dispatch (dispatch.cpp) takes what it returns to the open report or to the year folder. Totals are the form's work.

#include "calc/postings/filler_run.h"

namespace zelmina {

struct Filling {
    // With `org_id` and `month_n`. Nothing leaves the report as it is, and no rows empty an open one.
    std::optional<Table> rows = {};
    // Whose saved rows of the month give way, besides those of the organisations that the rows name.
    std::vector<int> organisations = {};
    // Which of their saved rows do, when the table holds more than this form.
    RowTest replaced = {};

    bool counted = false;  // some posting fitted a rule: an all-forms run names the form
    bool netdan = false;   // нет данных: the user is not told that the calculation is done
    QString notice = {};

    static Filling no_data() { return {.netdan = true}; }
};

using Filler = Filling (*)(FillerRun&);

// 0503127: incomes, expenses, sources.
Filling zap127d(FillerRun& run);
Filling zap127r(FillerRun& run);
Filling zap127i(FillerRun& run);

// Appropriations and limits: 0503127b and 0503128b.
Filling zap127br(FillerRun& run);
Filling zap128br(FillerRun& run);

// 0503124: incomes, expenses, sources. The last two add the other organisations' postings to `q01`.
Filling zap124d(FillerRun& run);
Filling zap124r(FillerRun& run);
Filling zap124i(FillerRun& run);

// From the saved forms of the group, not from postings: the reference to 0503120, and 0503171 or 0503771.
Filling zap120s(FillerRun& run);
Filling zap160gr(FillerRun& run);

}  // namespace zelmina
