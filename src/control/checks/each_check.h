#pragma once

// The single checks, by the file that holds them. Each returns whether the checks go on; checks.cpp says in which
// order and in which runs they are made.

#include "control/checks/kernels.h"

namespace zelmina::checks {

// execution.cpp: 0503127, 0503124 and 0503117.
bool form_124_equals_127(ControlRun& run);
bool expenses_127_within_limits(ControlRun& run);
bool receipts_127_within_plan(ControlRun& run);
bool expenses_117_within_plan(ControlRun& run);
bool expenses_317_within_plan(ControlRun& run);
bool income_208_not_positive(ControlRun& run);

// totals.cpp: the saved totals are those of the saved lines.
bool totals_127_are_fresh(ControlRun& run);
bool totals_124_are_fresh(ControlRun& run);
bool totals_117_are_fresh(ControlRun& run);

// stray_rows.cpp: the only changes that a run makes. They find nothing.
bool remove_stray_rows(ControlRun& run);
void remove_ownerless_rows(ControlRun& run, const QStringList& tables);

// obligations.cpp: 0503128.
bool expenses_128_equal_execution(ControlRun& run);
bool sources_128_equal_execution(ControlRun& run);
bool unpaid_128_equals_payables_169(ControlRun& run);
bool unexecuted_128_equals_175_1(ControlRun& run);
bool unpaid_128_equals_175_2(ControlRun& run);
bool tendered_128_within_175_4(ControlRun& run);
bool columns_128_agree(ControlRun& run);

// attachments.cpp: the attachments of the explanatory note, and 0503324.
// The debts of 0503169 and 0503769: one that stood at the start of the year and neither grew nor shrank is overdue in
// full, and is reported when it is not shown so.
bool is_idle_debt(ConstRow row);
bool report_idle_debts(ControlRun& run, const Table& found, const QString& form);  // `form` "169"
bool accounts_169_are_current(ControlRun& run);
bool parts_169_agree(ControlRun& run);
bool idle_debts_169_are_overdue(ControlRun& run);
bool form_163_equals_plan(ControlRun& run);
bool enterprises_161_match_171(ControlRun& run);
bool no_deposits_in_171(ControlRun& run);
bool sections_172_agree(ControlRun& run);
bool form_164_has_budget_data(ControlRun& run);
bool savings_175_4_add_up(ControlRun& run);
bool balance_324_is_returned(ControlRun& run);

// exclusions.cpp: no more is excluded from a consolidated form than the reports hold.
bool exclusions_168(ControlRun& run);
bool exclusions_121(ControlRun& run);
bool exclusions_110(ControlRun& run);
bool exclusions_169(ControlRun& run);
bool exclusions_372(ControlRun& run);
bool exclusions_369(ControlRun& run);

// budget_levels.cpp: nor more than the budgets of all levels hold.
bool exclusions_317(ControlRun& run);
bool exclusions_387(ControlRun& run);
bool exclusions_323(ControlRun& run);
bool exclusions_323_analytics(ControlRun& run);
bool exclusions_320(ControlRun& run);
bool exclusions_321(ControlRun& run);
bool exclusions_368(ControlRun& run);

// codes.cpp: combinations of codes that the dictionaries do not admit.
bool codes_of_budget_reports(ControlRun& run);
// Whether the table of sections and expense kinds is fit for use; where it is not, codes_of_budget_reports() says
// what to do, and no check is to follow it.
bool codes_can_be_judged(ControlRun& run);
bool consolidated_kinds_fit_kosgu(ControlRun& run);
bool consolidated_kinds_fit_sections(ControlRun& run);
bool consolidated_codes_fit_accounts(ControlRun& run);

// institutions.cpp: the institutions' forms (instruction 33n).
bool remove_ownerless_institution_rows(ControlRun& run);
bool unexecuted_738_equal_775_1(ControlRun& run);
bool unpaid_738_equal_775_2(ControlRun& run);
bool excess_738_within_775_3(ControlRun& run);
bool tendered_738_equal_775_4(ControlRun& run);
bool sections_772_agree(ControlRun& run);
bool idle_debts_769_are_overdue(ControlRun& run);
bool columns_738_agree(ControlRun& run);
bool non_cash_737_explained(ControlRun& run);
bool columns_769_agree(ControlRun& run);
bool unpaid_738_equal_creditors_769(ControlRun& run);
bool accounts_769_are_current(ControlRun& run);
bool sections_769_agree(ControlRun& run);
// institution_codes.cpp: the codes of the institutions' forms against the dictionaries.
bool codes_of_institutions(ControlRun& run);
bool objects_790_open_as_closed(ControlRun& run);

}  // namespace zelmina::checks
