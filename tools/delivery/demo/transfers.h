#pragma once

// The region's targeted transfers to the district's budget, and the regional expense codes that the financial body
// keeps for them.

#include <QStringView>

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// Under the region's expense code (administrator, subsection, target article, kind) and its code of target funds,
// as the accounting program writes it into a posting.
struct RegionalTransfer {
    QStringView code;
    QStringView funds;    // the region's code of the target funds: the code's last twelve characters
    QStringView purpose;  // the federal purpose code
    QStringView name;
};

// Meals for pupils, the region's share of a federal subsidy.
inline constexpr RegionalTransfer meals_transfer{u"812 0702 02202R3040 521 01.02.53.040", u"01.02.53.040", u"53040",
                                                 u"Субсидии на организацию бесплатного горячего питания обучающихся"};
// The repair of roads, which the district passes on to its settlements.
inline constexpr RegionalTransfer roads_transfer{u"802 0409 05101S2010 521 01.04.98.201", u"01.04.98.201", u"98201",
                                                 u"Субсидии на ремонт автомобильных дорог местного значения"};

// The target articles under which the region grants them, for every role. The financial body also gets its regional
// expense code of the meals; that of the roads is added by the first calculation of 0503242 that meets it.
void add_regional_expense_codes(YearContent& content, bool of_financial_body);

}  // namespace zelmina::demo
