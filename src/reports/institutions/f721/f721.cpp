// Отчет о финансовых результатах деятельности учреждения (0503721): the institution's income and expenses of the
// period by line of its scheme, in the columns of target funds, of the state task and of income-generating
// activity. Any institution calculates it from its postings under instruction 33n by the rules that the scheme's
// lines hold; the consolidating organisation adds up its members' forms.

#include "app/codes.h"
#include "app/lookups.h"
#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "calc/totals/link_totals.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/fixed_lines.h"
#include "reports/engine/registry.h"
#include "reports/engine/tax_tables.h"
#include "storage/paths.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr AmountColumn kont5{u"kont5"}, kont6{u"kont6"};
constexpr IntColumn kont{u"kont"};  // 1 on a line typed by hand that its lines do not add up to
constexpr FlagColumn flag{u"flag"};  // "Контроль записи": a total that may be typed, which its lines must make
constexpr TextColumn kr2_name{u"kr2_name"}, kr3_name{u"kr3_name"};
const Columns shown_amounts{c[4], c[5], c[6]};
const Columns amounts{c[4], c[5], c[6], c[7]};

// Postings whose other side closes the year into the result add nothing.
constexpr QStringView closing_result = u"40130";

QString middle(QStringView account) {
    return slice(account, 2, 5);
}

// A line's analytic code against the KOSGU of an account: "172" is that code, "17X" the group.
bool kosgu_fits(QStringView account, const QString& str_kod) {
    const QString code = str_kod.trimmed();
    if (code.isEmpty()) return true;
    const QString kosgu = slice(account, 7, 3);
    if (code.size() != kosgu.size()) return false;
    for (qsizetype at = 0; at < code.size(); ++at) {
        if (code[at].toUpper() != u'X' && code[at] != kosgu[at]) return false;
    }
    return true;
}

// The acquisition of fixed assets (310), of rights of use (320) and of inventories (340) is reported only where
// the credit is on the account that holds them.
bool credit_admitted(const QString& str_kod, QStringView account) {
    const int code = str_kod.trimmed().toInt();
    const QString held = slice(account, 2, 3);
    if (code == 310 || code == 320) return held == u"106";
    if (code == 340) return held == u"105" || held == u"106";
    return true;
}

// The cost of the work and services sold, set against their income. It was gathered under the KOSGU of its expenses;
// the goods and their mark-up (10527, 10537, 10538) were not, and lower the income they were sold for.
const QStringList cost_accounts{"10960", "10961"};

bool is_cost_against_income(ConstRow posting) {
    return posting[nd].contains(u"4011013") && cost_accounts.contains(middle(posting[nk]));
}

class b_721 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    ExportTables export_fns(Table exported) override;
    // The lines are printed under the form's codes of three digits.
    Printout print_proc(const Table& shown) const override { return {.tables = {with_printed_line_codes(shown)}}; }
    bool mdblclick(ConstRow row, const ColumnName& column) const override {
        return row[flag] && contains(shown_amounts, column);
    }

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;

    Postings taken_postings(const Postings& all);
    Table lines_from(const Table& postings) const;
};

const ReportClass<b_721> registered("b_721");

bool disagrees_with_lines(ConstRow row) {
    return row[kont] == 1;
}

FormDescription b_721::describe() const {
    const auto differs = [](const AmountColumn& own, const AmountColumn& sum) {
        return [=](ConstRow row) { return row[flag] && row[own] != row[sum]; };
    };
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 200),
                key_column(col::chet, u"Код счета", 70),
                key_column(col::str_num, u"2.Код строки", 50),
                key_column(col::str_kod, u"3.Код аналитики", 50),
                amount_column(c[4], u"4.Деятельность с целевыми средствами").red_if(differs(c[4], col::kont4)),
                amount_column(c[5], u"5.Деятельность по государственному заданию").red_if(differs(c[5], kont5)),
                amount_column(c[6], u"6.Приносящая доход деятельность").red_if(differs(c[6], kont6)),
                amount_column(c[7], u"7.Итого").read_only(),
                hidden_column(flag).not_exchanged(),
            },
        .working_fields = {amount_field(col::kont4), amount_field(kont5), amount_field(kont6), integer_field(kont)},
        .vkl_maska = shown_amounts,
        .members = {.consolidator = Consolidator::either,
                    .report_month_only = true,
                    .rule = {.once_per_institution = true},
                    .sum_by = {col::str_num},
                    .summed = amounts},
        .saving = {.kont_save = disagrees_with_lines,
                   .refusal = {"Выделенные суммы должны быть расписаны по строкам",
                               "Запись не может быть осуществлена"},
                   .soer = "(Расписать суммы по сч.40110172)",
                   .checks_totals = true,
                   .saves_in_batch = true},
        .prints = {{.templ_name = "f_721",
                    .title = "ОТЧЕТ О ФИНАНСОВЫХ РЕЗУЛЬТАТАХ ДЕЯТЕЛЬНОСТИ УЧРЕЖДЕНИЯ",
                    .okud = "0503721",
                    .header = PrintTemplate::Header::institution,
                    .every_kind = true}},
    };
}

void b_721::new_templ() {
    set_rows(blank_lines(*this));
    run_totals();
}

// The postings that the form reads: under instruction 33n, with both accounts, on neither the accounts of
// authorisations (second digit 5) nor those that the institution's results leave out; without those of a pair of
// accounts that someone has posted on a total KOSGU; with what the settlements with other creditors net out.
Postings b_721::taken_postings(const Postings& all) {
    const QString inn = organisation().inn.trimmed();
    const auto left_out = [](const QString& account) {
        return slice(account, 2, 1) == u"5" || occurs(middle(account), strio);
    };
    Table postings = all.filter({col::inn, prik, nd, nk},
                                [&](ConstRow posting) {
                                    return posting[col::inn].trimmed() == inn && usl33(posting) &&
                                           !posting[nd].trimmed().isEmpty() && !posting[nk].trimmed().isEmpty() &&
                                           !left_out(posting[nd]) && !left_out(posting[nk]);
                                })
                         .rows();
    if (postings.empty()) return Postings(postings);

    // KOSGU codes that only total others: an amount posted on one of them would be lost to every line.
    const Table kosgu = read_if_present(folder(), u"tspgs").filter(is_total);
    QStringList income_totals, expense_totals;
    for (ConstRow code : kosgu) {
        const QString sections = QString::number(code.get(col::rasdel).value_or(0));
        if (sections.contains(u'1')) income_totals << code[st].trimmed();
        if (sections.contains(u'2')) expense_totals << code[st].trimmed();
    }
    const auto on_total = [&](ConstRow posting) {
        if (posting[gsum].is_zero() || posting[prik].trimmed() != u"33") return false;
        const auto side_on = [&](const PostingSide& side, const QStringList& totals, const TextColumn& code) {
            return totals.contains(slice(posting[side.account], 7, 3)) && !is_blank(posting[code]) &&
                   slice(posting[side.account], 2, 1) != u"5";
        };
        return side_on(debit_side, income_totals, rasdd) || side_on(credit_side, income_totals, rasdd1) ||
               side_on(debit_side, expense_totals, cstv) || side_on(credit_side, expense_totals, cstv1);
    };
    const Table listed = postings.filter(on_total);
    if (!listed.empty()) {
        tell_rows({"По данным проводкам с итоговыми КОСГУ данные не попадут в отчет",
                   listed.sorted_by({nd, nk}),
                   {{nd, "Дебет"}, {nk, "Кредит"}, {gsum, "Сумма"}, {dv, "Дата"}}});
        const Lookup pairs(listed, {nd, nk});
        postings.erase_if([&](ConstRow posting) { return pairs.contains({posting[nd], posting[nk]}); });
    }

    // Settlements with other creditors, reversed ("-" in the text), leave of each group of accounts only what one
    // direction exceeds the other by, on the first posting of that direction.
    const auto facing = [](ConstRow posting) -> QString {
        if (posting[nk].contains(r30406)) return posting[nd].left(4);
        if (posting[nd].contains(r30406)) return posting[nk].left(4);
        return {};
    };
    QStringList groups;
    for (ConstRow posting : postings) {
        const QString group = posting[im].startsWith(u'-') ? facing(posting) : QString();
        if (!group.isEmpty() && group.mid(1) != u"201" && !groups.contains(group)) groups << group;
    }
    for (const QString& group : groups) {
        std::vector<std::size_t> debits, credits;
        Decimal s1 = 0, s2 = 0;
        for (ConstRow posting : postings) {
            if (!posting[im].startsWith(u'-')) continue;
            if (posting[nd].startsWith(group) && posting[nk].contains(r30406) &&
                !posting[nd].contains(closing_result)) {
                debits.push_back(posting.index());
                s1 += posting[gsum];
            } else if (posting[nk].startsWith(group) && posting[nd].contains(r30406) &&
                       !posting[nk].contains(closing_result)) {
                credits.push_back(posting.index());
                s2 += posting[gsum];
            }
        }
        for (const std::size_t at : debits) postings[at][gsum] = 0;
        for (const std::size_t at : credits) postings[at][gsum] = 0;
        if (s1 > s2 && !debits.empty()) postings[debits.front()][gsum] = s1 - s2;
        if (s1 <= s2 && !credits.empty()) postings[credits.front()][gsum] = s2 - s1;
    }
    return Postings(postings);
}

// The scheme's lines with what the postings bring them. A debit match takes `dd`, a credit one `kk`; the kind of
// support of the debit chooses the column, on either side; a line with an analytic code takes only that KOSGU.
Table b_721::lines_from(const Table& postings) const {
    const Table lines = scheme().filter(is_detail);
    SchemeRules rules = scheme_rules(lines, u"templ721"_s);
    // The income keeps what was earned, and the cost of what was sold is an expense by the KOSGU that it was gathered
    // under: each line of expenses also reads the credit of the cost accounts.
    const std::size_t read_from_scheme = rules.rules.rules.size();
    for (ConstRow line : lines) {
        if (!line[col::chet].contains(u"40120")) continue;
        for (const QString& cost : cost_accounts) {
            rules.rules.rules.push_back({u"к"_s, u'0' + cost + u"000"_s, 1, {}, line.index()});
        }
    }
    const auto reads_cost = [&rules, read_from_scheme](const RuleMatch& match) {
        return std::size_t(&match.rule - rules.rules.rules.data()) >= read_from_scheme;
    };
    SchemeMatching how{.groups = {{.columns = {c[4], c[5], c[6]}}}, .kind_of_debit = true};
    how.admits = [&](const RuleMatch& match) {
        const ConstRow line = rules.line_of(match.rule);
        if (middle(match.other_account()) == closing_result) return false;
        if (reads_cost(match) != is_cost_against_income(match.posting)) return false;
        if (!kosgu_fits(match.account(), line[col::str_kod])) return false;
        return match.side.is_debit() || credit_admitted(line[col::str_kod], match.account());
    };
    return match_scheme(context(), postings, rules, how);
}

Calculation b_721::from_postings() {
    const QString& inn = organisation().inn;
    const QString file = turnover_file(context().workplace.dfoxusf, inn);
    if (!file_exists(file)) return {};
    const Postings postings = taken_postings(Postings::read(file, month()));
    if (postings.empty()) return {};

    Table found = rows().structure();
    found.append(lines_from(postings.rows()));
    found = found.sum_by({col::str_num}, Columns{c[4], c[5], c[6]});
    found.fill(col::org_id, org_id());
    found.fill(col::month_n, month());
    Calculation calculation = Calculation::of(found);
    calculation.on_save = copies_on_save({file}, context().folder());
    return calculation;
}

// What a line does with the sum of its lines: a total takes it, except where a controlled line holds an amount typed
// by hand; a line with ">=" keeps its own amount when that is the larger.
Takes taken_by(ConstRow line) {
    const QString znak = line[col::znak].trimmed();
    if (znak == u">=") return Takes::larger;
    if ((znak == u"=" || znak.isEmpty()) && line[col::calc_mark]) {
        return line[flag] ? Takes::sum_where_empty : Takes::sum;
    }
    return Takes::nothing;
}

Table b_721::itog_click(Table rows, const Totals&) {
    Table lines = lay_on_scheme(rows, scheme(), org_id());
    total_by_links(lines, {.passes = 6,
                           .amounts = amounts,
                           .takes = taken_by,
                           .control_sums = {{c[4], col::kont4}, {c[5], kont5}, {c[6], kont6}},
                           .controlled = [](ConstRow line) { return line[flag]; }});
    for (Row line : lines) {
        line[kont] =
            line[flag] && (line[c[4]] != line[col::kont4] || line[c[5]] != line[kont5] || line[c[6]] != line[kont6])
                ? 1
                : 0;
    }
    update_maska(lines, shown_amounts);
    for (Row line : lines) line[c[7]] = line[c[4]] + line[c[5]] + line[c[6]];
    lines.erase_if([](ConstRow line) {
        return line[col::str_num] == control_line_999 &&
               (abs(line[c[4]]) + abs(line[c[5]]) + abs(line[c[6]])).is_zero();
    });
    return lines.sorted_by({col::org_id, col::str_num});
}

// The tax service's tables, each line with the short names that its elements take.
ExportTables b_721::export_fns(Table exported) {
    return tax_tables(*this, with_scheme_names(*this, exported, {kr_name, kr1_name, kr2_name, kr3_name}));
}

}  // namespace
}  // namespace zelmina
