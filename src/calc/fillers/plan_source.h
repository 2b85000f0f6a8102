#pragma once

// The plan of a report of execution, where it does not come from the postings.
// Each source gives rows with `org_id`, `month_n`, the code, and the plan in the form's own column.

#include "app/code_rules.h"
#include "calc/postings/filler_run.h"

namespace zelmina {

struct PlannedForm {
    QString form;       // "0503127", for messages
    QStringView table;  // its base table
    AmountColumn plan;
    TextColumn code;    // begins with the administrator: col::kod, or col::ved for expenses
    bool vadm;          // codes keep it
    Columns kept = {};  // further amounts that stay with a saved plan

    // When the month has no plan, last month's is offered: if there is one, or without looking.
    enum class CarryOver { offered_if_any, always_offered };
    CarryOver carry_over = CarryOver::offered_if_any;
};

class PlanSource {
public:
    PlanSource(const FillerRun& run, PlannedForm form) : run_(run), form_(std::move(form)) {}

    struct Saved {
        Table rows;
        bool found = false;  // the month has a plan, or the user has agreed to take last month's
        bool of_last_month = false;

        // The rows then have a plan of 0.
        bool refused() const { return of_last_month && !found; }
    };

    // What the organisations of these lines have entered by hand. Tells the user when it disagrees with the scheme
    // about administrators.
    Saved saved(const Table& lines) const;
    // The same of these organisations, which the lines may lack.
    Saved saved(const Table& lines, const std::vector<int>& organisations) const;

    // These three are the plan of the organisation being calculated.
    Table of_accounting_program(CodeKind kind) const;
    Table of_0503117(QStringView table) const;
    // From the saved 0503127 of the organisations marked "п124".
    Table of_marked_organisations(QStringView table) const;

    // Puts a plan in place of the one that the lines have.
    void replace(Table& lines, const Table& plan) const;
    void replace_if_any(Table& lines, const Table& plan) const;

private:
    Table saved_rows(const std::vector<int>& organisations, int month) const;
    Table as_own(Table rows) const;
    std::vector<int> other_budgets() const;  // ids of the rows of budgets other than the run's
    void compare_administrators(Table& plan, const Table& lines, bool refused) const;

    const FillerRun& run_;
    PlannedForm form_;
};

}  // namespace zelmina
