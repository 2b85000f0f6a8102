// 0503121, the report on the financial results of activity.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f121/exclusions.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// Reports a fixed set of lines with two entered amounts and their sum. The amounts come from the
// members' rows together with the exclusions, or from postings through `zapot`. `itog_click` then
// lays rows on the scheme, totals the entered columns and the exclusions each in its own way,
// derives the sum column and marks lines whose exclusions exceed what they held. `printed` ties
// these parts together: masks, printing checks, the old layout and the exchange map all go by its
// three columns in their order.
constexpr AmountColumn budget = col::c[4], temporary = col::c[5], both = col::c[6];

const Columns printed{budget, temporary, both};

// `describe` colours by this digit and `itog_click` sets it, so the red cells and the line that
// gets the focus come from the same test.
constexpr ErrorDigit excluded_too_much{1};

class f_121 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    Table import_old_layout(Table rows) const override;
    KristaMap krista_map() const override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { set_rows(blank_lines(*this)); }
};

const ReportClass<f_121> registered("f_121");

// `b_125` is shown beside the amounts but stays outside `printed`, the print sheet and the
// exchange. The saving test does count it, so a line whose only amount is an exclusion still holds
// one.
FormDescription f_121::describe() const {
    return {
        .columns =
            {
                // The name takes what the figures leave. At 1366 pixels a line shows whole with its eight columns
                // when the accounts have room for two of a list.
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::chet, u"Код счета", 70).codes_in_view_of(2),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(col::str_kod, u"3.Код по КОСГУ", 50),
                amount_column(budget, u"4.Бюджетная деятельность").red_if(excluded_too_much),
                amount_column(temporary, u"5.Средства во временном распоряжении"),
                amount_column(both, u"6.Итого ").read_only(),
                amount_column(b_125, u"4.Исключено БД ф.0503125")
                    .read_only()
                    .not_exchanged()
                    .role(ReportColumn::Role::linear)
                    .red_if(excluded_too_much),
            },
        .vkl_maska = printed,
        .members = {.consolidator = organisation().plat_mark == SupportKinds(folder()).b_plat_mark()
                                        ? std::optional(Consolidator::either)
                                        : std::nullopt,
                    .sum_by = {col::str_num}},
        .saving = {.del_save = holds_amounts({budget, temporary, both, b_125})},
        .prints = {{.templ_name = "f_121",
                    .title = "ОТЧЕТ О ФИНАНСОВЫХ РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ",
                    .sheets = {{.columns = {{col::k_name},
                                            print_code(col::str_num, u"Код строки"),
                                            {col::str_kod},
                                            {budget},
                                            {temporary},
                                            {both}}}}}},
    };
}

// What a member has excluded is in its column 4 already.
Calculation f_121::from_members() {
    // Left in, the members' `b_125` would be added again by the loop below: a member's 80 that
    // already includes -20 would turn into 60.
    Table lines = own_form(members_rows().without({b_125}));
    // Exclusions come as rows of their own with no column 4. The loop gives them one, so members'
    // 100 and an exclusion of -30 add up to 70 on the line, with -30 still visible in `b_125`.
    lines.append(own_form(exclusions_from_121(*this)));
    for (Row line : lines) line[budget] += line[b_125];
    return Calculation::of(summed(lines));
}

Table f_121::itog_click(Table rows, const Totals& totals) {
    Table lines = lay_on_scheme(rows, scheme(), org_id()).sorted_by({col::org_id, col::str_num});
    // A line closed for both entered columns is closed for their sum as well. This has to precede
    // the totals, which read the mask.
    for (Row line : lines) {
        if (line[col::maska].startsWith(u"xx")) line[col::maska] = "xxx";
    }
    // `both` is not totalled here: it is derived below from the finished columns, so that it
    // equals their sum on total lines too.
    total_within_masks(lines, printed, {.amounts = {budget, temporary}});
    // The exclusions are totalled by the links alone, without masks, and only lines that `by_znak`
    // takes as larger contribute.
    total_by_links(lines, {.amounts = {b_125}, .takes = [](ConstRow line) {
                               return by_znak(line) == Takes::larger ? Takes::larger : Takes::nothing;
                           }});
    for (Row line : lines) line[both] = line[budget] + line[temporary];

    // Needs the finished totals. Members' 30 with an exclusion of -50 give -20 and are marked; a
    // negative amount on a line without exclusions is not.
    mark_rows(lines, excluded_too_much, [](ConstRow line) { return line[b_125] != 0 && line[budget] < 0; });
    const auto wrong = lines.find(
        [](ConstRow line) { return excluded_too_much(line) || (is_control_line(line) && has_amounts(line, printed)); });
    if (wrong && totals.entry()) focus(wrong->index());
    return lines;
}

// Names are paired with `printed` by position, so the two lists must keep the same order.
Table f_121::import_old_layout(Table rows) const {
    return with_copied_amounts(std::move(rows), {ColumnName(u"bud"), ColumnName(u"vrem"), ColumnName(u"total")},
                               printed);
}

KristaMap f_121::krista_map() const {
    KristaMap map{.columns = {{col::str_num, col::str_num},
                              {col::str_kod, col::str_kod, KristaColumn::Conversion::leading_zeros, 3}}};
    for (const ColumnName& amount : printed) map.columns.push_back({amount, amount});
    return map;
}

}  // namespace
}  // namespace zelmina
