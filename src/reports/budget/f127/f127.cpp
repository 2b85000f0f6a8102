#include "reports/budget/f127/f127.h"

#include "calc/derived/rasgr127.h"
#include "calc/other_reports.h"
#include "calc/zapot.h"

namespace zelmina {

Calculation calculate_127(Context& context, const CalculationOrder& order, int rasdel) {
    if (consolidates(context, order.organisation, Consolidator::chief_administrator)) {
        return rasgr127(context, order, rasdel);
    }
    return zapot(context, order);
}

PrintTemplate print_127(const QString& templ_name, const QString& heading, std::vector<PrintColumn> columns,
                        const std::vector<PrintColumn>& after) {
    columns.insert(columns.end(), {{col::k_fact, "Исполнено|через финансовые органы"},
                                   {col::b_fact, "Исполнено|через банковские счета"},
                                   {col::n_fact, "Исполнено|некассовые операции"},
                                   {col::fact, "Исполнено|итого"}});
    columns.insert(columns.end(), after.begin(), after.end());
    return {.templ_name = templ_name,
            .title =
                "ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА главного распорядителя, распорядителя, получателя бюджетных средств, "
                "главного администратора, администратора источников финансирования дефицита бюджета, "
                "главного администратора, администратора доходов бюджета <TEXT27>",
            .sheets = {{heading, columns}}};
}

}  // namespace zelmina
