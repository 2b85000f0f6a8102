#include "reports/engine/exchange_hooks.h"

#include "calc/budget_codes.h"

namespace zelmina {

Table refilled(const Table& exported, const Table& rows) {
    Table result = exported.structure();
    for (ConstRow row : rows) (exported.empty() ? result.append() : result.append(exported.front())).assign(row);
    return result;
}

QString KeysystemsFlags::administrator(const QString& kppp) const {
    return vvv_adm ? common_administrator(*vvv_adm, vvv_adm1 == true, kppp) : QString();
}

}  // namespace zelmina
