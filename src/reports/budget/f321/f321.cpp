// 0503321, the consolidated report on the financial results of a budget's activity: the members' 0503121 by the
// levels of their budgets, less what the budgets of the territory owe each other.

#include <set>

#include "app/organisation_types.h"
#include "calc/by_level.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f321/exclusions_321.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using namespace col321;

// The consolidated budget and its exclusions, then the levels: ГО, МР, ГП, СП.
const AmountColumn consolidated = c[6], excluded = c[7];
const AmountColumn city_districts = c[10], municipal_districts = c[13], urban_settlements = c[14],
                   rural_settlements = c[15];

// Includes the corrections c56 to c58, but not c[4] and c[5], which only repeat the consolidated
// amount and the exclusions.
const Columns masked{
    consolidated, excluded, city_districts, municipal_districts, urban_settlements, rural_settlements, c56, c57, c58};

// The exclusions exceed what the districts and settlements have, or fall on a line of the results themselves.
constexpr ErrorDigit excluded_too_much{5}, excluded_from_result{7};
// Printed line numbers on which any nonzero exclusion is an error, whatever its size.
const std::set<int> result_lines{300, 301, 320, 330, 350, 360, 420, 480, 540};

// Corrections carry their own sign: with 100, 50, 0 and 20 in the levels and -10 in c56, the
// consolidated amount is 160 and the exclusion 10. The last two assignments copy finished values,
// so they must stay last; the print takes its consolidated columns from these copies.
void derive(Row line) {
    line[consolidated] = line[city_districts] + line[municipal_districts] + line[urban_settlements] +
                         line[rural_settlements] + line[c56] + line[c57] + line[c58];
    line[excluded] = -(line[c56] + line[c57] + line[c58]);
    line[c[4]] = line[consolidated];
    line[c[5]] = line[excluded];
}

// Members' results and the exclusions meet as rows of one form in from_members; itog_click then
// lays them on the scheme, totals them, derives the consolidated columns and checks the outcome.
class k_321 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;
    // A new report is calculated at once instead of starting from blank lines.
    void new_templ() override { take(calculateform()); }
};

const ReportClass<k_321> registered("k_321");

FormDescription k_321::describe() const {
    // The scheme's line numbers, used to keep other lines of the members' reports out. The filter
    // holds its own copy of the set, because it outlives this method.
    std::set<int> lines;
    for (ConstRow line : scheme()) lines.insert(line[col::str_num]);
    // For columns that derive() fills: anything typed there would be overwritten.
    const auto amount = [](const AmountColumn& column, QStringView caption) {
        return amount_column(column, caption).read_only();
    };
    return {
        .columns =
            {
                key_column(col::k_name, u"1. Наименование показателя", 400),
                key_column(col::chet, u"Код счёта", 80),
                key_column(col::str_num, u"2. Код строки", 50),
                key_column(col::str_kod, u"3. Код по КОСГУ", 50),
                hidden_column(c[4]),
                hidden_column(c[5]),
                amount(consolidated, u"6. Конс. БС РФ"),
                amount(excluded, u"7. Суммы, подлежащие исключению").red_if([](ConstRow row) {
                    // The exclusion cell shows both errors, while the level columns react only to
                    // the excess, which is measured against them.
                    return excluded_too_much(row) || excluded_from_result(row);
                }),
                hidden_column(c[8]),
                hidden_column(c[9]),
                amount_column(city_districts, u"10. Бюджеты ГО"),
                hidden_column(c[11]),
                hidden_column(c[12]),
                amount_column(municipal_districts, u"13. Бюджеты МР").red_if(excluded_too_much),
                amount_column(urban_settlements, u"14. Бюджеты ГП").red_if(excluded_too_much),
                amount_column(rural_settlements, u"15. Бюджеты СП").red_if(excluded_too_much),
                hidden_column(c[16]),
                amount_column(c56, u"13. Корректировка МР Ф.125"),
                amount_column(c57, u"14. Корректировка ГП Ф.125"),
                amount_column(c58, u"15. Корректировка СП Ф.125"),
            },
        .vkl_maska = masked,
        // Each member's results go to the column of its budget's level. The budget's own report counts for a
        // financial body, whose report it is; a body of budgets sums the others'.
        .members = {.consolidator = Consolidator::budget_code,
                    .rule = {.left_out = MemberRule::LeftOut::nobody,
                             .with_level = true,
                             .head_too = context().OrgType() == OrganisationType::financial_body},
                    .tables = {u"k_121"_s},
                    .rows = [lines](ConstRow row) { return lines.contains(row[col::str_num]); },
                    .sum_by = {col::str_num},
                    .by_level = {{c[4], BudgetLevel::city_district, city_districts},
                                 {c[4], BudgetLevel::municipal_district, municipal_districts},
                                 {c[4], BudgetLevel::urban_settlement, urban_settlements},
                                 {c[4], BudgetLevel::rural_settlement, rural_settlements}}},
        .prints = {{.templ_name = "f_321",
                    .title = "КОНСОЛИДИРОВАННЫЙ ОТЧЕТ О ФИНАНСОВЫХ РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ",
                    .sheets = {{.columns =
                                    {print_name(col::k_name, u"Наименование показателя"),
                                     print_code(col::str_num, u"Код строки"), print_code(col::str_kod, u"Код по КОСГУ"),
                                     numbered(print_amount(c[4], u"Консолидированный бюджет"), 4),
                                     numbered(print_amount(c[5], u"Суммы, подлежащие исключению"), 5),
                                     numbered(print_amount(city_districts, u"Бюджеты городских округов"), 10),
                                     numbered(print_amount(municipal_districts, u"Бюджеты муниципальных районов"), 13),
                                     numbered(print_amount(urban_settlements, u"Бюджеты городских поселений"), 14),
                                     numbered(print_amount(rural_settlements, u"Бюджеты сельских поселений"), 15)}}}}},
    };
}

Calculation k_321::from_members() {
    // Only the keys and the four level columns are taken over; the consolidated ones are left to
    // derive().
    Table rows = own_form(members_rows().select({col::org_id, col::month_n, col::str_num, city_districts,
                                                 municipal_districts, urban_settlements, rural_settlements}));
    // The exclusions join as further rows, and summed() then brings them together with the
    // members' amounts. Appended after the summing, they would stand as separate rows.
    rows.append(own_form(exclusions_321(context(), organisation(), month(), scheme())));
    return Calculation::of(summed(rows));
}

Table k_321::itog_click(Table rows, const Totals& totals) {
    // Rows are first placed on the scheme's lines, as the links between lines and the check of
    // line numbers rely on them.
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    total_by_links(lines, {.amounts = amount_columns(lines)});
    // Derived after the totals, so that a line that keeps the larger of its own and its parts' amounts stays whole.
    for (Row line : lines) derive(line);
    // Lines are dropped before the search below, so the index given to focus() belongs to the
    // table that is returned.
    drop_empty_control_lines(lines);

    // Digits from an earlier run are wiped first; otherwise a corrected line would remain marked.
    for (Row line : lines) line[col::id] = 0;
    // City districts are not counted. Levels are added by absolute value: with -20, 5 and 0, an
    // exclusion of 30 exceeds 25 and is marked, while 25 itself passes.
    mark_rows(lines, excluded_too_much, [](ConstRow line) {
        return line[excluded] != 0 && abs(line[excluded]) > abs(line[municipal_districts]) +
                                                                abs(line[urban_settlements]) +
                                                                abs(line[rural_settlements]);
    });
    mark_rows(lines, excluded_from_result,
              [](ConstRow line) { return line[excluded] != 0 && result_lines.contains(line[col::str_num]); });
    // A control line that is still there after the dropping counts as an error as well, even
    // without a digit.
    const auto wrong =
        lines.find([](ConstRow line) { return line[col::id] != 0 || line[col::str_num] == control_line_999; });
    // As elsewhere, the cursor is moved only on entry.
    if (wrong && totals.entry()) focus(wrong->index());
    return lines;
}

}  // namespace
}  // namespace zelmina
