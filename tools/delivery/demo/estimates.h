#pragma once

#include "delivery/demo/activity.h"
#include "delivery/demo/municipality.h"

namespace zelmina::demo {

// A subsection and a target article under which an organisation spends.
struct Purpose {
    QStringView subsection;
    QStringView article;
    QStringView name;

    BudgetCode code(QStringView expense_kind, QStringView kosgu) const;
};

inline constexpr Purpose governing{u"0104", u"9900000110", u"Обеспечение деятельности администрации района"};
inline constexpr Purpose schooling{u"0702", u"0110100590", u"Обеспечение деятельности общеобразовательных учреждений"};

BudgetCode income_code(QStringView code, QStringView kosgu);
BudgetCode source_code(QStringView code);

// A participant of the budget process as the other side of a settlement.
Counterparty as_counterparty(const Organisation& organisation);

// What one of the municipality's four organisations owns, spends and earns.
Activity activity_of(const Organisation& organisation);

}  // namespace zelmina::demo
