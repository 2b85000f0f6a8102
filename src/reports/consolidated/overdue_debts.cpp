// 0503369 part 2, the overdue receivables or payables of the consolidated budget: the members' overdue debts of the
// side, by synthetic account, code, dates and debtor, shown as each member's own are but under one total, and saved
// only with both dates. Only the budget's consolidating organisation has it, and "Создать отчет" calculates it.

#include "app/row_terms.h"
#include "reports/budget/f169/overdue.h"
#include "reports/budget/f169/part2.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using namespace debt_col;
using namespace overdue;

class k_3692 : public f169::f_1692 {
public:
    using f_1692::f_1692;

    Printout print_proc(const Table& shown) const override {
        Printout printout = f_1692::print_proc(shown.filter([](ConstRow row) { return !row[col::calc_mark]; }));
        printout.templ_name = "f_3692";
        return printout;
    }

private:
    Variant variant() const override {
        return {.totals_each_account = false,
                .tells_starred_dates = true,
                .checks_debtors = false,
                .prints_whole_codes = true};
    }

    FormDescription describe() const override {
        FormDescription form = f_1692::describe();
        // A debt with an amount wants its debtor: an entrepreneur's INN of twelve characters is one too.
        for (ReportColumn& column : form.columns) {
            if (column.field != party_inn) continue;
            column.colours.clear();
            column = std::move(column).red_if(
                [](ConstRow row) { return is_detail(row) && !row[amount].is_zero() && is_blank(row[party_inn]); });
        }
        // A debt is saved with both of its dates and on its own side; one with neither amount nor full details goes.
        form.saving.kont_save = [side = side_of(*this)](ConstRow row) {
            return is_detail(row) && !row[amount].is_zero() &&
                   (ErrorDigit{3}(row) || is_blank(row[arose]) || is_blank(row[due]) || row[dk] != side ||
                    ErrorDigit{4}(row));
        };
        form.saving.del_save_kont = [side = side_of(*this)](ConstRow row) {
            return row[dk] != side || row[rasdeln] != 2 ||
                   (row[amount].is_zero() &&
                    (is_blank(row[col::kod]) || is_blank(row[kodbk]) || is_blank(row[arose]) || is_blank(row[due])));
        };
        // Made once by the body of the budget from its members' part 2, it is laid out by no organisation: no «Свод».
        form.columns = without_consolidation(std::move(form.columns));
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
    // A budget that is its own chief administrator keeps its debts without codes.
    Calculation from_members() override {
        Calculation summed = summed_members();
        if (organisation().inn.trimmed() == context().kppp()) {
            summed.rows.fill(rasdell, 0);
            summed.rows.fill(kodbk, QString());
        }
        return summed;
    }
    // Nobody else sums the members' debts, and it has no postings of its own.
    Calculation from_postings() override { return {}; }
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_3692> registered("k_3692");

}  // namespace
}  // namespace zelmina
