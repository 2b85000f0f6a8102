// Отчет о финансовых результатах деятельности учреждения (0503721): the institution's income and expenses of the
// period by line of its scheme, in the columns of target funds, of the state task and of income-generating
// activity. Any institution calculates it from its postings under instruction 33n by the rules that the scheme's
// lines hold; the consolidating organisation adds up its members' forms.

#include <set>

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
constexpr QStringView expenses = u"40120";
// The income from work and services sold (KOSGU 13x), which their cost is charged to.
constexpr QStringView income_of_sales = u"4011013";

QString middle(QStringView account) {
    return slice(account, 2, 5);
}

// The ten ways in which a line of the scheme reads an account of a posting, tried on the debit and on the credit.
enum class Reading {
    listed_synthetic = 1,  // the synthetic account is one of the line's list of accounts
    listed_account,        // the account without its kind of support is one of the line's
    listed_with_kind,      // the whole account is one of the line's
    kosgu,                 // the KOSGU is the line's analytic code
    kosgu_group,           // the KOSGU is of the line's group ("13X"), off the expenses
    expense_kosgu,         // an expense, or the cost charged to income, under the line's KOSGU
    account_of_four,       // the line's code stands for an account of four digits ("010960000")
    account_of_three,      // ... of three ("010500000")
    account_of_six,        // ... of six ("040110100")
    within_account,        // the line's code occurs in the account
};
constexpr std::array all_readings{
    Reading::listed_synthetic, Reading::listed_account, Reading::listed_with_kind, Reading::kosgu,
    Reading::kosgu_group,      Reading::expense_kosgu,  Reading::account_of_four,  Reading::account_of_three,
    Reading::account_of_six,   Reading::within_account};

// What a reading asks of the line: whether it has a condition, an analytic code, factors and its code's form.
bool line_reads(ConstRow line, Reading reading) {
    const bool conditioned = !is_blank(line[scheme_col::usl]);
    const QString kod = line[col::str_kod].trimmed();
    const QString chet = line[col::chet].trimmed();
    const bool factors = line[scheme_col::dd] != 0 && line[scheme_col::kk] != 0;
    switch (reading) {
        case Reading::listed_synthetic:
            return conditioned && !kod.isEmpty() && chet.size() > 9 && chet.startsWith(u'0');
        case Reading::listed_account: return !conditioned && !kod.isEmpty() && factors && chet.startsWith(u'0');
        case Reading::listed_with_kind: return !conditioned && !kod.isEmpty() && factors && !chet.startsWith(u'0');
        case Reading::kosgu: return conditioned && !kod.isEmpty() && !kod.contains(u'X') && !chet.contains(u"40120");
        case Reading::kosgu_group: return conditioned && kod.contains(u'X');
        case Reading::expense_kosgu: return conditioned && !kod.isEmpty();
        case Reading::account_of_four:
            return conditioned && kod.isEmpty() && chet.endsWith(u"0000") && slice(chet, 5, 1) != u"0";
        case Reading::account_of_three: return conditioned && kod.isEmpty() && chet.endsWith(u"00000");
        case Reading::account_of_six: return !conditioned && kod.isEmpty() && chet.endsWith(u"00");
        case Reading::within_account: return conditioned && kod.isEmpty();
    }
    return false;
}

// Whether the line reads the matched account of a posting so.
bool reads(ConstRow line, Reading reading, const RuleMatch& match) {
    const QString a = match.account(), b = match.other_account();
    const QString kod = line[col::str_kod].trimmed();
    const QString chet = line[col::chet].trimmed();
    switch (reading) {
        case Reading::listed_synthetic: return occurs(middle(a), chet);
        case Reading::listed_account: return occurs(slice(a, 2, 8), chet);
        case Reading::listed_with_kind: return occurs(slice(a, 1, 9), chet);
        case Reading::kosgu: return slice(a, 7, 3) == kod;
        case Reading::kosgu_group: return slice(a, 7, 2) == slice(kod, 1, 2) && !a.contains(expenses);
        case Reading::expense_kosgu:
            return slice(a, 7, 3) == kod &&
                   (a.contains(expenses) ||
                    (!match.side.is_debit() && b.contains(income_of_sales) && slice(a, 2, 3) == u"109"));
        case Reading::account_of_four: return slice(chet, 2, 4) == slice(a, 2, 4);
        case Reading::account_of_three: return slice(chet, 2, 3) == slice(a, 2, 3);
        case Reading::account_of_six: return slice(chet, 2, 6) == slice(a, 2, 6);
        case Reading::within_account: return occurs(slice(chet, 2, 8), a);
    }
    return false;
}

// The acquisition of fixed assets (310), of rights of use (320) and of inventories (340) is reported only where
// the credit is on the account that holds them; read by an expense's KOSGU, the rights of use are not held back.
bool credit_admitted(Reading reading, const QString& str_kod, QStringView account) {
    if (reading != Reading::kosgu && reading != Reading::kosgu_group && reading != Reading::expense_kosgu) return true;
    const int code = str_kod.trimmed().toInt();
    const QString held = slice(account, 2, 3);
    if (code == 310 || (code == 320 && reading != Reading::expense_kosgu)) return held == u"106";
    if (code == 340) return held == u"105" || held == u"106";
    return true;
}

// The cost of the work, services and goods sold, charged to their income, which a line with an analytic code reads
// with the sign turned: it is an expense of the period, not a loss of income.
const QStringList cost_accounts{"10960", "10961", "10527", "10537", "10538"};

bool is_cost_against_income(ConstRow result) {
    return result[nd].contains(income_of_sales) && cost_accounts.contains(middle(result[nk]));
}

// Other programs know the lines by their analytic codes. A line that the scheme reads by its accounts alone (the
// costs, the deferred incomes and expenses, the reserves) has none: it goes to Keysystems under its printed line code,
// unless that is the analytic code of a line, so that each code of the file names one line.
Lookup uncoded_lines(const Table& scheme) {
    std::set<QString> analytic;
    for (ConstRow line : scheme) {
        if (!is_blank(line[col::str_kod])) analytic.insert(line[col::str_kod].trimmed());
    }
    return Lookup(scheme.filter([&](ConstRow line) {
        return is_detail(line) && is_blank(line[col::str_kod]) && !analytic.contains(str_templ(line[col::str_num]));
    }),
                  [](ConstRow line) { return Key{str_templ(line[col::str_num])}; });
}

class b_721 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    ExportTables export_fns(Table exported) override;
    KeysystemsSteps keysystems_steps() override {
        return {{"lines without an analytic code", {}, [this](Table rows, KeysystemsExport&) {
                     const Lookup uncoded = uncoded_lines(scheme());
                     for (Row row : rows) {
                         const QString code = str_templ(row[col::str_num]);
                         if (is_detail(row) && is_blank(row[col::str_kod]) && uncoded.contains({code}))
                             row[col::str_kod] = code;
                     }
                     return rows;
                 }}};
    }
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
    Table import_rows(Table rows, const ImportOptions& options) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    void find_lines(Table& rows, const ImportOptions& options) const;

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

// Other programs know the lines by their analytic codes alone, which the scheme gives once each. Our Keysystems files
// give the lines that have none their line codes, which the row then leaves for its line's empty analytic code.
void b_721::find_lines(Table& rows, const ImportOptions& options) const {
    if (!rows.has(col::str_kod) || !rows.has(col::str_num)) return;
    const Lookup by_code(scheme(), trimmed(col::str_kod));
    const std::optional<Lookup> by_line_code =
        options.source == ImportSource::keysystems ? std::optional(uncoded_lines(scheme())) : std::nullopt;
    for (Row row : rows) {
        if (row[col::str_num] != 0) continue;
        const QString code = row[col::str_kod].trimmed();
        if (code.isEmpty()) continue;
        if (const auto line = by_code.find({code})) {
            row[col::str_num] = (*line)[col::str_num];
        } else if (const auto uncoded = by_line_code ? by_line_code->find({code}) : std::nullopt) {
            row[col::str_num] = (*uncoded)[col::str_num];
            row[col::str_kod] = QString();
        }
    }
}

// The user sees the lines as the form keeps them.
void b_721::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::package) find_lines(preview.rows, options);
}

// A row that finds no line is listed with its figures before it leaves the report.
Table b_721::import_rows(Table rows, const ImportOptions& options) {
    // A package carries the sender's own lines.
    if (options.source == ImportSource::package || !rows.has(col::str_kod)) return rows;
    find_lines(rows, options);
    const RowTest has_no_line = equals(col::str_num, 0);
    tell_dropped(rows.filter(has_no_line).filter(is_detail));
    rows.erase_if(has_no_line);
    return rows;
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

// The scheme's lines with what the postings bring them. Each line reads each side of a posting in every way that its
// fields allow, never against the closing of the year; a debit match takes `dd`, a credit one `kk`, and the kind of
// support of the debit chooses the columns on either side. A line's condition is tested on what a pair of accounts
// and an income code brings it, and the cost charged to income comes with its sign turned.
Table b_721::lines_from(const Table& postings) const {
    SchemeRules rules{u"templ721"_s, scheme(), {u"chet"_s}, scheme_col::usl};
    std::vector<Reading> readings;
    for (ConstRow line : rules.lines) {
        for (const Reading reading : all_readings) {
            if (!line_reads(line, reading)) continue;
            for (const PostingSide* side : {&debit_side, &credit_side}) {
                const int factor = line[side->is_debit() ? scheme_col::dd : scheme_col::kk];
                rules.rules.rules.push_back({side->dk.toString(), {}, factor, {}, line.index()});
                readings.push_back(reading);
            }
        }
    }
    const auto reading_of = [&](const RuleMatch& match) {
        return readings[std::size_t(&match.rule - rules.rules.rules.data())];
    };
    const SchemeMatching how{
        .groups = {{.columns = {c[4], c[5], c[6]}}},
        .kind_of_debit = true,
        // Which account a line reads is its reading's to say.
        .accounts = [](QStringView, QStringView) { return true; },
        .admits =
            [&](const RuleMatch& match) {
                if (middle(match.other_account()) == closing_result) return false;
                const ConstRow line = rules.line_of(match.rule);
                const Reading reading = reading_of(match);
                return reads(line, reading, match) &&
                       (match.side.is_debit() || credit_admitted(reading, line[col::str_kod], match.account()));
            },
        // The income code of a credit, and of a debit only where the line lists synthetic accounts.
        .describe =
            [&](Row row, const RuleMatch& match) {
                if (match.side.is_debit()) {
                    row.set(rasdd1, reading_of(match) == Reading::listed_synthetic ? match.posting[rasdd] : QString());
                }
            },
        .key = {nd, nk, rasdd1},
    };
    Table found = match_scheme(context(), postings, rules, how);
    const Lookup codes(rules.lines, {col::str_num});
    for (Row result : found) {
        const auto line = codes.find({result[col::str_num]});
        if (!line || is_blank((*line)[col::str_kod]) || !is_cost_against_income(result)) continue;
        for (const AmountColumn& column : {c[4], c[5], c[6]}) result[column] = -result[column];
    }
    return found;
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
