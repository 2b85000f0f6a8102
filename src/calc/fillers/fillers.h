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
    // The rows of no month give way too, whoever they belong to: no report shows them.
    bool replaces_monthless = false;

    bool counted = false;  // some posting fitted a rule: an all-forms run names the form
    bool netdan = false;   // нет данных: the user is not told that the calculation is done
    bool told = false;     // the filler has told the user why it made nothing, or the user has declined
    QString notice = {};

    static Filling no_data() { return {.netdan = true}; }
    static Filling stopped() { return {.netdan = true, .told = true}; }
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

// 0503128: expenses, sources, the years to come.
Filling zap128r(FillerRun& run);
Filling zap128i(FillerRun& run);
Filling zap1283(FillerRun& run);

// The balances 0503130, 0503230 and 0503140, and the reference to one of them.
Filling zap130(FillerRun& run);
Filling zap230(FillerRun& run);
Filling zap140(FillerRun& run);
Filling zap130s(FillerRun& run, int balance);
template <int balance>
Filling zap130s(FillerRun& run) {
    return zap130s(run, balance);
}

Filling zap121(FillerRun& run);
Filling zap125(FillerRun& run);
Filling zap184d(FillerRun& run);
Filling zap268(FillerRun& run);   // 0503168
Filling zap737(FillerRun& run);   // 0503737, by the codes and conditions of its scheme
Filling zap738r(FillerRun& run);  // 0503738, its expenses, by the accounts of its scheme
Filling zap738i(FillerRun& run);  // its sources of financing, by the same accounts under a source's code
Filling zap7383(FillerRun& run);  // its obligations of the following years, on the lines of the section
Filling zap768(FillerRun& run);   // 0503768, by the rules of its scheme
// 0503169 part 1: the rows of the run's side, or of both, each worked out from its own side.
Filling zap169(FillerRun& run);
// 0503769 part 1: an institution's debts of the run's side.
Filling zap769(FillerRun& run);

// 0503324: the movement of targeted funds, and their spending.
Filling zap3241(FillerRun& run);
Filling zap3242(FillerRun& run);

// The annual forms: section 1 of 0503110 to the balance 0503140, to 0503130 and to 0503230; 0503171; 0503178.
Filling zap110fo(FillerRun& run);
Filling zap110gr(FillerRun& run);
Filling zap110lik(FillerRun& run);
Filling zap171(FillerRun& run);
Filling zap178(FillerRun& run);

// 0503175: the budget obligations and the monetary ones that are not fulfilled, those beyond the appropriations, and
// the savings of competitive procedures.
Filling zap1751(FillerRun& run);
Filling zap1752(FillerRun& run);
Filling zap1753(FillerRun& run);
Filling zap1754(FillerRun& run);
Filling zap7751(FillerRun& run);
Filling zap7752(FillerRun& run);
Filling zap7753(FillerRun& run);
Filling zap7754(FillerRun& run);

// From the saved forms of the group, not from postings: the reference to 0503120, and 0503171 or 0503771.
Filling zap120s(FillerRun& run);
Filling zap160gr(FillerRun& run);

}  // namespace zelmina
