// 0503321, the consolidated report on the financial results of a budget's activity: the members' 0503121 by the
// levels of their budgets, less what the budgets of the territory owe each other.

#include <set>

#include "app/organisation_types.h"
#include "calc/by_level.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/consolidated/levels.h"
#include "reports/consolidated/results_exclusions.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace col321;

const ConsolidatedColumns& derived = results_columns();
const AmountColumn consolidated = c[6], excluded = c[7];
const LevelColumns& levels = derived.levels;

const Columns masked{consolidated, excluded, c[10], c[13], c[14], c[15], c56, c57, c58};

// The exclusions exceed what the districts and settlements have, or fall on a line of the results themselves.
constexpr ErrorDigit excluded_too_much{5}, excluded_from_result{7};
const std::set<int> result_lines{300, 301, 320, 330, 350, 360, 420, 480, 540};

class k_321 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_321> registered("k_321");

FormDescription k_321::describe() const {
    const auto amount = [](const AmountColumn& column, QStringView caption) {
        return amount_column(column, caption).read_only();
    };
    FormDescription form{
        .columns =
            {
                key_column(col::k_name, u"1. Наименование показателя", 400),
                key_column(col::chet, u"Код счёта", 80),
                key_column(col::str_num, u"2. Код строки", 50),
                key_column(col::str_kod, u"3. Код по КОСГУ", 50),
                amount_column(c[4], u"4. Конс. БС РФ").shown(false),
                amount_column(c[5], u"5. Суммы, подлежащие исключению").shown(false),
                amount(consolidated, u"6. Конс. БС РФ"),
                amount(excluded, u"7. Суммы, подлежащие исключению").red_if([](ConstRow row) {
                    return excluded_too_much(row) || excluded_from_result(row);
                }),
                amount_column(c[8], u"8. Бюджет субъекта").shown(false),
                amount_column(c[9], u"9. Бюджеты городов федерального значения").shown(false),
                amount_column(levels.city_districts, u"10. Бюджеты ГО"),
                amount_column(c[11], u"11. Бюджеты ГО с внутригород.делением").shown(false),
                amount_column(c[12], u"12. Бюджеты внутригород.районов").shown(false),
                amount_column(levels.municipal_districts, u"13. Бюджеты МР").red_if(excluded_too_much),
                amount_column(levels.urban_settlements, u"14. Бюджеты ГП").red_if(excluded_too_much),
                amount_column(levels.rural_settlements, u"15. Бюджеты СП").red_if(excluded_too_much),
                amount_column(c[16], u"16. Бюджет ТГФВ").shown(false),
                amount_column(c56, u"13. Корректировка МР Ф.125"),
                amount_column(c57, u"14. Корректировка ГП Ф.125"),
                amount_column(c58, u"15. Корректировка СП Ф.125"),
            },
        .vkl_maska = masked,
        .members = members_by_level(*this, Consolidator::budget_code, u"k_121", into_levels(c[4], levels),
                                    {col::str_num}, on_lines_of(scheme())),
        .prints = {{.templ_name = "f_321",
                    .title = "КОНСОЛИДИРОВАННЫЙ ОТЧЕТ О ФИНАНСОВЫХ РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ",
                    .sheets = {{.columns = printed_results()}}}},
    };
    // Made once from the members' forms, it is laid out by no organisation or month: it has no «Свод».
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

Calculation k_321::from_members() {
    Table rows = own_form(members_rows().select(Columns{col::org_id, col::month_n, col::str_num} + levels.names()));
    rows.append(own_form(results_exclusions(context(), organisation(), month(), scheme())));
    return Calculation::of(summed(rows));
}

Table k_321::itog_click(Table rows, const Totals& totals) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    total_by_links(lines, {.amounts = amount_columns(lines)});
    // Derived after the totals, so that a line that keeps the larger of its own and its parts' amounts stays whole.
    for (Row line : lines) derived.derive(line);
    drop_empty_control_lines(lines);

    for (Row line : lines) line[col::id] = 0;
    mark_rows(lines, excluded_too_much, [](ConstRow line) { return derived.excludes_too_much(line); });
    mark_rows(lines, excluded_from_result,
              [](ConstRow line) { return line[excluded] != 0 && result_lines.contains(line[col::str_num]); });
    // The accountant is taken to the first wrong line or to the control line, else to the top of the form.
    const auto wrong =
        lines.find([](ConstRow line) { return line[col::id] != 0 || line[col::str_num] == control_line_999; });
    if (totals.entry()) focus(wrong ? wrong->index() : 0);
    return lines;
}

}  // namespace
}  // namespace zelmina
