// The reference on property and obligations on off-balance accounts that goes with an institution's balance, and
// that of its separating balance. Both have one scheme.

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/other_reports.h"
#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "calc/totals/link_totals.h"
#include "reports/budget/balance/balance.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/opening_balances.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "reports/institutions/balance/balance.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr FlagColumn flag{u"flag"};          // the line's amounts must be spread over its sub-lines
constexpr FlagColumn voc_kons{u"voc_kons"};  // the top levels sum the references too
constexpr TextColumn naimpok{u"naimpok"};    // "1": the user has named the line

const std::array opening{c[4], c[5], c[6]}, closing{c[8], c[9], c[10]};
const Columns amounts{c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]};
const std::array<AmountColumn, 8> kont_of{AmountColumn(u"kont4"),  AmountColumn(u"kont5"), AmountColumn(u"kont6"),
                                          AmountColumn(u"kont7"),  AmountColumn(u"kont8"), AmountColumn(u"kont9"),
                                          AmountColumn(u"kont10"), AmountColumn(u"kont11")};

// Opening balances, start of the year and end of the period, in both layouts of the columns.
const OpeningRule opening_columns{.opening = {c[4], c[5], c[6], c[7]}, .closing = {c[8], c[9], c[10], c[11]}};

constexpr QStringView captions[] = {
    u"4.На начало года: деятельность с целевыми средствами",
    u"5.На начало года: деятельность по государственному заданию",
    u"6.На начало года: приносящая доход деятельность",
    u"7.На начало года: итого",
    u"8.На конец отчетного периода: деятельность с целевыми средствами",
    u"9.На конец отчетного периода: деятельность по государственному заданию",
    u"10.На конец отчетного периода: приносящая доход деятельность",
    u"11.На конец отчетного периода: итого",
};
constexpr QStringView printed[] = {
    u"На начало года|деятельность с целевыми средствами",
    u"На начало года|деятельность по государственному заданию",
    u"На начало года|приносящая доход деятельность",
    u"На начало года|итого",
    u"На конец отчетного периода|деятельность с целевыми средствами",
    u"На конец отчетного периода|деятельность по государственному заданию",
    u"На конец отчетного периода|приносящая доход деятельность",
    u"На конец отчетного периода|итого",
};

// A flag line whose amounts are not yet spread over its sub-lines.
bool is_not_spread(ConstRow line) {
    if (!line[flag]) return false;
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        if (line[AmountColumn(amounts[at])] != line[kont_of[at]]) return true;
    }
    return false;
}

bool is_off_balance(const QString& account) {
    return account.trimmed().size() == 3;
}

class b_730s : public creport, public ExchangeHooks {
public:
    using creport::creport;

    // The printed lines carry the form's codes of three digits: 010, 020 ... 300.
    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    ExportTables export_fns(Table rows) override;
    // Keysystems reads each line with the number of its off-balance account, as the scheme has it.
    KeysystemsSteps keysystems_steps() override {
        return {{"off-balance accounts", {}, [this](Table rows, KeysystemsExport&) {
                     const Lookup lines(scheme(), {col::str_num});
                     for (Row row : rows) {
                         if (const auto line = lines.find({row[col::str_num]})) row[col::chet] = (*line)[col::chet];
                     }
                     return rows;
                 }}};
    }

private:
    FormDescription describe() const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals&) override;
    void new_templ() override;

    // The top levels make their references only where the scheme lets them: the budget of a financial body of the
    // first kind and every consolidator of budgets by the budget's code, an administrator of the first kind by its
    // own. The references of both balances are refused there alike, and the user is told so.
    bool refused_at_top_level();
};

const ReportClass<b_730s> registered("b_730s");

FormDescription b_730s::describe() const {
    const std::optional<Consolidator> consolidator = consolidator_of_institutions(*this, form().param_str != u"g_730");
    PrintSheet sheet{.columns = {print_code(col::chet, u"Номер забалансового счета", 24),
                                 print_name(col::bal_name, u"Наименование забалансового счета, показателя"),
                                 print_code(col::str_num, u"Код строки")}};
    for (std::size_t at = 0; at < amounts.size(); ++at) sheet.columns.push_back(print_amount(amounts[at], printed[at]));

    FormDescription form{
        .columns =
            {key_column(col::chet, u"1.Номер забалансового счета", 60).from_scheme(),
             // Eight columns of amounts leave the names little room: they break into lines, whole.
             key_column(col::bal_name, u"2.Наименование забалансового счета, показателя", 300).from_scheme().wrapped(),
             key_column(col::str_num, u"3.Код строки", 50).from_scheme()},
        .working_fields = {logical_field(flag)},
        .vkl_maska = amounts,
        .dynamic999 = false,
        .members = {.consolidator = consolidator,
                    .rule = {.once_per_institution = true},
                    .tables = {u"g_730"_s, u"g_830"_s},
                    .sum_by = {col::str_num},
                    .summed = amounts},
        .saving = saved_when_spread(is_not_spread),
        .prints = {{.templ_name = "s_730",
                    .title = "СПРАВКА о наличии имущества и обязательств на забалансовых счетах",
                    .header = PrintTemplate::Header::institution,
                    .sheets = {sheet}}},
    };
    for (const AmountColumn& control : kont_of) form.working_fields.push_back(number_field(control, 20, 2));
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        form.columns.push_back(
            amount_column(amounts[at], captions[at]).tint_if(Tint::error, [control = kont_of[at], at](ConstRow row) {
                return row[flag] && row[AmountColumn(amounts[at])] != row[control];
            }));
        form.columns.back().is_read_only = at == 3 || at == 7;
    }
    return form;
}

bool b_730s::refused_at_top_level() {
    const QString inn = organisation().inn.trimmed();
    if (option(voc_kons) || inn.isEmpty()) return false;
    const OrganisationType type = context().OrgType();
    const bool first_kind = context().settings.qmembase.vidbud_bas == 1;
    bool top = false;
    if (type == OrganisationType::budgets) {
        top = inn == context().KodB();
    } else if (type == OrganisationType::financial_body) {
        top = first_kind && inn == context().KodB();
    } else if (type == OrganisationType::administrator || type == OrganisationType::chief_administrator) {
        top = first_kind && inn == context().kppp();
    }
    if (top) tell({"Расчет консолидированного отчета не предусмотрен"});
    return top;
}

Calculation b_730s::from_members() {
    if (refused_at_top_level()) return {.told = true};
    return Calculation::of(lay_on_scheme(summed(members_rows()), scheme(), org_id()));
}

// Off-balance accounts have two digits after that of the kind of support; a debit adds, a credit subtracts.
// What the books show in January is the opening balance, which the end of the period includes.
Calculation b_730s::from_postings() {
    if (refused_at_top_level()) return {.told = true};
    TurnoverCalculation found = from_turnover_file(*this, amounts);
    if (found.file.isEmpty()) return found.calculation;

    const QString inn = organisation().inn.trimmed();
    const int year = context().year();
    Columns key = accounts + Columns{dv};
    for (const PostingSide& side : both_sides)
        key = key + Columns{side.income, side.section, side.article, side.kind, side.kosgu, side.source};
    const Table postings = Postings::read(found.file, month())
                               .filter({col::inn, prik, nd, nk},
                                       [&](ConstRow posting) {
                                           return posting[col::inn].trimmed() == inn &&
                                                  (is_blank(posting[prik]) || posting[prik].contains(u"33")) &&
                                                  (is_off_balance(posting[nd]) || is_off_balance(posting[nk]));
                                       })
                               .summed_by(key);
    if (postings.empty()) return found.calculation;

    const auto in_january = [year](const RuleMatch& match) {
        const QDate date = match.posting[dv];
        return date.year() == year && date.month() == 1;
    };
    const auto by_side = [](const RuleMatch& match, int) { return match.side.is_debit() ? 1 : -1; };
    Table named = scheme();
    named.erase_if([](ConstRow line) { return is_blank(line[col::bal_name]); });
    Table lines = match_scheme(context(), postings, scheme_rules(named, form().sxema, {.digits = 2}),
                               {.groups = {{.columns = opening, .takes = in_january, .factor = by_side},
                                           {.columns = closing, .factor = by_side}},
                                .accounts = same_as_rule(2)});

    // An account's amount stays on its flag line, and the user spreads it over the sub-lines.
    const Lookup flagged(scheme().filter(equals(flag, true)), {col::chet});
    const Lookup scheme_lines(scheme(), {col::str_num});
    for (Row line : lines) {
        const ConstRow own = *scheme_lines.find({line[col::str_num]});
        if (!own[flag] && is_blank(own[scheme_col::usl]) && flagged.contains({own[col::chet]})) {
            for (const AmountColumn& column : opening) line[column] = 0;
            for (const AmountColumn& column : closing) line[column] = 0;
        }
    }
    take_lines(found.calculation, *this, lines);
    return found.calculation;
}

void b_730s::new_templ() {
    if (!make_way_for(*this)) return;
    OpeningRule rule = opening_columns;
    // The reference of 2014 had no column of income-generating activity: its end of the year was that of the target
    // funds, of the state task and the total.
    if (context().year() == 2015) rule.earlier_closing = {c[7], c[8], ColumnName(), c[9]};
    Table lines = opening_lines(*this, rule);
    // Only the lines that the scheme carries keep last year's balances.
    const Lookup carried(
        scheme().filter([](ConstRow line) { return line.get(IntColumn(u"str_num0")).value_or(0) != 0; }),
        {col::str_num});
    for (Row line : lines) {
        if (!carried.contains({line[col::str_num]})) {
            for (const ColumnName& column : amounts) line.set(column, Decimal(0));
        }
    }
    set_rows(lines);
}

Table b_730s::itog_click(Table rows, const Totals&) {
    Table masked = scheme();
    for (Row line : masked) {
        const QString maska = line[col::maska];
        line[col::maska] = QString(4, slice(maska, 1, 1)[0]) + QString(4, slice(maska, 2, 1)[0]);
    }
    Table lines = lay_on_scheme(rows, masked, org_id());
    const Columns entered{c[4], c[5], c[6], c[8], c[9], c[10]};
    std::vector<LinkTotals::ControlSum> controls;
    for (std::size_t at = 0; at < amounts.size(); ++at) lines.add_column(number_field(kont_of[at], 20, 2));
    for (const ColumnName& column : entered) {
        const auto at = std::size_t(std::ranges::find(amounts, column) - amounts.begin());
        controls.push_back({AmountColumn(column), kont_of[at]});
    }
    total_by_links(lines, {.passes = 3,
                           .amounts = entered,
                           .takes = by_sign_only,
                           .control_sums = controls,
                           .controlled = equals(flag, true)});
    for (Row line : lines) {
        line[c[7]] = line[c[4]] + line[c[5]] + line[c[6]];
        line[c[11]] = line[c[8]] + line[c[9]] + line[c[10]];
        line[kont_of[3]] = line[kont_of[0]] + line[kont_of[1]] + line[kont_of[2]];
        line[kont_of[7]] = line[kont_of[4]] + line[kont_of[5]] + line[kont_of[6]];
    }
    update_maska(lines, amounts);
    return lines;
}

ExportTables b_730s::export_fns(Table rows) {
    Table named = with_scheme_names(*this, rows);
    const Lookup unnamed(scheme().filter(equals(col::bal_name, "")), {col::str_num});
    named.add_column(text_field(naimpok, 1));
    for (Row row : named) row[naimpok] = unnamed.contains({row[col::str_num]}) ? "1" : "";
    return tax_tables(*this, named, [](const Table& taken) {
        return split_by_period(taken, opening_columns.opening, opening_columns.closing);
    });
}

}  // namespace
}  // namespace zelmina
