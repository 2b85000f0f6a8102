#pragma once

// заполнение отчётов: fills forms from the turnover files in the context's `dfoxusf`. A damaged file or a rule whose
// condition is wrong throws, and no saved report is changed.

#include "calc/calculation.h"
#include "calc/postings/postings.h"
#include "calc/postings/staged_rows.h"

namespace zelmina {

class Context;

// The rows of one report, which the caller saves or not.
Calculation zapot(Context& context, const CalculationOrder& order);

struct AllFormsRun {
    QString rasform;     // the codes of the forms that got rows, each followed by a comma
    Postings q02g;       // the postings that it used, with the marks of the code checks
    StagedRows reports;  // the rows of the base tables, not totalled: a batch saves each report with its totals
};

// Every form of the report month, calculated for the base tables and saved nowhere. Without an INN, for every
// organisation in the file of the settings' own. Nothing when it stopped before it had the postings.
std::optional<AllFormsRun> zapot_all_forms(Context& context, const QString& inn = {}, const QString& plat_mark = {});

}  // namespace zelmina
