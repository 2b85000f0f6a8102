#pragma once

#include "reports/budget/execution/expense_report.h"

namespace zelmina {

// Expenses in the columns of the report on budget obligations: part 1 of 0503128, and 0503128b.
class ObligationExpenses : public ExpenseReport {
public:
    using ExpenseReport::ExpenseReport;

    Printout print_proc(const Table& shown) const override;

protected:
    // From June on, the codes, appropriations and limits of the quarter before; else the code picker.
    void new_templ() override;

    FormDescription obligations_form(const ReportColumns& amounts) const;

    // Here every line, code rows too, shows the first three digits of its number.
    Table as_loaded(Table rows) const override;

    // The code rows merged, with their total and the subtotals that the scheme or the tool bar asks for.
    Table with_totals(Table details, const Totals& totals);

    bool has_turnover_file() const;

    // Calculated rows as this report's code rows, with `administrator` unless it is empty, one for each code and
    // named by its kind.
    Table merged_by_code(const Table& rows, const QString& administrator) const;

    // The steps that give the export table the lines and kind totals that Keysystems expects. The administrator of
    // the total line is made of the rows and of the common administrator, which may be empty.
    using TotalAdministrator = std::function<QString(const Table& rows, const QString& common)>;
    KeysystemsSteps obligation_steps(TotalAdministrator administrator_of_total) const;
};

}  // namespace zelmina
