/*
 * Widens a scope from its own rows to those of the whole institution: the INNs are gathered first,
 * then the whole directory is walked, so the ids come back in directory order. A scope without
 * organisations gives an empty list.
 */
#include "control/references/institution_rows.h"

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

}  // namespace zelmina
