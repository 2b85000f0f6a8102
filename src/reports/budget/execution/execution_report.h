#pragma once

#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "reports/budget/execution/unexecuted.h"
#include "reports/engine/creport.h"

namespace zelmina {

// A section of a budget execution report. Incomes, expenses and sources of financing are saved apart but share one
// scheme, in which they are sections 1, 2 and 3.
class ExecutionReport : public creport {
public:
    using creport::creport;

protected:
    // What the scheme makes of the administrator part of codes; see common_administrator().
    QString administrator(bool keeps_administrator) const;
    QString administrator() const { return administrator(option(scheme_col::voc_adm)); }

    // The form's rule, unless the scheme asks for the plain difference.
    Remainder remainder(Remainder rule) const { return option(scheme_col::voc_otkl) ? Remainder::difference : rule; }

    // The mask of the scheme's line with this printed code.
    QString mask_of_line(int printed_code, const TextColumn& mask = col::maska) const;

    // This organisation's settlements in cash from its 0503125, on the accounts of this section. The form shows
    // them beside its own figures, in `gsum1`.
    Table cash_settlements() const;

    // Imported rows whose `carried` columns give way to those of the latest earlier report, when there is one.
    // That report brings them only when the scheme's `voc_plan` is on.
    Table with_carried(Table imported, const Columns& carried) const;

    // Imported rows and, once each, the saved rows that have any of the `wanted` amounts, less the `cleared` ones.
    Table with_saved(Table imported, const Columns& wanted, const Columns& cleared = {}) const;
};

// What the rows of a section have beyond their base table.
Fields execution_working_fields();

ReportColumn settlement_control_column();

// The printout under the heading of a report on budget assignments: 0503127b and 0503128b borrow their templates.
Printout on_assignments(Printout printout);

// `saldo` is what is left of `plan` after `fact`.
void set_remainders(Table& lines, Remainder rule);

// A control amount from 0503125 that the line's execution does not bear out.
bool differs_from_settlements(ConstRow line);

// `fact` is the sum of the three ways of execution.
void total_execution(Row line);

}  // namespace zelmina
