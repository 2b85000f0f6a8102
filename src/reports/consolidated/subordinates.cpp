// 0503361, the number of subordinate budget recipients of the consolidated budget: the members' 0503161 of the
// budget's kind of support, line by line, totalled and with reasons typed or picked as the members' are.

#include "app/organisations.h"
#include "reports/budget/f161/f161.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

constexpr TextColumn reasons{u"c5"};

class k_361 : public f_161 {
public:
    using f_161::f_161;

private:
    FormDescription describe() const override {
        FormDescription form = f_161::describe();
        form.columns = without_consolidation(std::move(form.columns));
        const bool of_budget_kind = organisation().plat_mark == SupportKinds(folder()).b_plat_mark();
        form.members.consolidator = of_budget_kind ? std::optional(Consolidator::budget) : std::nullopt;
        form.members.tables = {"g_161"};
        // Before its members report, the body of the budget has the lines to type into all the same.
        form.totals_when_empty = true;
        PrintTemplate& print = form.prints.front();
        print.templ_name = "f_361";
        print.title = "СВЕДЕНИЯ О КОЛИЧЕСТВЕ ПОДВЕДОМСТВЕННЫХ ПОЛУЧАТЕЛЕЙ БЮДЖЕТНЫХ СРЕДСТВ";
        print.okud = "0503361";
        return form;
    }
    // The members' lines, their totals too, which the totals make anew; their reasons are theirs.
    Calculation from_members() override {
        Table lines = summed(members_rows());
        lines.fill(reasons, QString());
        return Calculation::of(lines);
    }
    // Any other organisation has its lines laid out, with what it has typed.
    Calculation from_postings() override { return Calculation::of(rows().empty() ? blank_lines(*this) : rows()); }
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_361> registered("k_361");

}  // namespace
}  // namespace zelmina
