#pragma once

#include "reports/budget/execution/coded_report.h"

namespace zelmina {

// The incomes of a budget execution report: a row for each code, and the total of incomes.
class IncomeReport : public CodedReport {
public:
    using CodedReport::CodedReport;

    KeyOf cross_key(const Totals& totals) const override;

protected:
    int rasdel() const override { return 1; }

    // Folds administrators and sub-kinds as the scheme says, or the tool bar in a consolidation, and puts the rows
    // on their lines of the classifier.
    Table shaped(Table details, const Table& classifier, const Totals& totals);

    // итог доходов: the rows with the classifier's intermediate totals above them.
    Table itog_dohod(const Table& details, const Table& classifier);

    // The rows with each organisation's total of incomes, merged and in the order of their lines.
    Table with_total_line(Table lines, const Table& classifier, const Totals& totals) const;

    // The rows under the classifier's full names, with the line codes as they are printed.
    Table printed(const Table& shown) const;

private:
    bool keeps_administrator(const Totals& totals) const;
};

}  // namespace zelmina
