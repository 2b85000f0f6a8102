// 0503776, the debts for damage and theft of money and valuables: a fixed list of lines, with the total and its
// parts by kind of activity. It is typed in; the consolidating organisation adds up the others' forms of the
// report month, of every kind of support.

#include "app/row_terms.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using col::c;

constexpr AmountColumn whole = c[3], of_target_funds = c[4], of_own_income = c[5];
const Columns debts{whole, of_target_funds, of_own_income};

// A line without a sign takes the sum of its parts, whether or not it is a total; ">=" keeps what is greater.
Takes by_sign(ConstRow line) {
    return line[col::znak].trimmed() == u">=" ? Takes::larger : Takes::sum;
}

class b_776 : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override { set_rows(blank_lines(*this)); }
};

const ReportClass<b_776> registered("b_776");

FormDescription b_776::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 330),
                key_column(col::str_num, u"2.Код строки", 50),
                amount_column(whole, u"3.Всего").role(ReportColumn::Role::key),
                amount_column(of_target_funds, u"4.По деятельности с целевыми средствами"),
                amount_column(of_own_income, u"5.По приносяще доход деятельности"),
            },
        .members = {.consolidator = Consolidator::either, .report_month_only = true, .sum_by = {col::str_num}},
        .prints = {{.templ_name = "f_776",
                    .title = "СВЕДЕНИЯ О ЗАДОЛЖЕННОСТИ ПО УЩЕРБУ, ХИЩЕНИЯМ ДЕНЕЖНЫХ СРЕДСТВ И МАТЕРИАЛЬНЫХ ЦЕННОСТЕЙ",
                    .okud = "0503776",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {{.columns = {print_name(col::k_name, u"Наименование показателя"),
                                            print_code(col::str_num, u"Код строки"), print_amount(whole, u"Всего"),
                                            print_amount(of_target_funds,
                                                         u"в том числе по деятельности|с целевыми средствами"),
                                            print_amount(of_own_income,
                                                         u"в том числе по деятельности|приносящей доход")}}}}},
    };
}

Table b_776::itog_click(Table rows, const Totals&) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num, col::k_name});
    total_by_links(lines, {.passes = 3, .amounts = debts, .takes = by_sign});
    drop_empty_control_lines(lines);
    lines.fill(col::month_n, month());
    return lines;
}

}  // namespace
}  // namespace zelmina
