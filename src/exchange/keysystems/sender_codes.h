#pragma once

// Whom the Keysystems files name: the reporting body itself, or a subordinate INN under the code by which the
// recipient's system knows it, with the code of its budget.

#include "exchange/export/format.h"

namespace zelmina {

// An INN other than the one whose forms sum the others: the budget's code for a financial body and a body that
// consolidates budgets, the chief administrator's code for an institution.
bool is_subordinate(const Context& context, const QString& inn);

// The code under which the recipient's system knows the shipment's INN (`kod_budp` of `org_rek`); for a
// consolidated INN the largest of its members'. Empty when the directory has none.
QString recipient_code(const Context& context, const Shipment& shipment);

// What each budget is called in a file's header. Where the folder's type and level name none, `otherwise`.
struct BudgetCodes {
    QString region, city_district, municipal_district, rural_settlement, urban_settlement, otherwise;
    // For a body that consolidates budgets, by the level of the subordinate's budget.
    QString of_rural_level, of_urban_level, of_other_level;
    // For a financial body whose level is none of its four; empty: `otherwise`.
    QString financial_body_otherwise = {};
};

// The codes of the budgets that subordinate INNs report for, as the Keysystems files give them.
BudgetCodes subordinate_codes(const QString& financial_body_otherwise = {});

// The code of the budget that a subordinate INN reports for.
QString subordinate_budget_code(const Context& context, const QString& inn, const BudgetCodes& codes);

// The INN is the budget's own and the folder consolidates the budgets' reports: its 0503125 is 425.
bool is_consolidating_finance_body(const Context& context, const QString& inn);

}  // namespace zelmina
