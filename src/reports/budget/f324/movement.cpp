// 0503324, part 1: the movement of the targeted funds, for each chapter, target article and income code.

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f324/f324.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f324 {
namespace {

// The index of a column is the number in its caption, so c[5] is the form's column 5. Part 3 reads
// c[7] and c[12] of these lines under its own names, so the two files must agree.
constexpr AmountColumn at_start = col::c[5], confirmed = col::c[6], received = col::c[7], spent = col::c[8];
constexpr AmountColumn restored = col::c[9], returned = col::c[10], returned_as_needed = col::c[11];
constexpr AmountColumn at_end = col::c[12], to_return = col::c[13];
// One list decides both whether a line counts as filled and what the groupings add up.
const Columns amounts{at_start, confirmed, received, spent, restored, returned, returned_as_needed, at_end, to_return};

constexpr ErrorDigit no_chapter{1}, no_article{2}, no_income_code{3}, return_with_movement{4};

// Fixes the column list so that the test can be handed over as a RowTest. The qualified call
// reaches the general helper, which takes the columns as an argument.
bool has_amounts(ConstRow row) {
    return zelmina::has_amounts(row, amounts);
}

// Group 219 returns what is left of past years: nothing is received, spent or returned as needed under it.
bool returns_past_years(ConstRow row) {
    // The administrator takes the first three characters and the group the next three:
    // 00021900000020000150 gives 219. Putting another three-digit administrator in front therefore
    // does not change the answer.
    return slice(row[col::kod], 4, 3) == u"219";
}

// The column is captured by value because the test is stored in the form description and runs
// after this call has ended.
RowTest moves_under_return(const AmountColumn& column) {
    return [column](ConstRow row) { return returns_past_years(row) && !row[column].is_zero(); };
}

// With 100 at the start and 20 restored, only 120 returned counts as matched. The test looks at
// neither the income group nor whether the line is a total, and its three columns turn yellow
// together.
bool returns_unmatched(ConstRow row) {
    return row[returned] != row[at_start] + row[restored];
}

// Part 1 of the form. Lines come from the postings, from other organisations' reports, from an
// earlier month or by hand; itog_click then works out the closing balance, merges lines of equal
// codes and builds the totals.
class f_3241 : public TransferPart {
public:
    using TransferPart::TransferPart;

    Printout print_proc(const Table& shown) const override;

private:
    int rasdel() const override { return movement; }
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_postings() override;
    Calculation from_members() override;
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    CodePicker picker(const ColumnName& column) const;
    Table missing_articles_of_last_year() const;
};

const ReportClass<f_3241> registered("f_3241");

FormDescription f_3241::describe() const {
    const auto amount = [](const AmountColumn& column, QStringView caption) { return amount_column(column, caption); };
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::ved, u"2.Код главы", 30).picker(picker(col::ved)).red_if(no_chapter),
                key_column(col::cst, u"3.Код целевой статьи расходов", 72).picker(picker(col::cst)).red_if(no_article),
                key_column(col::kod, u"4.Код доходов", 120)
                    .picker(picker(col::kod))
                    .yellow_if(return_with_movement)
                    .red_if(no_income_code),
                amount(at_start, u"5.Остаток на начало периода").yellow_if(returns_unmatched),
                amount(confirmed, u"6.в т.ч. потребность подтверждена").red_if([](ConstRow row) {
                    // Only detail lines are tested: the confirmed need is a part of the opening
                    // balance, so 120 confirmed of 100 turns red and 100 of 100 does not.
                    return is_detail(row) && row[confirmed] > row[at_start];
                }),
                amount(received, u"7.Поступило из федерального бюджета").yellow_if(moves_under_return(received)),
                amount(spent, u"8.Кассовый расход").yellow_if(moves_under_return(spent)),
                amount(restored, u"9.Восстановлено остатков МБТ прошлых лет").yellow_if(returns_unmatched),
                amount(returned, u"10.Возвращено остатков прошлых лет").yellow_if(returns_unmatched),
                amount(returned_as_needed, u"11.Возвращено в объеме потребности в расходовании")
                    .yellow_if(moves_under_return(returned_as_needed)),
                amount(at_end, u"12.Остаток на конец периода всего").read_only().red_if([](ConstRow row) {
                    // The column is read-only because itog_click overwrites it on each run, so a
                    // typed balance would be lost.
                    return row[at_end] < 0;
                }),
                amount(to_return, u"13.В том числе подлежащий возврату").red_if([](ConstRow row) {
                    // In December the whole balance has to be shown as returnable: 40 against a
                    // balance of 50 turns red. In other months the two may differ.
                    return row[col::month_n] == 12 && row[to_return] != row[at_end];
                }),
            },
        .uni_key = {col::ved, col::cst, col::kod},
        .candkey = {col::org_id, col::ved, col::cst, col::kod},
        .dynamic999 = false,
        .members = {.consolidator = sums_others() ? std::optional(Consolidator::either) : std::nullopt,
                    .rows = [](ConstRow row) { return has_amounts(row); }},
        .saving = {.kont_save =
                       [](ConstRow row) {
                           // A line without amounts passes however incomplete its codes are. For
                           // the rest, the marks set at the end of itog_click show which of the
                           // three codes is blank.
                           return is_detail(row) && has_amounts(row) &&
                                  (row[col::kod].trimmed().isEmpty() || row[col::ved].trimmed().isEmpty() ||
                                   row[col::cst].trimmed().isEmpty());
                       },
                   .refusal = {"Ошибка заполнения КБК", "Прерывание"},
                   .soer = "(ош.КБК)"},
        .prints = {{.templ_name = "f_3241",
                    .title = "ОТЧЕТ об использовании межбюджетных трансфертов из федерального бюджета",
                    .sheets = {{.heading = "1. Движение целевых средств",
                                .columns = {print_name(col::k_name, u"Наименование показателя", 40),
                                            print_code(col::ved, u"Код главы", 6),
                                            print_code(col::cst, u"Код целевой статьи расходов", 12),
                                            print_code(col::kod, u"Код дохода", 22),
                                            {at_start, "Остаток на начало года|всего"},
                                            {confirmed, "Остаток на начало года|из них потребность подтверждена"},
                                            {received, "Поступило из федерального бюджета"},
                                            {spent, "Кассовый расход"},
                                            {restored, "Восстановлено остатков прошлых лет"},
                                            {returned, "Возвращено остатков прошлых лет|всего"},
                                            {returned_as_needed,
                                             "Возвращено остатков прошлых лет|в объеме потребности"},
                                            {at_end, "Остаток на конец периода|всего"},
                                            {to_return, "Остаток на конец периода|подлежащий возврату"}}}}}},
    };
}

// Balances are worked out first, then details are merged, then totals are built from the merged
// details. The totals that came in with the rows are dropped by the is_detail filter, so running
// this again does not count them twice.
Table f_3241::itog_click(Table rows, const Totals&) {
    const bool keeps_no_balance = kppp() == u"181";
    const bool january_2016 = month() == 1 && context().year() == 2016;
    for (Row row : rows) {
        // Under this administrator the balance is zero whatever the other columns hold, and the
        // January clearing below is skipped too.
        if (keeps_no_balance) {
            row[at_end] = 0;
            continue;
        }
        // Must precede the formula, which then sees zeros: 100 at the start, 30 returned and 10
        // returned as needed leave 80, whatever had been received or spent.
        if (january_2016) clear_amounts(row, {received, spent, restored, to_return});
        // For example, 100 + 50 - 60 + 5 - 20 + 10 = 85. The formula only adds and subtracts, so
        // the sum of the lines' balances equals the balance of their sums, and totals need no
        // formula of their own.
        row[at_end] =
            row[at_start] + row[received] - row[spent] + row[restored] - row[returned] + row[returned_as_needed];
    }

    const bool voc_adm = option(scheme_col::voc_adm), replaces = option(voc_adm1);
    Table details = rows.filter(is_detail);
    // Has to come before the grouping: without `voc_adm`, codes that differ only in their first
    // three digits become equal here and are merged into one line by sum_by.
    for (Row row : details) row[col::kod] = totalled_administrator(row[col::kod], voc_adm, replaces, kppp());
    details = details.sum_by({col::org_id, col::month_n, col::ved, col::cst, col::kod}, amounts);
    details.fill(col::str_num, 1);
    // Filled before the totals exist, so that only the details get this value.
    details.fill(col::calc_mark, false);

    const QString grand_total = grand_total_name(scheme(), movement);
    // Without a key this gives the total over all chapters; the next call, keyed by `ved`, gives
    // one for each chapter. Both read `details`, not `lines`, so no total is added into another.
    Table lines = subtotals(details, {.label = [&](Row total) { total[col::k_name] = grand_total; }});
    lines.append(
        subtotals(details, {.key = {col::ved}, .label = [](Row total) { total[col::k_name] = chapter_total; }}));
    lines.append(details);
    lines.fill(col::str_num, 1);
    lines = lines.sorted_by({col::org_id, col::ved, col::cst, col::kod});

    // A line may now stand for several earlier ones, so none keeps an id.
    lines.fill(col::id, 0);
    // Holds, despite its name, for a detail line with amounts whose code is blank. An empty line
    // just added is therefore not marked.
    const auto coded = [](const TextColumn& code) {
        return [code](ConstRow row) { return is_detail(row) && has_amounts(row) && row[code].trimmed().isEmpty(); };
    };
    mark_rows(lines, no_chapter, coded(col::ved));
    mark_rows(lines, no_article, coded(col::cst));
    mark_rows(lines, no_income_code, coded(col::kod));
    // Marks the income code of a group 219 detail when any of the three columns that should be
    // empty under it is filled. It runs on the finished lines, since the grouping above made them
    // anew.
    mark_rows(lines, return_with_movement, [](ConstRow row) {
        return is_detail(row) && returns_past_years(row) &&
               (!row[received].is_zero() || !row[spent].is_zero() || !row[returned_as_needed].is_zero());
    });
    return lines;
}

// The postings give neither the confirmed need, nor the balances restored, nor what is to be returned: what the
// accountant entered of them stays on the line of the same codes when the movement is calculated again, also in the
// batch, where the postings give the column nothing.
Calculation f_3241::from_postings() {
    Calculation calculation = TransferPart::from_postings();
    // Any other outcome, such as the empty one given without an organisation, has no new lines to
    // complete and is passed on as it is.
    if (calculation.end != Calculation::End::replaced) return calculation;
    const bool voc_adm = option(scheme_col::voc_adm), replaces = option(voc_adm1);
    // Rows in hand have been through itog_click and may carry a replaced administrator, while
    // fresh postings still have the original one. Giving both the same treatment lets 073202...
    // from the postings find 000202... in the report.
    const KeyOf code = [&](ConstRow row) {
        return Key{row[col::ved].trimmed(), row[col::cst].trimmed(),
                   totalled_administrator(row[col::kod].trimmed(), voc_adm, replaces, kppp())};
    };
    const Lookup entered(rows().filter(is_detail), code);
    calculation.rows = working_form(calculation.rows);
    for (Row row : calculation.rows) {
        const auto before = entered.find(code(row));
        if (!before) continue;
        for (const AmountColumn& column : {confirmed, restored, to_return}) {
            // Only a zero is filled in: with 25 entered, a posted 0 becomes 25 but a posted 10
            // stays 10. The closing balance is not copied, because itog_click derives it from the
            // other columns.
            if (row[column].is_zero()) row[column] = (*before)[column];
        }
    }
    return calculation;
}

// The other organisations' lines, under the administrator that the scheme gives; totals are made anew.
Calculation f_3241::from_members() {
    // Members' own totals are left out, as adding them to the details would count the same money
    // twice. The organisation is not in the key below, so equal codes of different members become
    // one line.
    Table rows = members_rows().filter(is_detail);
    const bool voc_adm = option(scheme_col::voc_adm), replaces = option(voc_adm1);
    for (Row row : rows) row[col::kod] = summed_administrator(row[col::kod], voc_adm, replaces, kppp());
    return Calculation::of(rows.sum_by({col::ved, col::cst, col::kod}, amounts));
}

void f_3241::new_templ() {
    // Saved lines with amounts end the method before any question is asked, so they cannot be
    // replaced by an earlier month's.
    if (holds_saved_lines(has_amounts)) return;
    // The opening balance and the confirmed need are not in the cleared list, so they survive from
    // the organisation's own earlier month even when the scheme carries no sums.
    if (!starts_from_earlier(has_amounts, {col::ved, col::cst, col::kod},
                             {received, spent, restored, returned, returned_as_needed, at_end, to_return})) {
        newstr(std::nullopt, {});
    }
    if (!rows().empty()) run_totals();
}

void f_3241::open_voc(const std::optional<CodeCell>& cell) {
    // An empty report has no cell that could take a code, so a line is added first.
    if (rows().empty()) return newstr(std::nullopt, {});
    TransferPart::open_voc(cell);
}

// Target articles that last year's December report carried a balance under and this year's classifier lacks.
Table f_3241::missing_articles_of_last_year() const {
    const std::optional<Table> december = last_year_rows(context(), form().param_str, organisation());
    if (!december) return {};
    // Both sides are compared trimmed, so padding in one of the tables does not make a known
    // article look missing.
    const Lookup known(folder().read(u"statya"), trimmed(col::cst));
    Table missing = december->filter([&](ConstRow row) {
        return is_detail(row) && !row[at_end].is_zero() && !known.contains(trimmed(col::cst)(row));
    });
    if (missing.empty()) return {};
    // The fields bear the classifier's names, so the picker's `take` reads a choice from this
    // table just as it reads one from the classifier.
    Table articles{text_field(col::cst, 10), text_field(col::st_name, 254)};
    // An article that stood under several chapters or income codes is offered once.
    for (ConstRow row : missing.distinct(trimmed(col::cst))) {
        articles.append({{col::cst, row[col::cst]}, {col::st_name, row[col::k_name]}});
    }
    return articles;
}

CodePicker f_3241::picker(const ColumnName& column) const {
    // `column` is copied since the offer is made after this call returns; `this` is kept as well,
    // so the report has to outlive its picker.
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (current && is_total(*current))
            return PickOffer{.refusal = Message{"Выберите неитоговую строку", "Прерывание"}};
        PickOffer offer;
        if (column == col::cst) {
            offer.request = {.form_voc = "FVoc_Cst"};
            if (Table missing = missing_articles_of_last_year(); !missing.empty()) offer.request.rows = missing;
            offer.take = [](Row row, ConstRow chosen) {
                row[col::cst] = chosen[col::cst];
                row[col::k_name] = chosen[col::st_name];
            };
        } else if (column == col::ved) {
            offer.request = {.form_voc = "FVoc_Ved"};
            offer.take = [](Row row, ConstRow chosen) { row[col::ved] = chosen[col::ved]; };
        } else {
            // The 18th and 19th characters must be 15: 00020225027020000150 passes. Totals of the
            // classifier are not offered.
            offer.request = {.form_voc = "FVoc_Dohod", .filter = [](ConstRow code) {
                                 return is_detail(code) && slice(code[col::kod], 18, 2) == u"15";
                             }};
            offer.take = [](Row row, ConstRow chosen) { row[col::kod] = chosen[col::kod]; };
        }
        // `replaces` must come with a current line, which is read here without a further test.
        if (replaces) offer.request.replaced_code = (*current)[TextColumn(column)];
        return offer;
    };
    // A new line inherits the codes other than the one being chosen. The name is left out for an
    // article, because choosing the article sets the name too.
    const Columns others = column == col::cst   ? Columns{col::ved, col::kod}
                           : column == col::ved ? Columns{col::kod, col::cst, col::k_name}
                                                : Columns{col::ved, col::cst, col::k_name};
    return {.offer = offer, .inherited = others + Columns{col::org_id, col::month_n}};
}

// A target article is printed under the classifier's whole name.
Printout f_3241::print_proc(const Table& shown) const {
    const Lookup articles(folder().read(u"statya"), trimmed(col::cst));
    Table rows = shown;
    // Joining the classifier's name columns can exceed the width of the text field, so the column
    // becomes a memo before any name is written.
    rows.alter_column(col::k_name, memo_field(col::k_name));
    for (Row row : rows) {
        // Lines without an article, such as the totals, keep the label they have.
        if (row[col::cst].trimmed().isEmpty()) continue;
        const auto article = articles.find(trimmed(col::cst)(row));
        row[col::k_name] = article ? long_name(*article, article_name) : QString();
    }
    return {.tables = {rows}};
}

}  // namespace
}  // namespace zelmina::f324
