#pragma once

// What the settlements' budgets report to the financial body for the consolidated report of the district: their
// reports on the execution of their budgets, and their certificates of the transfers they received from the district.

#include <QString>
#include <QStringView>
#include <vector>

#include "app/organisation_types.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// The name of a target article of the settlements' expenses, or of the district's own in its 0503117.
QString name_of_article(QStringView cst);

// A line of what one budget of the territory executed in the year, in roubles, as its December's 0503117 has it,
// under the code that the reports on the territory by budget level give it: "000" in place of the administrator, and
// an expense by its subsection and kind alone.
struct LevelLine {
    int section;  // 1 incomes, 2 expenses, 3 sources
    QString code;
    BudgetLevel level;
    int executed;
};

// The lines of the district's budget and of each settlement's.
std::vector<LevelLine> territory_execution();

// December's 0503117 of each settlement, its obligations (0503128), the changes of its list (0503163), its 0503125 on
// the district's transfers and its reference tables (0503387 and 0503387m).
void add_settlements_reports(YearContent& content);

// Each settlement's report on the execution of its budget (0503117) of a month before December, its report on its
// obligations (0503128), its cash flows (0503123), its certificate of the district's transfer once it is paid
// (0503125) and its reference tables (0503387 and 0503387m), for the body that consolidates the budgets of the
// territory: the year's plan, and what the settlement's books had executed by the end of the month.
void add_settlements_reports_of_month(YearContent& content, int month);

// December's 0503127 of each settlement's administration, which executes the settlement's budget: the same lines as
// the settlement's 0503117, its appropriations being its limits too; its obligations (0503128), budget assignments
// (0503128b), the changes of its list (0503163) and reference tables (0503387) on those expenses; its cash flows
// (0503123), its settlements with the other budgets and its institution (0503125), and the year's results (0503121),
// closing certificate (0503110) and balance (0503130), which of last year ends where this year's begins.
void add_settlements_administrations_reports(YearContent& content, bool is_last_year);

// January's 0503117 of each settlement, of either year: the plan that its budget law approved, before its council moved
// the appropriations that its December's 0503163 lists, and what its books had executed by the end of January; with
// `with_administrations`, the same lines as January's 0503127 of the settlement's administration too, with its
// reference tables (0503387 and 0503387m) and its consolidated settlements (0503125) of the region's dotation that
// January brought. The changes of the budget lists of
// the later months start from them.
void add_settlements_january(YearContent& content, bool with_administrations);

// The same with the district's own 0503117, obligations and changes of its list, for the body that consolidates the
// budgets of the territory.
void add_budgets_reports(YearContent& content);

}  // namespace zelmina::demo
