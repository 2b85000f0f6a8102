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

Fields working_fields_127() {
    return {amount_field(col::gsum1), text_field(col::schem_str, 10), text_field(col::maska, 20)};
}

ReportColumn settlement_control_column() {
    return amount_column(col::gsum1, u"Контроль по ф.0503125")
        .read_only()
        .role(ReportColumn::Role::none)
        .not_exchanged();
}

}  // namespace zelmina
