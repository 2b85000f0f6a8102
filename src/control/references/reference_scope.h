#pragma once

// What the reference checks between pairs of saved forms share: for whom they run, and what decides which of them
// the user is offered.

#include "app/organisations.h"
#include "storage/selection.h"
#include "table/table.h"

namespace zelmina {

class Context;
class YearFolder;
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
    int shown_month = 0;              // the month that the main window shows; 0: the report month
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
    // While several organisations run, those whose INN has rows of this month in each of these tables. A budget
    // among its administrators makes 0503117 and no 0503127, a chief administrator keeps its certificate apart
    // from the budget's: set against a form that it never makes, its other form would show whole as a difference.
    // One organisation stays as it is, so that a form that it has not saved is still found.
    ReferenceScope making_each_of(const YearFolder& folder, std::initializer_list<QStringView> tables) const;

private:
    std::vector<Organisation> organisations_;
    int month_;
};

// What a check runs with: the situation and the organisations, both taken once as the run starts.
struct ReferenceRun {
    const Context& context;
    ReferenceSituation situation;
    ReferenceScope scope;

    // The same organisations in the month that the main window shows, which some checks read.
    ReferenceScope in_shown_month() const {
        return {scope.organisations(), situation.shown_month ? situation.shown_month : scope.month()};
    }
};

// A closing certificate of these organisations as each has it: from the accounting program (`imported`) for an
// organisation that has a row there that `counts`, else as it is read in groups (`grouped`).
Table closing_rows(const Context& context, const Selection& rows, QStringView imported, QStringView grouped,
                   const RowTest& counts);

// отклонение: the difference of two sides of a comparison, and of each of several pairs.
namespace reference_col {
inline constexpr AmountColumn otkl{u"otkl"};
inline constexpr AmountColumn otkl1{u"otkl1"}, otkl2{u"otkl2"}, otkl3{u"otkl3"}, otkl4{u"otkl4"}, otkl5{u"otkl5"};
}  // namespace reference_col

// Last year's folder, for the checks that read it. Throws `not_set` under `title` when the settings name none, and
// says so when the folder they name is not there.
const YearFolder& last_years_folder(const Context& context, const QString& not_set, const QString& title);

// A budget code of 0503169 as two forms or two years are compared by: its administrator, or "000", the significant
// characters of its section, and zeros. Codes of another section stay as they are.
QString debt_code_as_compared(const QString& code, int section, bool keeps_administrator, int significant);

// Two sides of a comparison that differ by a kopeck are a difference: the checks use no tolerance.
inline const QString reference_amount_mask = u"99 999 999 999 999.99"_s;

}  // namespace zelmina
