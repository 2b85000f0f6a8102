#pragma once

#include "delivery/demo/activity.h"
#include "delivery/demo/municipality.h"

namespace zelmina::demo {

// A subsection and a target article under which an organisation spends.
struct Purpose {
    QStringView subsection;
    QStringView article;
    QStringView name;
    QStringView administrator = chapter;

    BudgetCode code(QStringView expense_kind, QStringView kosgu) const;
};

inline constexpr Purpose governing{u"0104", u"9900000110", u"Обеспечение деятельности администрации района"};
inline constexpr Purpose schooling{u"0702", u"0110100590", u"Обеспечение деятельности общеобразовательных учреждений"};

BudgetCode income_code(QStringView code, QStringView kosgu, QStringView administrator = chapter);
BudgetCode source_code(QStringView code);

// The region pays its subsidy for the school meals as the school's payments for them need it: on the day that the
// school pays for the food, the administration receives as much and takes it into its incomes as spent. So what the
// administration received and spent of the subsidy is what the school paid out of it, and nothing is left to return.
// The year's plan of the income is what was received, as every income's is.
void receive_meals_subsidy(Ledger& administration, const Ledger& school);

// A participant of the budget process as the other side of a settlement.
Counterparty as_counterparty(const Organisation& organisation);

// What one of the municipality's organisations owns, spends and earns under one of its kinds of support: "1" for
// the budget's participants, "4" and "2" for an institution's subsidy and its own earnings.
Activity activity_of(const Organisation& organisation, QChar kind = u'1');

}  // namespace zelmina::demo
