#pragma once

// The second half of a run: select the formulas, gather their operands, evaluate them and give the verdict.
// These say nothing to the user, and throw when a table is missing or a condition is wrong.

#include "control/result.h"
#include "control/run.h"

namespace zelmina {

// The formula tables of the budget reports and of the consolidated report.
inline constexpr QStringView immdk = u"mdk", immdk1 = u"mdkuf";
// And of this year's budget reports against last year's.
inline constexpr QStringView mdkgod = u"mdkgod";
// And of the consolidated report against last year's.
inline constexpr QStringView mdkufgod = u"mdkufgod";

ControlResult test_budget_formulas(ControlRun& run);
ControlResult test_consolidated_formulas(ControlRun& run);
// Needs the run's last year.
ControlResult test_formulas_between_years(ControlRun& run);

// Of the consolidated report; need the run's last year. The older one reads other columns and forms, and marks no
// deviation as admissible.
ControlResult test_consolidated_formulas_between_years(ControlRun& run);
ControlResult test_consolidated_formulas_between_years_older(ControlRun& run);

struct EvaluationPolicy;

// The evaluation of a run between the years.
EvaluationPolicy between_years_policy(const ControlRun& run);
// The periods of a run between the years as the dates they stand for, with the month shown in the main window:
// "0" is "01.01.2026". The formula tables show their periods by the same dates.
std::map<QString, QString> period_dates(int year, int shown_month);
std::map<QString, QString> period_dates(const ControlRun& run);

// The digits of `vidbud` that a run between the years takes, by who is chosen.
QString digits_between_years(const ControlRun& run);

}  // namespace zelmina
