#pragma once

// The plans that the accounting program keeps in its own folder, `vemo8_bas` of the settings. Its files are only read.
// Both readers give no rows when no folder is set, and when the file is missing, which they tell the user.

#include "app/code_rules.h"

namespace zelmina {

struct ExpensePlan {
    int month;
    bool administrator = true;   // false: "000" for all
    bool target_article = true;  // false: zeros for it and for the kind of expense
    bool subkind = false;        // the kind of expense is followed by its sub-kind
};

// план бюджетных обязательств: a row for each `ved`, `rasd`, `cst`, `vid` and `eco_st`, in their order, with the sum
// in `plan` and `c4`. Asks before using a plan made for another month. The classifiers and `ras_cl` get the codes
// that they lack, and the plan's names.
Table plan_bo(const Context& context, const ExpensePlan& request);

// One administrator's entries of that plan as they stand, with the code and `plan`. Nothing is asked, told or changed;
// without the file there is no result.
std::optional<Table> expense_plan_of(const Context& context, const QString& administrator);

// The organisation whose plan a table of expenses in the older layout of 0503127 takes: it names the organisation,
// where later tables give its id.
struct LegacyPlanTarget {
    QString org_name, inn, plat_mark;
    int month;  // of the rows
};

// план расходов по бюджетной базе: the plan of the budget documents that the accounting program dated up to the report
// month (only those of the accounts of `inn`, where one is given), summed by code and put into `target` as its plan
// and limits; the rows of `target` keep their executed amounts. The accounting program's folder is the one that the
// year folder's settings of an early version name. The classifiers and `ras_cl` get the codes that they lack.
// Nothing when no folder or no plan kinds are found, when the scheme of 0503127 does not calculate the plan, or when
// nothing is planned; also when `inn` has no account, which the user is told.
std::optional<Table> planras1(const Context& context, const QString& inn, const Table& target,
                              const LegacyPlanTarget& organisation);

struct IncomePlan {
    CodeKind kind;
    int month;
    int org_id;
    QString krn;                // whose plan: KodB for the budget's, else the organisation's `krn`
    bool administrator = true;  // false: "000" for all
};

// план доходов и источников: a row for each `kod` that has a plan, in their order, with the entries up to the month
// in `plan`. Outflows of sources are negative.
Table plandI(const Context& context, const IncomePlan& request);

}  // namespace zelmina
