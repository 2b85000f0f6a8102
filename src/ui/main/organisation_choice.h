#pragma once

// Which organisations the main window lists, and which of them a consolidation or a control takes.

#include <set>

#include "app/context.h"
#include "app/organisations.h"

namespace zelmina {

// The kinds of support that organisations have, in the order of their digits; unknown kinds come last.
std::vector<SupportKind> kinds_in_use(const YearFolder& folder);

// The consolidating organisation and the user's own come first and "Прочие" last; for budgets the order is by INN.
std::vector<Organisation> listed_organisations(const Context& context);

struct OrganisationFilter {
    QString kind = {};  // empty: all
    QString text = {};
    bool by_consolidated_inn = false;

    bool passes(const Organisation& organisation) const;
};

struct OrganisationChoice {
    std::set<int> selected = {};  // none: all that take part in consolidation
    QString kind = {};            // empty: of any kind
    // Its forms are the sums of the others', so it is left out unless it alone has the report.
    bool with_consolidating = false;
};

std::vector<Organisation> select_orgs(const Context& context, const std::vector<Organisation>& listed,
                                      const OrganisationChoice& choice);

}  // namespace zelmina
