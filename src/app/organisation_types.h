#pragma once

// What an organisation is, as the settings and the directories hold it in numbers and letters. The tables keep their
// numbers and letters; the code names them.

#include <QString>

namespace zelmina {

// What the organisation that keeps the year folder is: `orgtyp_bas` of the settings. The types are ordered, so
// `< financial_body` is an institution of a budget and `>= financial_body` a body that reports for a budget.
enum class OrganisationType {
    recipient = 1,      // получатель: spends the budget's funds and reports its own figures
    administrator = 2,  // распорядитель: passes funds on to its recipients and sums their reports
    chief_administrator = 3,  // главный распорядитель (ГРБС): answers for a chapter and sums all below it
    financial_body = 4,  // the body that organises the execution of a local budget and sums its administrators
    budgets = 5,         // consolidates the local budgets of its territory, each a financial body's report
    regional_body = 7,   // a region's body, which the settings do not offer, with formulas of its own budget
};

// The budget whose funds the organisation reports: the row `id` of `org_sv` for the local ones. `vidbud_bas` of the
// settings counts them from the region for an institution and from the city district for a financial body; a body
// that consolidates budgets has none.
enum class BudgetLevel {
    none = 0,
    region = 1,              // бюджет субъекта Российской Федерации
    city_district = 2,       // бюджет городского округа
    municipal_district = 3,  // бюджет муниципального района
    rural_settlement = 4,    // бюджет сельского поселения
    urban_settlement = 5,    // бюджет городского поселения
    federal = 6,             // федеральный бюджет, whose institutions also use the program
};

// `vidbud_bas` and the level that it names for an organisation of the type, both ways.
BudgetLevel budget_level(OrganisationType type, int vidbud_bas);
int budget_kind(OrganisationType type, BudgetLevel level);

// A kind of financial support by its digit `vbd`, the first of its account codes. What each is called (`plat_mark`,
// "БД", "ПДД" ...) is read from `org_vbd`; see SupportKinds.
enum class Funding {
    budget = 1,      // бюджетная деятельность: the budget's own appropriations
    own_income = 2,  // приносящая доход деятельность: what an institution earns itself
    temporary_disposal = 3,  // средства во временном распоряжении: deposits and guarantees held for others
    state_assignment = 4,  // субсидии на выполнение государственного (муниципального) задания
    other_purposes = 5,    // субсидии на иные цели
    capital_investment = 6,  // субсидии на капитальные вложения
    medical_insurance = 7,  // средства обязательного медицинского страхования
};

// The digit as `org_vbd` stores it.
inline QString digit_of(Funding funding) {
    return QString::number(int(funding));
}

}  // namespace zelmina
