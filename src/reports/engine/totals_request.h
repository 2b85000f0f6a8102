#pragma once

#include <QStringList>

#include "calc/totals/expense_levels.h"

namespace zelmina {

// The options of 0503125 in the tool bar.
struct SettlementOptions {
    QStringList elements = {"01", "02", "04", "05", "10", "13"};  // the budget elements that take part
    bool only_line_500 = true;                                    // "БК"
    bool columns_apart = false;                                   // "Ит.7,8"
    bool i110 = false, i121 = false, i168 = false, i169 = false;  // only the rows excluded from these forms
};

// The choices of the tool bar's second row.
struct ConsolidationOptions {
    bool ks_check = true;             // "Пересчет итогов по всем отчетам"
    bool ch317 = false;               // "Пересчет итогов по схеме 0503317"
    bool with_administrator = false;  // "Включить АДБ"
    bool with_sub_kind = false;       // "Включить подвид доходов"
    bool by_reasons = false;          // "Группировка с гр.8, 9"
    ExpenseLevels levels = {};
    SettlementOptions settlements = {};
};

// What a form's totals are wanted for.
struct Totals {
    enum class Mode {
        entry,            // one organisation's report, as it is saved
        linear,           // the rows of several, all under organisation 0
        by_organisation,  // the same, and perhaps each organisation's own rows beside them
        by_month,         // the rows of several organisations and of all months
    };

    Mode mode = Mode::entry;
    ConsolidationOptions options = {};

    bool entry() const { return mode == Mode::entry; }
    bool cross() const { return mode == Mode::by_organisation || mode == Mode::by_month; }
};

}  // namespace zelmina
