#pragma once

#include "reports/budget/execution/execution_report.h"
#include "reports/engine/exchange_hooks.h"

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

    // The level of the organisation's own budget, as characters 12 and 13 of its codes should have it: the level
    // that the directory gives a budget of its own or the budget of its territory, else that of the folder's budget.
    QString own_budget_level();

    // The steps of Keysystems that such sections share.
    // The totals of the consolidated scheme, which keep the administrator unless the flags refuse it, or only where
    // they ask for it.
    enum class KeptAdministrator { unless_refused, when_asked };
    KeysystemsStep consolidated_totals(KeptAdministrator kept);
    // Every code under the administrator that the flags ask for; without the chief administrator's code if the form
    // never takes it.
    KeysystemsStep common_administrator(bool takes_chief_administrator = true);
    // The sub-kinds of the codes folded, and the rows merged by `key`, where the flags say not to keep them.
    KeysystemsStep folded_sub_kinds(Columns key, bool recomputes_remainders);
    // The three in this order: the totals, administrators and sub-kinds that the flags ask for.
    struct CodeSteps {
        bool takes_chief_administrator = true;
        bool recomputes_remainders = true;
    };
    KeysystemsSteps code_steps(CodeSteps options);
};

}  // namespace zelmina
