// Section 3 of 0503110: the costs and the stocks that were charged against the income of the year.

#include "app/codes.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "expr/expression.h"
#include "reports/budget/f110/closing_section.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;

// Builds section 3, in which a line joins an income account and code with the section and КОСГУ of
// the cost. Lines come from the members' certificates, from turnover files by the rules of `ndnk`,
// or from the user through the pickers. Both calculations end in summed_by_codes, and itog_click
// then sorts the lines and adds the total on entry, or sums them by organisation and line
// otherwise. It also puts "-" for the КОСГУ of stock lines, and lacks_code relies on that mark
// when the report is saved.
constexpr AmountColumn costs = col::c[4], stocks = col::c[5];
constexpr ErrorDigit of_stocks{2};  // no error: such a line has no КОСГУ

// Of `ndnk`: the column that a rule feeds, negative to subtract, and its condition, which may name the rule's account.
constexpr IntColumn f1103{u"f1103"};
constexpr TextColumn u1103{u"u1103"}, rule_account{u"ndnk"};

// These four columns identify a line. They serve as the sort order, as the key of the sums and as
// the tail of both table keys, so a change here alters which lines are merged.
const Columns codes{col::chet, col::kod, col::rasd, col::eco_st};

class f_1103 : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_account_numbers(shown)}}; }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override {
        if (current) creport::newstr(current, copied);
    }

    // The first scheme line of section 3, or 0 if the scheme has none.
    int line_code() const { return scheme().first(col::str_num, equals(col::rasds, 3)).value_or(0); }
    Table lines_from_postings(const QString& file) const;
    Table summed_by_codes(Table lines) const;
    PickRequest choices(const TextColumn& column, const QString& account) const;
    // An added code has a row of its own under the current row's line; an account is one of results.
    CodePicker picker(const TextColumn& column) const;
};

const ReportClass<f_1103> registered("f_1103");

// Tells whether a row must not be saved. Totals and stock lines marked "-" pass at once, whatever
// else they lack. A row without amounts passes if its administrator is zeros too. Otherwise the
// code and the section are required, and the КОСГУ only beside costs: costs of 50 with an empty
// КОСГУ are refused.
bool lacks_code(ConstRow row) {
    const bool is_totalled_stock_line = !row[stocks].is_zero() && row[col::eco_st] == u"-";
    if (is_total(row) || is_totalled_stock_line) return false;
    if (!has_amounts(row, {costs, stocks}) && is_zero_code(row[col::kod].left(3))) return false;
    return row[col::kod].isEmpty() || row[col::rasd].isEmpty() || (row[col::eco_st].isEmpty() && !row[costs].is_zero());
}

FormDescription f_1103::describe() const {
    MemberSum members;
    if (vbd() == u"1") {
        // An organisation of budgets sums one table, named by the form's own parameter; the others
        // sum two tables together.
        members = {.consolidator = Consolidator::either_code,
                   .report_month_only = true,
                   .tables = context().OrgType() == OrganisationType::budgets ? QStringList{form().param_str}
                                                                              : QStringList{"kgr_1103", "klik_1103"},
                   .rows = is_detail,
                   .sum_by = codes};
    }
    return {
        .columns = {key_column(col::chet, u"1.Код счета бюджетного учета", 70).picker(picker(col::chet)),
                    key_column(col::kod, u"Код БК", 130).mask(dohod_mask).picker(picker(col::kod)),
                    key_column(col::rasd, u"2. РзПз", 70).picker(picker(col::rasd)),
                    key_column(col::eco_st, u"3. КОСГУ", 70).picker(picker(col::eco_st)),
                    amount_column(costs, u"4.Сумма по сч.010960XXX "),
                    amount_column(stocks, u"5.Сумма по сч.0105XX440 ")},
        .uni_key = Columns{col::str_num} + codes,
        .candkey = Columns{col::org_id, col::str_num} + codes,
        .vkl_maska = {col::rasd, col::eco_st, costs, stocks},
        .members = members,
        .saving = refusing(lacks_code),
        .traits = {.opens_on_first_error = false},
        .prints = {{.templ_name = "f_1103",
                    .title = certificate_title.toString(),
                    .okud = "0503110",
                    .sheets = {{"3. Расшифровка расходов, принятых в уменьшение доходов отчетного периода",
                                {account_number_column(),
                                 print_code(col::rasd, u"Коды по БК|раздел, подраздел", 11),
                                 print_code(col::eco_st, u"Коды по БК|КОСГУ"),
                                 {costs, "Сумма дебетового оборота|по счетам 010960XXX"},
                                 {stocks, "Сумма дебетового оборота|по счетам 0105XX440"}}}}}},
    };
}

Table f_1103::itog_click(Table rows, const Totals& totals) {
    for (Row row : rows) row[col::chet] = row[col::chet].trimmed();
    if (totals.entry()) {
        // The old total goes before the sums are taken, or it would be counted again. The new one
        // is appended after the sort and so stays last, and it is added even when no detail rows
        // are left.
        rows = rows.filter(is_detail).sorted_by(codes);
        rows.append({{col::chet, u"Итого"_s},
                     {col::str_num, line_code()},
                     {col::calc_mark, true},
                     {costs, rows.sum(costs)},
                     {stocks, rows.sum(stocks)}});
    } else {
        rows = rows.sum_by(description().candkey);
    }
    // The total carries a sum of stocks as well, so is_detail keeps it from being marked and from
    // getting a "-" below.
    mark_rows(rows, of_stocks, [](ConstRow row) { return is_detail(row) && !row[stocks].is_zero(); });
    rows.update(of_stocks, [](Row row) { row[col::eco_st] = "-"; });
    return rows;
}

void f_1103::new_templ() {
    // A saved line counts by the sum of its two columns.
    const auto holds_sum = [](ConstRow row) { return !(row[costs] + row[stocks]).is_zero(); };
    if (!org_id() || saved_rows(month()).any(holds_sum)) return;
    const Scheme section(*this, 3);
    const Table detailed = section.lines().filter(equals(by_kosgu, true));
    // Characters 2 to 8 are compared, so the first and the last digit of a nine-digit account do
    // not count: 140110131 and 240110134 both give 4011013.
    const auto article = [](ConstRow row) { return slice(row[col::chet], 2, 7); };
    const Lookup articles(detailed, article);
    const Table accounts =
        section.shown_accounts().filter([&](ConstRow account) { return articles.contains({article(account)}); });
    set_rows(section.laid_out(accounts, detailed));
    focus(0);
}

PickRequest f_1103::choices(const TextColumn& column, const QString& account) const {
    if (column == col::eco_st) {
        return {.form_voc = "FVoc_Eco", .filter = is_detail, .shown = {col::eco_st, col::eco_name}};
    }
    if (column == col::rasd) return {.form_voc = "FVoc_Rasd", .filter = is_detail};
    if (column == col::kod) {
        // Characters 7 and 8 of the account must equal 18 and 19 of the code: for 140110131 the
        // codes with "13" there are offered.
        return {.form_voc = "FVoc_Dohod", .filter = [article = slice(account, 7, 2)](ConstRow code) {
                    return is_detail(code) && slice(code[col::kod], 18, 2) == article;
                }};
    }
    const QString model = scheme().first(col::chet, equals(col::rasds, 3)).value_or(QString());
    return {.form_voc = "FVoc_Chet", .filter = [article = slice(model, 2, 7)](ConstRow entry) {
                return is_detail(entry) && slice(entry[col::chet], 2, 7) == article;
            }};
}

CodePicker f_1103::picker(const TextColumn& column) const {
    const auto offer = [this, column](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        // Column 5 rules out a КОСГУ, and itog_click would overwrite a chosen one with "-", so the
        // choice is refused before the list opens.
        if (current && column == col::eco_st && !(*current)[stocks].is_zero()) {
            return PickOffer{.refusal = Message{"При заполненой графе 5 графа 3 не заполняется", "Возврат"}};
        }
        PickRequest request = choices(column, current ? (*current)[col::chet] : QString());
        // Here the current row is read without a test: a replacement is possible only where there
        // is a row to replace in.
        if (replaces) request.replaced_code = (*current)[column];
        const int line = current ? (*current)[col::str_num] : line_code();
        return PickOffer{.request = request, .take = [column, replaces, line](Row row, ConstRow entry) {
                             // A replaced code leaves the row on its line, while an added row
                             // takes the line of the current row, or the section's first line if
                             // there is none.
                             if (!replaces) row[col::str_num] = line;
                             // An account is stored with 1 as its first digit: 040110131 is
                             // written as 140110131.
                             row[column] = column == col::chet ? overlay(entry[column], 1, u"1") : entry[column];
                         }};
    };
    return {.offer = offer, .order = CodePicker::Order::candkey};
}

Calculation f_1103::from_members() {
    return Calculation::of(summed_by_codes(members_rows()));
}

Calculation f_1103::from_postings() {
    const QString file = turnover_file(context().workplace.dfoxusf, organisation().inn);
    if (!file_exists(file)) return {};
    Calculation calculation = Calculation::of(summed_by_codes(lines_from_postings(file)));
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

Table f_1103::summed_by_codes(Table lines) const {
    // The administrator is zeroed before the sum, so that lines which differ in it alone fall
    // together. With the option on they stay apart.
    if (!option(scheme_col::voc_adm)) {
        for (Row line : lines) line[col::kod] = overlay(line[col::kod], 1, u"000");
    }
    return lines.sum_by(codes);
}

// A rule names the account of the costs; the line is that of the income account on the posting's other side.
void fill_line(Row line, ConstRow posting, const PostingSide& side, int column) {
    // The line draws on both sides of the posting: account, administrator and income code come
    // from the income side, section and КОСГУ from the side that the rule names.
    const PostingSide& income = side.opposite();
    line[col::chet] = posting[income.account];
    line[rule_account] = posting[side.account];
    line[col::kod] = posting[income.administrator].trimmed() + posting[income.income].trimmed();
    line[col::rasd] = posting[side.section];
    line[col::eco_st] = posting[side.kosgu];
    // The size of the column number picks the column and its sign the direction: -4 with a posting
    // of 70 puts -70 into costs, and 5 puts 70 into stocks.
    line[col::c[std::abs(column)]] = column < 0 ? -posting[post::gsum] : posting[post::gsum];
}

Table f_1103::lines_from_postings(const QString& file) const {
    const Columns owner{col::inn, post::prik};
    const Columns taken = post::accounts + post::administrators + post::income_codes +
                          Columns{post::rasdr, post::rasdr1, post::st, post::st1, post::gsum};
    const Postings postings = Postings::read(file, month(), owner + taken).filter(owner, [&](ConstRow posting) {
        return posting[col::inn].trimmed() == organisation().inn && posting[post::prik].trimmed() == u"191";
    });
    Table blank = rows().structure();
    // The extra column lets the condition of a rule refer to the account on the rule's side by the
    // name "ndnk".
    blank.add_column(text_field(rule_account, 9));

    Table lines = blank;
    // Each rule goes through all the postings anew, so a posting that suits two rules gives a line
    // for both, and a pair of 4 and -4 can cancel out in the later sum.
    for (ConstRow rule :
         folder().read(u"ndnk").filter([](ConstRow rule) { return one_of(std::abs(rule[f1103]), 4, 5); })) {
        const PostingSide& side = rule[post::dk] == debit_side.dk ? debit_side : credit_side;
        // Both accounts are compared without regard to their kind, so one rule serves the same
        // account under different first digits.
        const auto is_ruled = [&](ConstRow posting) {
            return of_any_kind(posting[side.account]) == of_any_kind(rule[post::bch]);
        };
        Table found = blank;
        for (ConstRow posting : postings.filter({side.account}, is_ruled).rows(taken)) {
            fill_line(found.append({{col::org_id, org_id()}, {col::month_n, month()}, {col::str_num, line_code()}}),
                      posting, side, rule[f1103]);
        }
        // The condition is tested on finished lines, since it may name their columns. A blank one
        // lets all the found lines through.
        if (!found.empty() && !is_blank(rule[u1103])) {
            found = found.filter([condition = Expression(rule[u1103]), names = context().names()](ConstRow line) {
                return condition.holds(line, names);
            });
        }
        lines.append(found.filter(holds_amounts({costs, stocks})));
    }
    return lines;
}

}  // namespace
}  // namespace zelmina::f110
