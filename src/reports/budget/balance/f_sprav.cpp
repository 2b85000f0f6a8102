// The reference on off-balance accounts that goes with each balance. The four share one scheme.

#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/balance/balance.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr AmountColumn opening = col::c[4], closing = col::c[5];
constexpr AmountColumn kont5{u"kont5"};      // as `kont4`, for column 5
constexpr FlagColumn flag{u"flag"};          // the line's amounts must be spread over its sub-lines
constexpr FlagColumn voc_kons{u"voc_kons"};  // a region's chief administrator sums the references too
constexpr TextColumn naimpok{u"naimpok"};    // "1": the user has named the line

const Columns amounts{opening, closing};

// What `imot` must contain for a line to be in the reference. That of a separating balance has all lines.
const std::map<QString, QString> marks_of_lines{{"g_120", "130"}, {"g_130", "130"}, {"g_140", "140"}};

constexpr ErrorDigit opening_not_spread{1}, opening_negative{2}, closing_negative{3}, opening_unusual{4},
    closing_unusual{5}, closing_not_spread{6};

RowTest differs(const AmountColumn& amount, const AmountColumn& sum) {
    return [=](ConstRow line) { return line[flag] && line[amount] != line[sum]; };
}

bool is_not_spread(ConstRow line) {
    return differs(opening, col::kont4)(line) || differs(closing, kont5)(line);
}

void check(Table& lines) {
    // Special equipment for research under contract (account 12), overpaid pensions and benefits (16) and the
    // guarantees of a state or a municipality (lines 111 and 112) are rare on a balance: an amount there is worth a
    // second look, but does not stop the saving. The accounts are known by their numbers (12, 16) as well as by the
    // form's line codes (120, 160) that the delivered schemes give them.
    const auto unusual = [](const AmountColumn& amount) {
        return
            [=](ConstRow line) { return one_of(line[col::str_num], 12, 16, 120, 160, 111, 112) && line[amount] != 0; };
    };
    // Accounts 17 and 18 hold receipts and payments less their refunds.
    const auto negative = [](const AmountColumn& amount) {
        return [=](ConstRow line) { return line[amount] < 0 && !occurs(line[col::chet].trimmed(), u"17*18"); };
    };
    mark_rows(lines, opening_unusual, unusual(opening));
    mark_rows(lines, closing_unusual, unusual(closing));
    mark_rows(lines, opening_negative, negative(opening));
    mark_rows(lines, closing_negative, negative(closing));
    mark_rows(lines, opening_not_spread, differs(opening, col::kont4));
    mark_rows(lines, closing_not_spread, differs(closing, kont5));
}

class f_sprav : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    ExportTables export_fns(Table rows) override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;

    Table laid_on_own_lines(const Table& rows) const;
};

const ReportClass<f_sprav> registered("f_sprav");

FormDescription f_sprav::describe() const {
    return {
        .columns =
            {
                key_column(col::chet, u"1.Номер забал. счета", 70).from_scheme(),
                key_column(col::bal_name, u"2.Наименование показателя", 480).from_scheme(),
                key_column(col::str_num, u"3.Код строки", 50).from_scheme(),
                amount_column(opening, u"4.На начало года")
                    .red_if(opening_not_spread)
                    .red_if(opening_negative)
                    .yellow_if(opening_unusual),
                amount_column(closing, u"5.На конец отчетного периода")
                    .red_if(closing_not_spread)
                    .red_if(closing_negative)
                    .yellow_if(closing_unusual),
            },
        .working_fields = {amount_field(col::kont4), amount_field(kont5), logical_field(flag)},
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = consolidator_of_balance(*this)},
        .saving = saved_when_spread(is_not_spread),
        .prints = {{.templ_name = "s_120",
                    .title = "СПРАВКА о наличии имущества и обязательств на забалансовых счетах",
                    .sheets = {{.columns = {print_code(col::chet, u"Номер забалансового счета", 24),
                                            print_name(col::bal_name, u"Наименование забалансового счета, показателя"),
                                            print_code(col::str_num, u"Код строки"),
                                            {opening},
                                            {closing}}}}}},
    };
}

Calculation f_sprav::from_members() {
    const bool is_of_region = context().budget_level() == BudgetLevel::region;
    if (is_of_region && !option(voc_kons) && description().members.consolidator == Consolidator::chief_administrator) {
        tell({"Расчет консолидированного отчета не предусмотрен"});
        return {.told = true};
    }
    return Calculation::of(laid_on_own_lines(balances_of_members(*this)));
}

void f_sprav::new_templ() {
    if (make_way_for(*this)) set_rows(opening_lines(*this, {.opening = {opening}, .closing = {closing}}));
}

// A line that has no name in the scheme keeps the one that it was given.
Table f_sprav::laid_on_own_lines(const Table& rows) const {
    const auto mark = marks_of_lines.find(form().param_str);
    const Table own = scheme().filter(
        [&](ConstRow line) { return mark == marks_of_lines.end() || line[scheme_col::imot].contains(mark->second); });

    Table lines = lay_on_scheme(rows, own, org_id());
    const Columns key{col::org_id, col::str_num};
    const Lookup named(rows.filter(std::not_fn(equals(col::bal_name, ""))), key);
    lines.update(equals(col::bal_name, ""), [&](Row line) {
        if (const auto row = named.find(line.key(key))) line[col::bal_name] = (*row)[col::bal_name];
    });
    return lines.sorted_by(key);
}

Table f_sprav::itog_click(Table rows, const Totals&) {
    Table lines = laid_on_own_lines(rows);
    total_within_masks(lines, amounts,
                       {.passes = 3,
                        .amounts = amounts,
                        .takes = by_sign_only,
                        .control_sums = {{opening, col::kont4}, {closing, kont5}},
                        .controlled = equals(flag, true)});
    check(lines);
    return lines;
}

ExportTables f_sprav::export_fns(Table rows) {
    Table named = with_scheme_names(*this, rows);
    named.erase_if([](ConstRow row) { return is_blank(row[kr_name]) && is_blank(row[kr1_name]); });
    const Lookup unnamed(scheme().filter(equals(col::bal_name, "")), {col::str_num});
    named.add_column(text_field(naimpok, 1));
    for (Row row : named) row[naimpok] = unnamed.contains({row[col::str_num]}) ? "1" : "";
    return tax_tables(*this, named);
}

}  // namespace

SavePolicy saved_when_spread(RowTest is_not_spread) {
    return {.kont_save = std::move(is_not_spread),
            .refusal = {"Выделенные суммы должны быть расписаны по строкам", "Запись не может быть осуществлена"},
            .soer = "(Расписать суммы по забалансу)",
            .checks_totals = true,
            .saves_in_batch = true};
}

Table with_marked_sub_lines(Table reference) {
    reference.update([](ConstRow row) { return row[col::str_num] % 10 != 0; },
                     [](Row row) { row[col::bal_name] = "- " + QString(row[col::bal_name]); });
    return reference;
}

}  // namespace zelmina
