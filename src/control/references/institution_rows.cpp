#include "control/references/institution_rows.h"

#include <algorithm>
#include <map>

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "app/organisations.h"
#include "calc/columns.h"
#include "control/references/reference_scope.h"

namespace zelmina {

std::vector<int> rows_of_institutions(const Context& context, const ReferenceScope& scope, bool with_budget_kind) {
    QSet<QString> inns;
    for (const Organisation& one : scope.organisations()) inns.insert(one.inn.trimmed());
    const QString budget = SupportKinds(context.folder()).b_plat_mark();
    std::vector<int> ids;
    for (const Organisation& one : Organisations(context.folder()).all()) {
        if (inns.contains(one.inn.trimmed()) && (with_budget_kind || one.plat_mark.trimmed() != budget))
            ids.push_back(one.id);
    }
    return ids;
}

std::vector<int> once_per_institution(const Context& context, std::initializer_list<QStringView> tables,
                                      const std::vector<int>& ids, int month) {
    QSet<int> holding;
    for (const QStringView table : tables) {
        for (ConstRow row :
             read_if_present(context.folder(), table, {.columns = {col::org_id}, .organisations = ids, .month = month}))
            holding.insert(row[col::org_id]);
    }
    const QString assignment = SupportKinds(context.folder()).plat_mark(Funding::state_assignment);
    std::map<QString, const Organisation*> chosen;  // by INN
    const Organisations directory(context.folder());
    for (const Organisation& one : directory.all()) {
        if (!holding.contains(one.id) || std::ranges::find(ids, one.id) == ids.end()) continue;
        const Organisation*& taken = chosen[one.inn.trimmed()];
        if (!taken || (one.plat_mark.trimmed() == assignment && taken->plat_mark.trimmed() != assignment)) taken = &one;
    }
    std::vector<int> once;
    for (const auto& [inn, one] : chosen) once.push_back(one->id);
    return once;
}

}  // namespace zelmina
