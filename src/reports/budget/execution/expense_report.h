#pragma once

#include "reports/budget/execution/execution_report.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// The expenses of a budget execution report: a row for each administrator, section, target article and kind.
class ExpenseReport : public ExecutionReport {
public:
    using ExecutionReport::ExecutionReport;

protected:
    static constexpr ErrorDigit kind_not_of_section{1};

    int rasdel() const override { return 2; }
    void open_voc(const std::optional<CodeCell>& cell) override;
    // The line codes that loading gives, which are not saved.
    Table as_loaded(Table rows) const override;

    // What all such forms have in common: the name and code columns before `amounts`, the keys and the save policy.
    // The section and the kind are red in the rows that are `wrong_pair`.
    FormDescription expense_form(const ReportColumns& amounts,
                                 const RowTest& wrong_pair = equals(col::id, kind_not_of_section.digit)) const;

    // The number of the total line; code rows have the next one.
    int total_line() const;

    // `vid_ras`. Asks for an update when it has no total kinds.
    Table expense_kinds();

    // The code rows. The user is told of those without an administrator or of a total kind; they leave the report.
    Table code_rows(const Table& rows, const Table& kinds = {});

    // The transfers to other budgets that 0503125 shows as paid, and a row with `gsum1` for each of them.
    Table paid_transfers() const;
    void add_settlement_control(Table& details, const Table& transfers) const;

    // Blanks the parts of codes whose levels a consolidation has switched off. False when it blanked any.
    static bool keep_chosen_levels(Table& details, const Totals& totals);

    // The rows merged by code and named by their kinds, after each organisation's total of expenses.
    Table with_total_line(const Table& details, const Table& kinds, const Totals& totals) const;
    enum class Hierarchy { by_section, by_article };
    Table with_subtotals(Table lines, const Totals& totals, Hierarchy hierarchy = Hierarchy::by_section);

    // Lines without a section are printed with the first three digits of their number.
    static void set_printed_codes(Table& lines);

    // Marks the rows whose section does not admit their kind. False, after a message, when that cannot be checked.
    bool check_sections_and_kinds(Table& lines, bool has_whole_codes);
    // The first code row with a short target article, or with that or an error code. A total that breaks a rule
    // breaks it through its codes, so the cursor goes to them.
    void focus_on_short_article(const Table& lines);
    void focus_on_first_fault(const Table& lines);

    // The rows with their code as one text in `kod`, and with the classifiers' full names when they have subtotals.
    Table printed(const Table& shown) const;

    // The steps that give the export table the lines, codes and kind totals that Keysystems expects; without the
    // chief administrator's code if the form never takes it.
    KeysystemsSteps expense_steps(bool takes_chief_administrator = true) const;
    // Parts of them: totals of each target article and of its kind groups and subgroups; printed line numbers, and
    // codes for the total of expenses and the result of execution.
    Table with_kind_totals(Table rows) const;
    static void set_keysystems_lines(Table& rows, const QString& administrator);
};

bool has_short_article(ConstRow row);

// The first three digits of the row's line number.
int printed_expense_line(ConstRow row);

// The rows without KOSGU take the name of their kind, where `vid_ras` has it.
void name_by_kind(Table& rows, const Table& kinds);

// ExpenseReport::printed() for any report.
Table printed_expenses(const YearFolder& folder, const Table& shown, bool has_subtotals);

}  // namespace zelmina
