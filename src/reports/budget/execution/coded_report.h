#pragma once

#include "reports/budget/execution/execution_report.h"

namespace zelmina {

// A section whose rows are income or source codes of 20 characters.
class CodedReport : public ExecutionReport {
public:
    using ExecutionReport::ExecutionReport;

protected:
    static constexpr ErrorDigit wrong_budget_level{1};
    static constexpr ErrorDigit above_plan{9};

    void open_voc(const std::optional<CodeCell>& cell) override;
    // The picker; a code that replaces another one is shaped as the scheme says, and gets this administrator.
    void pick_shaped_codes(const PickRequest& request, const QString& administrator,
                           const std::optional<CodeCell>& cell);

    // `dohod` or `ist_fin`, as of the report's month.
    Table classifier() const;

    // Gives each row the line, name and totals links of its code. The user is told of the rows whose code the
    // classifier lacks or has as a total; they leave the report.
    Table on_classifier(const Table& rows, const Table& classifier);

    // The level of the organisation's own budget, as characters 12 and 13 of its codes should have it.
    QString own_budget_level();

    // The export table with the totals, administrators and sub-kinds that the flags ask for.
    Table for_keysystems(Table rows, const KeysystemsFlags& flags, bool recomputes_remainders = true);
};

}  // namespace zelmina
