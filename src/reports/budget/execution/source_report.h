#pragma once

#include "app/row_terms.h"
#include "reports/budget/execution/coded_report.h"

namespace zelmina {

// The sources of financing of a budget execution report: source codes, totalled first along their classifier and
// then by the lines of the scheme, and the scheme's own lines for the change of balances.
class SourceReport : public CodedReport {
public:
    using CodedReport::CodedReport;

protected:
    int rasdel() const override { return 3; }
    Table as_loaded(Table rows) const override;

    // The column of the scheme that has this form's masks.
    virtual TextColumn mask_column() const { return col::maska; }

    // The name and code columns before `amounts`.
    static ReportColumns source_columns(const ReportColumns& amounts);

    // For after_load(). Whoever has incomes or expenses in 0503127 has a change of balances to show, so the window
    // is offered to create an empty report at once; and the lines that span the sections follow what is saved in
    // `other_section`. Of the expenses, only the rows that `counted` admits make the report due.
    void lay_out_lines(QStringView other_section, const RowTest& counted = is_detail);

    static int printed_code(ConstRow row);
    // Other programs put the printed code where this one keeps its own line number.
    static void take_printed_code(Row imported);

    // Adds a row with `gsum1` for each settlement of 0503125 that is a source.
    void add_settlement_control(Table& entered) const;

    // The rows that are entered or calculated, as against those that totals make.
    Table entered_lines(const Table& rows, const Table& classifier) const;

    // Puts those with a code on their lines of the classifier.
    Table with_known_codes(const Table& entered, const Table& classifier);

    // A row for each code, each total of the classifier above them and each line of the scheme.
    Table rolled_up(Table lines, const Table& classifier) const;

    // Gives the lines of the scheme their codes, and every row with a code the classifier's total mark.
    void complete_from_classifier(Table& lines, const Table& ist_fin) const;

    void mark_wrong_budget_levels(Table& lines);

private:
    // The scheme's lines under the column names of the report.
    Table scheme_captions() const;
    void add_missing_lines(Table& lines, const Table& captions) const;
};

}  // namespace zelmina
