// 0503369 part 2, the overdue receivables or payables of the consolidated budget: the members' overdue debts of the
// side, by synthetic account, code, dates and debtor, shown and checked as each member's own are. Only the budget's
// consolidating organisation has it, and "Создать отчет" calculates it.

#include "reports/budget/f169/part2.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

class k_3692 : public f169::f_1692 {
public:
    using f_1692::f_1692;

    Printout print_proc(const Table& shown) const override {
        Printout printout = f_1692::print_proc(shown.filter([](ConstRow row) { return !row[col::calc_mark]; }));
        printout.templ_name = "f_3692";
        return printout;
    }

private:
    FormDescription describe() const override {
        FormDescription form = f_1692::describe();
        form.members.consolidator = Consolidator::budget;
        form.members.tables = {"g2_169"};
        // The print names each account, as the member's does when its scheme asks.
        PrintTemplate print = form.prints.back();
        print.templ_name = "f_3692";
        print.title = "СВЕДЕНИЯ о просроченной задолженности консолидированного бюджета";
        print.okud = "0503369";
        form.prints = {print};
        return form;
    }
    // Nobody else sums the members' debts, and it has no postings of its own.
    Calculation from_postings() override { return {}; }
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_3692> registered("k_3692");

}  // namespace
}  // namespace zelmina
