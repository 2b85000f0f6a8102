// 0503168, the movement of non-financial assets: for each group of asset accounts the balance at the start of the
// year, what came and what went, and the balance at the end. The consolidating organisation adds up the others' forms
// of its kind of support less what they received from and handed over to each other (0503125); any other
// organisation calculates it from its postings. A new form opens with last December's closing balances.

#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/settlements.h"
#include "calc/totals/link_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f168/asset_movement.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/opening_balances.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using namespace asset_movement;

constexpr IntColumn disagrees{u"kont"};
constexpr IntColumn prasd{u"prasd"};  // подраздел
constexpr TextColumn str_voc{u"str_voc"};
constexpr FlagColumn voc_kons{u"voc_kons"};  // "Включить 3 раздел для конс. отчета"

// From this line on a balance is the start plus what came less what went, whatever the mask.
constexpr int own_end_rule = 490;

constexpr ErrorDigit parts_exceed_receipts{1}, disposals_exceed{2}, negative_receipts{4}, negative_found{7};
constexpr ErrorDigit excluded_from_negative_receipts{8}, excluded_from_negative_disposals{9};

// The balance at the end as the line's columns make it, or nothing where the line keeps its own.
std::optional<Decimal> end_balance(ConstRow line, const Decimal& start, const Decimal& in, const Decimal& out) {
    const auto rule = end_rule(line, line[col::str_num] >= own_end_rule);
    return rule ? std::optional(closing_balance(*rule, start, in, out)) : std::nullopt;
}

std::vector<PrintColumn> printed() {
    return printed_columns(str_voc);
}

ReportColumn movement_column(const AmountColumn& field, QStringView caption) {
    return amount_column(field, caption);
}

class f_168 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override {
        return {{"the budget's own kind of support", {}, [this](Table rows, KeysystemsExport&) {
                     const QString own = SupportKinds(folder()).b_plat_mark();
                     return rows.filter([&](ConstRow row) { return row[col::plat_mark].trimmed() == own; });
                 }}};
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

    bool shows_off_balance() const;
    Table exclusions() const;
};

const ReportClass<f_168> registered("f_168");

FormDescription f_168::describe() const {
    const auto red_where = [](std::initializer_list<ErrorDigit> digits) {
        return [digits = std::vector(digits)](ConstRow row) {
            return std::ranges::any_of(digits, [&](const ErrorDigit& digit) { return digit(row); });
        };
    };
    const auto control = [](const AmountColumn& own, const AmountColumn& parts) {
        return [=](ConstRow row) { return (row[spread] && row[own] != row[parts]) || row[own] < 0; };
    };
    return {
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование", 254),
                key_column(col::chet, u"2.Код счета", 60),
                key_column(str_voc, u"3.Код строки", 30),
                movement_column(at_start, u"4.Наличие на начало года").red_if(control(at_start, parts_at_start)),
                movement_column(came, u"5.Поступление (увеличение) всего")
                    .red_if(excluded_from_negative_receipts)
                    .yellow_if(red_where({parts_exceed_receipts, negative_receipts})),
                movement_column(came_free, u"6.получено безвозмездно").yellow_if(parts_exceed_receipts),
                movement_column(found, u"7.оприходовано неучтеных (восстановлено в учете)")
                    .yellow_if(red_where({parts_exceed_receipts, negative_found})),
                movement_column(went, u"8.Выбытие (уменьшение) всего").red_if([](ConstRow row) {
                    return (row[spread] && row[went] != row[parts_went]) || disposals_exceed(row) ||
                           excluded_from_negative_disposals(row);
                }),
                movement_column(went_free, u"9.передано безвозмездно").red_if(disposals_exceed),
                movement_column(lost, u"10.в результате недостач, хищений").red_if(disposals_exceed),
                movement_column(at_end, u"11.Наличие на конец года").read_only().red_if(control(at_end, parts_at_end)),
                amount_column(excluded_came, u"5.Исключено гр.5 из ф.0503125")
                    .read_only()
                    .not_exchanged()
                    .role(ReportColumn::Role::linear)
                    .red_if(excluded_from_negative_receipts),
                amount_column(excluded_went, u"6.Исключено гр.8 из ф.0503125")
                    .read_only()
                    .not_exchanged()
                    .role(ReportColumn::Role::linear)
                    .red_if(excluded_from_negative_disposals),
                plain_column(parts_came, {}, 50),
                hidden_column(parts_at_start).not_exchanged(),
                hidden_column(parts_went).not_exchanged(),
                hidden_column(parts_at_end).not_exchanged(),
                hidden_column(disagrees).not_exchanged(),
                hidden_column(spread).not_exchanged(),
            },
        .working_fields = {amount_field(parts_at_start), amount_field(parts_came), amount_field(parts_went),
                           amount_field(parts_at_end), integer_field(disagrees)},
        .uni_key = {col::rasdel, prasd, col::str_num},
        .candkey = {col::org_id, col::rasdel, prasd, col::str_num},
        .vkl_maska = movement,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::either,
                    .rule = {.same_kind = true},
                    .sum_by = {col::rasdel, prasd, col::str_num},
                    .summed = movement},
        .saving = {.kont_save = unspread,
                   .refusal = {"Выделенные суммы должны быть расписаны по строкам",
                               "Запись не может быть осуществлена"},
                   .soer = "(Расписать суммы по забалансу)",
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints =
            {{.templ_name = "f_268",
              .title = "СВЕДЕНИЯ О ДВИЖЕНИИ НЕФИНАНСОВЫХ АКТИВОВ",
              .okud = "0503168",
              .sheets = {{.heading =
                              "1. Движение нефинансовых активов (имущество, закрепленное в оперативное управление)",
                          .columns = printed()},
                         {.heading = "2. Движение нефинансовых активов (имущество казны)", .columns = printed()},
                         {.heading = "<TEXT61>", .columns = printed()}}}},
    };
}

// A chief administrator of a region's budget leaves the off-balance section out of the sum, unless the scheme
// says otherwise.
bool f_168::shows_off_balance() const {
    const bool regional_chief = context().OrgType() >= OrganisationType::administrator &&
                                context().OrgType() <= OrganisationType::chief_administrator &&
                                organisation().inn.trimmed() == context().kppp() &&
                                context().budget_level() == BudgetLevel::region;
    return !regional_chief || option(voc_kons);
}

Table f_168::itog_click(Table rows, const Totals&) {
    Table lines = movement_lines(rows, scheme(), org_id(), shows_off_balance());

    // A closed column of receipts has its amount among the disposals.
    for (Row line : lines) {
        if (receipts_closed(line)) {
            line[went] += line[came];
            line[came] = 0;
        }
        int position = 3;
        for (const AmountColumn& column : {came_free, found, went, went_free, lost}) {
            if (!is_open(line, position++)) line[column] = 0;
        }
    }
    total_by_links(
        lines,
        {.passes = 3,
         .amounts = movement,
         .takes = [](ConstRow line) { return by_sign(line); },
         .control_sums = {{at_start, parts_at_start}, {came, parts_came}, {went, parts_went}, {at_end, parts_at_end}},
         .controlled = [](ConstRow line) { return line[spread]; }});
    // The exclusions add up into the totals; a line that keeps the larger of its movement keeps its own exclusions.
    total_by_links(lines, {.passes = 3, .amounts = {excluded_came, excluded_went}, .takes = [](ConstRow line) {
                               const Takes takes = by_sign(line);
                               return takes == Takes::larger ? Takes::nothing : takes;
                           }});
    for (Row line : lines) {
        if (const auto balance = end_balance(line, line[at_start], line[came], line[went])) line[at_end] = *balance;
        if (const auto parts = end_balance(line, line[parts_at_start], line[parts_came], line[parts_went])) {
            line[parts_at_end] = *parts;
        }
        line[disagrees] = unspread(line) ? 1 : 0;
        if (receipts_closed(line)) line[parts_came] = 0;
    }
    update_maska(lines, movement);
    lines.fill(col::month_n, month());

    mark_rows(lines, parts_exceed_receipts, [](ConstRow line) {
        return mask_part(line, 2, 3) != u"xxx" && abs(line[came]) < abs(line[came_free]) + abs(line[found]);
    });
    mark_rows(lines, negative_receipts,
              [](ConstRow line) { return line[came] < 0 && !one_of(line[col::str_num], 150, 151, 440); });
    mark_rows(lines, negative_found, [](ConstRow line) { return line[found] < 0; });
    mark_rows(lines, disposals_exceed, [](ConstRow line) {
        return mask_part(line, 5, 3) != u"xxx" && mask_part(line, 2, 3) != u"xxx" &&
               abs(line[went]) < abs(line[went_free]) + abs(line[lost]);
    });
    // Receipts that disagree with their parts and an exclusion from negative receipts are two faults, each its digit.
    mark_rows(lines, excluded_from_negative_receipts, [](ConstRow line) {
        return line[spread] && !is_masked(line, movement, came) && line[parts_came] != line[came];
    });
    mark_rows(lines, excluded_from_negative_receipts,
              [](ConstRow line) { return line[excluded_came] != 0 && line[came] < 0; });
    mark_rows(lines, excluded_from_negative_disposals,
              [](ConstRow line) { return line[excluded_went] != 0 && line[went] < 0; });
    return lines;
}

// What the members received from each other and handed over to each other, by the lines of the scheme.
Table f_168::exclusions() const {
    const OrganisationType type = context().OrgType();
    Table excluded{integer_field(col::str_num), amount_field(excluded_came), amount_field(excluded_went)};
    if (type >= OrganisationType::budgets) return excluded;
    const Table settlements = mapped_settlements(context(), organisation(), month(),
                                                 {.mapping = type == OrganisationType::financial_body ? z_1681 : z_168,
                                                  .tail_alone_selects = true,
                                                  .left_out_by = i168,
                                                  .needs_voc_kons = true,
                                                  .parties = SettlementRule::Parties::not_of_higher_budgets,
                                                  .own_chapter = true,
                                                  .condition_of_line = non_monetary_line,
                                                  .chapters_settled = type == OrganisationType::financial_body});

    // Only the correspondent accounts of the form's kind of support count, by their synthetic account.
    const Table groups = by_synthetic_account(
        settlements.filter([&](ConstRow row) { return !vbd().isEmpty() && row[korrch].trimmed().startsWith(vbd()); }));
    return exclusions_by_line(groups, scheme(), excluded_came, excluded_went);
}

Calculation f_168::from_members() {
    Table lines = summed(members_rows().filter([this, off_balance = shows_off_balance()](ConstRow row) {
        return row[col::str_num] != 0 && (off_balance || row[col::rasdel] != off_balance_section);
    }));
    // What a member excluded from its own members is in its figures already; the sum excludes only what it finds.
    lines.fill(excluded_came, 0);
    lines.fill(excluded_went, 0);
    const Table excluded = exclusions();
    if (!excluded.empty()) {
        const Lookup by_line(excluded, {col::str_num});
        const Lookup masks(scheme(), {col::str_num});
        for (Row line : lines) {
            const auto found = by_line.find({line[col::str_num]});
            if (!found) continue;
            Decimal in = (*found)[excluded_came], out = (*found)[excluded_went];
            const auto scheme_line = masks.find({line[col::str_num]});
            if (scheme_line && receipts_closed(*scheme_line)) {
                out -= in;
                in = 0;
            }
            line[excluded_came] = in;
            line[excluded_went] = out;
            line[came] += in;
            line[came_free] += in;
            line[went] += out;
            line[went_free] += out;
        }
    }
    return Calculation::of(lines);
}

void f_168::new_templ() {
    Table lines = opening_lines(*this, {.opening = {at_start}, .closing = {at_end}, .offers_only_balances = true});
    const bool carried = std::as_const(lines).any([](ConstRow line) { return line[at_start] != 0; });
    set_rows(lines);
    if (carried) run_totals();
}

Printout f_168::print_proc(const Table& shown) const {
    // The row that the user is on says which property is printed; without one, the first row shown.
    std::optional<ConstRow> chosen = pointed_row();
    if (!chosen && !shown.empty()) chosen = shown.front();
    const bool treasury = chosen && one_of((*chosen)[col::rasdel], 2, 4);
    // A line of no sub-section is none of the form's printed lines.
    const auto of_sections = [&](std::initializer_list<int> sections) {
        return shown.filter(
            [=](ConstRow row) { return row[prasd] != 0 && std::ranges::count(sections, row[col::rasdel]) > 0; });
    };
    Table own = of_sections({1}), of_treasury = of_sections({2});
    if (treasury)
        own.clear();
    else
        of_treasury.clear();
    return {.tables = {own, of_treasury, treasury ? of_sections({4}) : of_sections({3})},
            .texts = {{61, treasury ? "3.1.  Движение материальных ценностей имущества казны  на забалансовых счетах"
                                    : "3. Движение материальных ценностей на забалансовых счетах"}}};
}

// 1C keeps the lines from 490 on in columns of its own.
void f_168::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source == ImportSource::package &&
        !preview.rows.any([](ConstRow row) { return !is_blank(row[str_voc]); })) {
        const Lookup lines(scheme(), {col::str_num});
        for (Row row : preview.rows) {
            if (const auto line = lines.find({row[col::str_num]})) row[str_voc] = (*line)[str_voc];
        }
    }
    if (options.source != ImportSource::one_c_other) return;
    for (Row row : preview.rows) {
        if (row[str_voc].trimmed() < u"490") continue;
        from_one_c_columns(row);
    }
}

// A line is known by its printed code in every layout. A 1C import may add to the saved report rather than replace
// it: its rows are then taken with the saved ones, once.
Table f_168::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::one_c_other && options.keep_existing) {
        rows.append(working_form(saved_rows(month())));
    }
    const Lookup lines(scheme(), trimmed(str_voc));
    for (Row row : rows) {
        const auto line = lines.find({row[str_voc].trimmed()});
        if (!line) continue;
        row.assign(*line, {col::str_num, col::calc_mark, col::rasdel, col::chet, col::k_name});
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
