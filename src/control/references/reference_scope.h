#pragma once

// What the reference checks between pairs of saved forms share: for whom they run, and what decides which of them
// the user is offered.

#include "app/organisations.h"
#include "storage/selection.h"
#include "table/table.h"

namespace zelmina {

class Context;
enum class OrganisationType;

// What the main window has chosen when the page of the checks is laid out.
struct ReferenceSituation {
    QString kind;  // the caption of the chosen kind tab: a `plat_mark`, or "все"
    OrganisationType type{};
    int budget_kind = 0;              // `vidbud_bas`
    QString chosen_inn;               // of the organisation chosen in the main window; empty while none is
    QString own_inn;                  // the user's own
    QString budget_code;              // of the budget itself
    bool consolidated_node = false;   // the chosen node of the tree is a consolidated report
    bool has_turnovers = false;       // a turnover file of the chosen organisation, or of the user's own INN
    int shown_month = 0;              // the month shown in the main window; some checks read that one
    bool reference_from_124 = false;  // the financial body's own 0503387 is calculated from its 0503124

    bool of_budget_kind() const { return kind == u"БД"; }
    bool budget_itself() const { return !chosen_inn.isEmpty() && chosen_inn == budget_code; }
    // A financial body, or an organisation that keeps the budget's own books.
    bool at_budget_level() const;
    // A type above the institutions, or a financial body of the first kind of budget.
    bool above_institutions() const;
};

ReferenceSituation situation_of(const Context& context, QString kind, const Organisation* chosen,
                                bool consolidated_node);

// The organisations a check runs for, resolved once before it runs, and the month of the forms it reads.
class ReferenceScope {
public:
    ReferenceScope(std::vector<Organisation> organisations, int month);

    const std::vector<Organisation>& organisations() const { return organisations_; }
    std::vector<int> ids() const;
    int month() const { return month_; }
    // One organisation: there is nothing to break its result down by.
    bool alone() const { return organisations_.size() == 1; }
    // Its name while it is alone; empty otherwise.
    QString alone_name() const;
    bool covers(int org_id) const;
    // The same organisations in another month.
    ReferenceScope in_month(int month) const { return {organisations_, month}; }
    QString name_of(int org_id) const;
    // The rows of these organisations in this month.
    Selection rows(Columns columns = {}) const;

private:
    std::vector<Organisation> organisations_;
    int month_;
};

// What a check runs with: the situation and the organisations, both taken once as the run starts.
struct ReferenceRun {
    const Context& context;
    ReferenceSituation situation;
    ReferenceScope scope;
};

// A closing certificate of these organisations as each has it: from the accounting program (`imported`) for an
// organisation that has a row there that `counts`, else as it is read in groups (`grouped`).
Table closing_rows(const Context& context, const Selection& rows, QStringView imported, QStringView grouped,
                   const RowTest& counts);

// Two sides of a comparison that differ by a kopeck are a difference: the checks use no tolerance.
inline const QString reference_amount_mask = u"99 999 999 999 999.99"_s;

}  // namespace zelmina
