// 0503368, the movement of the non-financial assets of the consolidated budget. Its local-budget columns are the
// members' 0503168 lines that each line of the scheme lists; what the members handed each other (0503125) is shown
// apart, to be excluded, and the consolidated columns are derived from both by the totals.

#include <set>

#include "app/row_terms.h"
#include "calc/line_list.h"
#include "calc/settlements.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/f168/asset_movement.h"
#include "reports/consolidated/levels.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr IntColumn prasd{u"prasd"};       // подраздел
constexpr TextColumn itog268{u"itog268"};  // the lines of 0503168 that make up the line
// What 0503125 excludes from the receipts and from the disposals.
constexpr AmountColumn excluded_in{u"ckor4"}, excluded_out{u"ckor14"};

// Of the members' 0503168.
constexpr AmountColumn member_start = c[4], member_in = c[5], member_out = c[8], member_end = c[11];

// Start of the year, receipts, disposals and the end of the year, by budget: consolidated with the fund,
// consolidated, the subject's, local, and the fund's; receipts and disposals also have sums to be excluded.
constexpr AmountColumn start_all = c[3], start_consolidated = c[4], start_subject = c[5], start_local = c[6],
                       start_fund = c[7];
constexpr AmountColumn in_all = c[8], in_consolidated = c[10], in_excluded = c[11], in_subject = c[12],
                       in_local = c[13], in_fund = c[14];
constexpr AmountColumn out_all = c[15], out_consolidated = c[17], out_excluded = c[18], out_subject = c[19],
                       out_local = c[20], out_fund = c[21];
constexpr AmountColumn end_all = c[22], end_consolidated = c[23], end_local = c[25], end_fund = c[26];

const Columns masked{c[4], c[6], c[10], c[11], c[13], c[17], c[18], c[20], c[23], c[25], excluded_in, excluded_out};

Columns all_amounts() {
    Columns amounts;
    for (int k = 3; k <= 26; ++k) amounts.push_back(c[k]);
    return amounts + Columns{excluded_in, excluded_out};
}

constexpr ErrorDigit sides_differ{2}, receipts_exceeded{3}, disposals_exceeded{4};

// The mask: "9" at the third place (receipts) makes disposals lower the end balance; "9" at the eleventh keeps the
// receipts' exclusion on its own side.
bool disposals_decrease(ConstRow line) {
    return slice(line[col::maska], 3, 1) == u"9";
}
bool keeps_receipts_exclusion(ConstRow line) {
    return slice(line[col::maska], 11, 1) == u"9";
}

bool is_negative(ConstRow row, const AmountColumn& column) {
    return row[column] < 0;
}

PrintColumn amount(const AmountColumn& field, QStringView caption) {
    return print_amount(field, caption);
}

std::vector<PrintColumn> printed() {
    return {print_name(col::k_name, u"Наименование показателя", 36),
            print_code(col::str_num, u"Код строки"),
            amount(start_all, u"Наличие на начало года|консолидированный бюджет с ТГВФ"),
            amount(start_consolidated, u"Наличие на начало года|консолидированный бюджет"),
            amount(start_subject, u"Наличие на начало года|бюджет субъекта"),
            amount(start_local, u"Наличие на начало года|местные бюджеты"),
            amount(start_fund, u"Наличие на начало года|бюджет ТГВФ"),
            amount(in_all, u"Поступление|консолидированный бюджет с ТГВФ"),
            amount(c[9], u"Поступление|суммы, подлежащие исключению"),
            amount(in_consolidated, u"Поступление|консолидированный бюджет"),
            amount(in_excluded, u"Поступление|суммы, подлежащие исключению "),
            amount(in_subject, u"Поступление|бюджет субъекта"),
            amount(in_local, u"Поступление|местные бюджеты"),
            amount(in_fund, u"Поступление|бюджет ТГВФ"),
            amount(out_all, u"Выбытие|консолидированный бюджет с ТГВФ"),
            amount(c[16], u"Выбытие|суммы, подлежащие исключению"),
            amount(out_consolidated, u"Выбытие|консолидированный бюджет"),
            amount(out_excluded, u"Выбытие|суммы, подлежащие исключению "),
            amount(out_subject, u"Выбытие|бюджет субъекта"),
            amount(out_local, u"Выбытие|местные бюджеты"),
            amount(out_fund, u"Выбытие|бюджет ТГВФ"),
            amount(end_all, u"Наличие на конец года|консолидированный бюджет с ТГВФ"),
            amount(end_consolidated, u"Наличие на конец года|консолидированный бюджет"),
            amount(c[24], u"Наличие на конец года|бюджет субъекта"),
            amount(end_local, u"Наличие на конец года|местные бюджеты"),
            amount(end_fund, u"Наличие на конец года|бюджет ТГВФ")};
}

class k_368 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override {
        const auto of_section = [&](int section) { return shown.filter(equals(col::rasdel, section)); };
        return {.tables = {of_section(1), of_section(2)}};
    }
    KeysystemsSteps keysystems_steps() override;

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Table itog_click(Table rows, const Totals& totals) override;

    // The receipts' and the disposals' exclusions, by the line of 0503168 whose accounts they were booked to.
    Table exclusions() const;
};

const ReportClass<k_368> registered("k_368");

FormDescription k_368::describe() const {
    const auto negative = [](const AmountColumn& column) {
        return [column](ConstRow row) { return is_negative(row, column); };
    };
    const auto sides_disagree = [](ConstRow row) { return row[in_excluded] != row[out_excluded]; };
    // The columns of the official form that the consolidated budget of a territory leaves empty: not shown, but
    // exchanged under their own captions.
    const auto hidden = [](const AmountColumn& column, QStringView caption) {
        return amount_column(column, caption).shown(false);
    };
    FormDescription form{
        .columns =
            {
                key_column(col::rasdel, u"Раздел", 30),
                key_column(col::k_name, u"1.Наименование", 340).wrapped(),
                key_column(col::str_num, u"2. Код строки", 30),
                hidden(start_all, u"3. Конс. бюджет "),
                amount_column(start_consolidated, u"4.На начало года конс.бюджет")
                    .read_only()
                    .red_if(negative(start_consolidated)),
                hidden(start_subject, u"5. Бюджет субъекта"),
                amount_column(start_local, u"6.На начало года мест.бюджет").read_only().red_if(negative(start_local)),
                hidden(start_fund, u"7. Бюджет ТГВФ"),
                hidden(in_all, u". Конс. бюджет"),
                hidden(c[9], u"9. Суммы, подлежащие исключению"),
                amount_column(in_consolidated, u"10.Поступление конс.бюджет").read_only(),
                amount_column(in_excluded, u"11.Суммы, подлежащие исключению").read_only().red_if([=](ConstRow row) {
                    return sides_disagree(row) || receipts_exceeded(row);
                }),
                hidden(in_subject, u"12. Бюджет субъекта"),
                amount_column(in_local, u"13.Поступление мест.бюджет").red_if(receipts_exceeded),
                hidden(in_fund, u"14. Бюджет ТГВФ"),
                hidden(out_all, u"15. Конс. бюджет"),
                hidden(c[16], u"16. Суммы, подлежащие исключению"),
                amount_column(out_consolidated, u"17.Выбытие конс.бюджет").read_only(),
                amount_column(out_excluded, u"18.Суммы, подлежащие исключению").read_only().red_if([=](ConstRow row) {
                    return sides_disagree(row) || disposals_exceeded(row);
                }),
                hidden(out_subject, u"19. Бюджет субъекта"),
                amount_column(out_local, u"20.Выбытие мест.бюджет").red_if(disposals_exceeded),
                hidden(out_fund, u"21. Бюджет ТГВФ"),
                hidden(end_all, u"22. Конс. бюджет "),
                amount_column(end_consolidated, u"23.На конец года конс.бюджет")
                    .read_only()
                    .red_if(negative(end_consolidated)),
                hidden(c[24], u"24. Бюджет субъекта"),
                amount_column(end_local, u"25.На конец года мест.бюджет").read_only().red_if(negative(end_local)),
                hidden(end_fund, u"26. Бюджет ТГВФ"),
                amount_column(excluded_in, u"Расчет из ф.125 гр.10").not_exchanged(),
                amount_column(excluded_out, u"Расчет из ф.125 гр.17").not_exchanged(),
                hidden_column(col::maska).not_exchanged(),
                hidden_column(prasd),
                hidden_column(col::chet).not_exchanged(),
                hidden_column(itog268).not_exchanged(),
            },
        .uni_key = {col::rasdel, prasd, col::str_num},
        .candkey = {col::org_id, col::rasdel, prasd, col::str_num},
        .vkl_maska = masked,
        .dynamic999 = false,
        .members = {.consolidator = Consolidator::budget, .rule = {.same_kind = true}, .tables = {"g_268"}},
        .prints = {{.templ_name = "f_468",
                    .title = "СВЕДЕНИЯ О ДВИЖЕНИИ НЕФИНАНСОВЫХ АКТИВОВ КОНСОЛИДИРОВАННОГО БЮДЖЕТА",
                    .okud = "0503368",
                    .sheets = {{.heading = "1. Нефинансовые активы", .columns = printed()},
                               {.heading = "2. Нефинансовые активы, составляющие казну", .columns = printed()}}}},
    };
    // Made once from the members' forms, it is laid out by no organisation or month: it has no «Свод».
    form.columns = without_consolidation(std::move(form.columns));
    return form;
}

// Keysystems takes the lines that stand for lines of 0503168, each under the number that its list begins with, and
// works out the totals itself.
KeysystemsSteps k_368::keysystems_steps() {
    std::set<int> sent;
    for (ConstRow line : scheme()) {
        const QString listed = line[itog268].trimmed();
        qsizetype digits = 0;
        while (digits < listed.size() && listed[digits].isDigit()) ++digits;
        if (digits > 0) sent.insert(listed.left(digits).toInt());
    }
    return {{"the lines of 0503168 only", {}, [sent](Table rows, KeysystemsExport&) {
                 rows.erase_if([&](ConstRow row) { return !sent.contains(row[col::str_num]); });
                 return rows;
             }}};
}

Table k_368::exclusions() const {
    Table excluded{integer_field(col::str_num), amount_field(excluded_in), amount_field(excluded_out)};
    // The mapping only says which accounts of 0503125 take part; its sign and its condition play no part here. Each
    // budget's 0503168 has left out already what its own participants handed each other: only what the budgets
    // handed among them is left out here.
    const Table settlements = mapped_settlements(context(), organisation(), month(),
                                                 {.mapping = z_368,
                                                  .tail_alone_selects = true,
                                                  .left_out_by = i168,
                                                  .parties = SettlementRule::Parties::of_other_budgets,
                                                  .condition_of_line = non_monetary_line,
                                                  .follows_voc_0 = false});
    if (settlements.empty()) return excluded;

    // By the synthetic account of the correspondent account, of the form's kind of support only: its account begins
    // with one of the kind's digits, of which some kinds have more than one.
    const Table of_kind =
        settlements.filter([&](ConstRow row) { return occurs(row[korrch].trimmed().left(1), vbd()); });
    const Table groups = asset_movement::by_synthetic_account(of_kind).filter(
        [](ConstRow group) { return group[debit] != 0 || group[credit] != 0; });
    const Table lines_of_168 = folder().has(u"templ268") ? folder().read(u"templ268") : Table();
    return asset_movement::exclusions_by_line(groups, lines_of_168, excluded_in, excluded_out);
}

Calculation k_368::from_members() {
    const Table members =
        members_rows().sum_by({col::rasdel, prasd, col::str_num}, {member_start, member_in, member_out, member_end});

    Table lines = rows().structure();
    for (ConstRow line : scheme()) {
        const Row row = lines.append(line);
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        for (const ColumnName& amount : all_amounts()) row.set(amount, Decimal());
        // A line takes the members' lines that its list names, each as a whole number: line 11 is not 110.
        const LineList listed = LineList::parse(line[itog268]);
        for (ConstRow member : members) {
            const std::optional<int> sign = listed.sign_on(member[col::str_num]);
            if (!sign || member[col::rasdel] != line[col::rasdel] || member[prasd] != line[prasd]) continue;
            row[start_local] += *sign * member[member_start];
            row[in_local] += *sign * member[member_in];
            row[out_local] += *sign * member[member_out];
            row[end_local] += *sign * member[member_end];
        }
    }

    const Table excluded = exclusions();
    if (!excluded.empty()) {
        const Lookup by_line(excluded, {col::str_num});
        for (Row line : lines) {
            if (const auto found = by_line.find({line[col::str_num]})) {
                line[excluded_in] = (*found)[excluded_in];
                line[excluded_out] = (*found)[excluded_out];
            }
            if (!keeps_receipts_exclusion(line)) {
                line[excluded_out] -= line[excluded_in];
                line[excluded_in] = 0;
            }
        }
    }
    return Calculation::of(lines);
}

Table k_368::itog_click(Table rows, const Totals& totals) {
    // Every line of the scheme, with the amounts of its row; rows of lines that the scheme lacks are left out.
    const Lookup entered(rows.sum_by({col::org_id, col::rasdel, prasd, col::str_num}, all_amounts()),
                         {col::rasdel, prasd, col::str_num});
    const int owner = rows.empty() ? org_id() : rows.front()[col::org_id];
    Table lines = rows.structure();
    for (int pass = 0; pass < 3; ++pass) lines.add_column(integer_field(col::itog[pass]));
    for (ConstRow line : scheme()) {
        const auto found = entered.find({line[col::rasdel], line[prasd], line[col::str_num]});
        const Row row = found ? lines.append(*found) : lines.append({});
        row.assign(line, {col::rasdel, prasd, col::str_num, col::chet, col::k_name, col::calc_mark, col::maska, itog268,
                          col::itog[0], col::itog[1], col::itog[2]});
        row[col::org_id] = owner;
        row[col::month_n] = month();
    }

    // Each pass puts its sums in place of the lines that it names, whatever their section.
    total_by_links(lines, {.passes = 3, .amounts = all_amounts(), .takes = [](ConstRow) { return Takes::sum; }});

    for (Row line : lines) {
        line[start_consolidated] = line[start_subject] + line[start_local];
        line[in_consolidated] = line[in_subject] + line[in_local] + line[excluded_in];
        line[out_consolidated] = line[out_subject] + line[out_local] + line[excluded_out];
        line[start_all] = line[start_consolidated] + line[start_fund];
        line[in_all] = line[in_consolidated] + line[in_fund];
        line[out_all] = line[out_consolidated] + line[out_fund];
        line[in_excluded] = -line[excluded_in];
        line[out_excluded] = -line[excluded_out];
        const Decimal out = line[out_consolidated];
        const Decimal moved = disposals_decrease(line) ? -out : out;
        line[end_consolidated] = line[start_consolidated] + line[in_consolidated] + moved;
        line[end_local] = line[end_consolidated];
        line[end_all] = line[end_consolidated] + line[end_fund];
    }
    lines = lines.sorted_by({col::rasdel, prasd, col::str_num});

    mark_rows(lines, sides_differ, [](ConstRow line) { return line[in_excluded] != line[out_excluded]; });
    mark_rows(lines, receipts_exceeded,
              [](ConstRow line) { return abs(Decimal(line[in_excluded])) > abs(Decimal(line[in_local])); });
    mark_rows(lines, disposals_exceeded,
              [](ConstRow line) { return abs(Decimal(line[out_excluded])) > abs(Decimal(line[out_local])); });
    // The accountant is taken to the first line whose exclusions do not agree, else to the top of the form.
    if (totals.entry()) {
        const auto wrong = lines.find([](ConstRow line) { return line[col::id] != 0; });
        focus(wrong ? wrong->index() : 0);
    }
    return lines;
}

}  // namespace
}  // namespace zelmina
