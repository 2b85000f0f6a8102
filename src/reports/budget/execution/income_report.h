#pragma once

#include "reports/budget/execution/coded_report.h"

namespace zelmina {

class Lookup;

// The incomes of a budget execution report: a row for each code, and the total of incomes.
class IncomeReport : public CodedReport {
public:
    using CodedReport::CodedReport;

    KeyOf cross_key(const Totals& totals) const override;

protected:
    int rasdel() const override { return 1; }
    // The line code of the total, which is not saved.
    Table as_loaded(Table rows) const override;
    Table itog_click317(Table rows, bool keeps_administrator) override;

    // What all such forms have in common: the name and code columns before `amounts`, the keys and what is saved.
    static FormDescription income_form(const ReportColumns& amounts);

    // Adds a row with `gsum1` for each settlement of 0503125 that is an income.
    void add_settlement_control(Table& details) const;

    // Besides its own, a budget has federal and regional incomes.
    void mark_wrong_budget_levels(Table& lines);

    // Folds administrators and sub-kinds as the scheme says, or the tool bar in a consolidation, and puts the rows
    // on their lines of the classifier.
    Table shaped(Table details, const Table& classifier, const Totals& totals);

    // итог доходов: the rows with the classifier's intermediate totals above them.
    Table itog_dohod(const Table& details, const Table& classifier);

    // The number of the line of the total of incomes.
    int total_line() const;
    // The rows with each organisation's total of incomes, merged and in the order of their lines.
    Table with_total_line(Table lines, const Table& classifier, const Totals& totals) const;

    // The rows under the classifier's full names, with the line codes as they are printed. A row is named by the
    // entry of `names` that its `key` finds; without one it keeps its own name, unless it is `unnamed_without`. By
    // default the name is that of the classifier's entry of the row's line, and a line the classifier lacks has none.
    Table printed(const Table& shown) const;
    Table printed(const Table& shown, const Lookup& names, const KeyOf& key, bool unnamed_without = false) const;

    // An import offers the codes that the classifier lacks, and adds to it those that the user has ticked.
    void offer_unknown_codes(ImportPreview& preview) const;
    void accept_codes(const Table& imported) const;

    // The rows whose codes the classifier has, and not as totals.
    Table of_detail_codes(const Table& imported) const;

private:
    RowTest has_unknown_code() const;
    bool keeps_administrator(const Totals& totals) const;
};

// Red where group 208, the amounts taken back from the budget, is positive.
ReportColumn income_column(const AmountColumn& amount, QStringView caption);

// The code without its administrator and sub-kind.
Key income_kind(ConstRow row);

}  // namespace zelmina
