// The lines of an institution's balance from its postings, by the rules that the scheme's lines hold.

#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "app/turnover_files.h"
#include "calc/postings/postings.h"
#include "calc/postings/scheme_rules.h"
#include "calc/totals/link_totals.h"
#include "expr/expression.h"
#include "reports/engine/creport.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/institutions/balance/balance.h"
#include "storage/paths.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;

constexpr TextColumn chetm{u"chetm"};  // the codes that a line subtracts
constexpr TextColumn chet2{u"chet2"};  // those of `chet` that are not shown by counterparty
constexpr TextColumn nd000{u"nd000"};  // the synthetic account of a counterparty's balance
constexpr TextColumn side_code{u"kod"};
constexpr TextColumn balance_side{u"side"};  // of a line shown by counterparty: "д" or "к"

const std::array opening{c[3], c[4], c[5]}, closing{c[7], c[8], c[9]};

bool is_opening(const RuleMatch& match) {
    return match.other_account().isEmpty();
}

QString codes_in(const QString& text) {
    static const QRegularExpression code("[0-9]{9}");
    QStringList codes;
    for (const QRegularExpressionMatch& found : code.globalMatch(text)) codes << found.captured();
    return codes.join(u',');
}

// "д" for a line of debit balances, "к" for one of credit balances, else nothing.
QString split_side(ConstRow line) {
    const QString text = line[scheme_col::chet1];
    if (codes_in(text).isEmpty()) return {};
    return text.contains(u'д', Qt::CaseInsensitive)   ? u"д"_s
           : text.contains(u'к', Qt::CaseInsensitive) ? u"к"_s
                                                      : QString();
}

// The scheme with the lists that the three kinds of rules read.
Table with_lists(const Table& scheme) {
    Table lines = scheme;
    lines.add_columns({text_field(chet2, 254), text_field(chetm, 254)});
    for (Row line : lines) {
        QString added = codes_in(line[col::chet]);
        if (!split_side(line).isEmpty()) {
            for (const QString& split : codes_in(line[scheme_col::chet1]).split(u',')) added.remove(split);
        } else {
            line[scheme_col::chet1] = "";
        }
        line[chet2] = added;
    }
    return lines;
}

// The budget code of a side: its administrator, then the income with its section, the source or the expense.
QString code_of(ConstRow posting, const PostingSide& side) {
    const QString administrator = slice(posting[side.administrator], 1, 3);
    if (!is_blank(posting[side.income])) {
        const QString section = posting[rasd769].trimmed();
        return administrator + (section.isEmpty() ? u"0000"_s : slice(section, 1, 4)) +
               slice(posting[side.income], 5, 13) + u"   "_s;
    }
    if (!is_blank(posting[side.source])) return administrator + slice(posting[side.source], 1, 17) + u"   "_s;
    return administrator + slice(posting[side.section], 1, 4) + slice(posting[side.article], 1, 10) +
           slice(posting[side.kind], 1, 3) + slice(posting[side.kosgu], 1, 3);
}

QString party_of(ConstRow posting, const PostingSide& side) {
    const QString own = posting[side.party];
    return own.isEmpty() ? posting[n_org] : own;
}

Table lines_by_list(const Context& context, const Table& postings, const Table& lines, const QString& name,
                    const TextColumn& list, SchemeMatching how) {
    return match_scheme(context, postings, scheme_rules(lines, name, {.accounts = list}), how);
}

// A counterparty's debit balance on one line and its credit balance on the other leave only their difference. Each
// line of a side shows the same balance (a line and the line that singles part of it out), so the first line of
// each side stands for it, and every line of the larger side shows the difference. A line's balance may come in
// several groups, parted by the accounts that a condition names: it is their sum, and it stays on the first of them.
void net_sides(Table& groups, const Lookup& sides) {
    using Lines = std::map<int, std::vector<std::size_t>>;  // the groups of each line, by its number
    std::map<std::tuple<QString, QString, QString>, std::map<QString, Lines>> by_balance;
    for (ConstRow group : groups) {
        const auto line = sides.find({group[col::str_num]});
        if (!line) continue;
        by_balance[{group[nd000], group[side_code], group[n_org]}][(*line)[balance_side]][group[col::str_num]]
            .push_back(group.index());
    }
    for (auto& [balance, by_side] : by_balance) {
        if (by_side.size() < 2) continue;
        const Lines& debit = by_side.at(u"д"_s);
        const Lines& credit = by_side.at(u"к"_s);
        for (const AmountColumn& column : {c[3], c[4], c[5], c[7], c[8], c[9]}) {
            const auto of_first_line = [&](const Lines& lines) {
                Decimal sum = 0;
                for (const std::size_t at : lines.begin()->second) sum += groups[at][column];
                return sum;
            };
            const auto show = [&](const Lines& lines, const Decimal& amount) {
                for (const auto& [number, parts] : lines) {
                    for (std::size_t k = 0; k < parts.size(); ++k)
                        groups[parts[k]][column] = k == 0 ? amount : Decimal(0);
                }
            };
            const Decimal net = of_first_line(debit) - of_first_line(credit);
            show(debit, net > 0 ? net : Decimal(0));
            show(credit, net < 0 ? -net : Decimal(0));
        }
    }
}

}  // namespace

Table balance_postings(const Postings& postings, const QString& inn, const Table& scheme) {
    Columns key = accounts + Columns{n_org, rasd769};
    for (const PostingSide& side : both_sides) {
        key = key + Columns{side.administrator, side.income, side.source, side.section,
                            side.article,       side.kind,   side.kosgu,  side.party};
    }
    for (ConstRow line : scheme.distinct({scheme_col::usl})) {
        if (is_blank(line[scheme_col::usl])) continue;
        for (const ColumnName& column : Expression(line[scheme_col::usl]).columns()) {
            const bool is_posting_field = std::ranges::any_of(
                posting_fields(), [&](const Field& field) { return field.name == column && !field.is_numeric(); });
            if (is_posting_field && !contains(key, column)) key.push_back(column);
        }
    }
    const auto is_off_balance = [](const QString& account) { return account.trimmed().size() == 3; };
    return postings
        .filter({col::inn, prik, nd, nk},
                [&](ConstRow posting) {
                    return posting[col::inn].trimmed() == inn &&
                           (is_blank(posting[prik]) || posting[prik].contains(u"33")) && !is_off_balance(posting[nd]) &&
                           !is_off_balance(posting[nk]);
                })
        .summed_by(key);
}

Table balance_from_postings(const Context& context, const Table& postings, const Table& scheme,
                            const QString& scheme_name) {
    const Table lines = with_lists(scheme);

    Table found = lines_by_list(context, postings, lines, scheme_name, chet2,
                                {.groups = {{.columns = opening, .takes = is_opening}, {.columns = closing}}});

    const auto subtracted = [](const RuleMatch& match, int column) {
        if (column == 1) return match.rule.value;
        return match.side.is_debit() ? 1 : -1;
    };
    found.append(lines_by_list(context, postings, lines, scheme_name, chetm,
                               {.groups = {{.columns = opening, .takes = is_opening, .factor = subtracted},
                                           {.columns = closing, .factor = subtracted}}}));

    Table sides = lines.filter([](ConstRow line) { return !is_blank(line[scheme_col::chet1]); });
    sides.add_column(text_field(balance_side, 1));
    for (Row line : sides) line[balance_side] = split_side(line);
    const Lookup side_of(sides, {col::str_num});
    SchemeMatching split{
        .groups = {{.columns = opening,
                    .takes = is_opening,
                    .factor = [](const RuleMatch& match, int) { return std::abs(match.rule.value); }},
                   {.columns = closing, .factor = [](const RuleMatch&, int) { return 1; }}},
        .admits = {},
        .fields = {text_field(nd000, 5), text_field(side_code, 23), text_field(n_org, 254)},
        .describe =
            [](Row row, const RuleMatch& match) {
                row[nd000] = slice(match.account(), 2, 5);
                row[side_code] = code_of(match.posting, match.side);
                row[n_org] = party_of(match.posting, match.side);
            },
        .key = {nd000, side_code, n_org},
        .before_conditions = [&](Table& groups) { net_sides(groups, side_of); },
    };
    const SchemeRules split_rules = scheme_rules(sides, scheme_name, {.accounts = scheme_col::chet1});
    split.admits = [&](const RuleMatch& match) {
        return split_rules.line_of(match.rule)[balance_side] == match.side.dk;
    };
    found.append(match_scheme(context, postings, split_rules, split));

    Table result = lines.select({col::str_num});
    for (const AmountColumn& column : {c[3], c[4], c[5], c[7], c[8], c[9]}) result.add_column(amount_field(column));
    result.append(found);
    return result.sum_by({col::str_num});
}

std::optional<Consolidator> consolidator_of_institutions(const creport& report, bool is_separating) {
    if (is_separating) return std::nullopt;
    for (const Consolidator who : {Consolidator::chief_administrator, Consolidator::budget_code}) {
        if (consolidates(report.context(), report.organisation(), who)) return who;
    }
    return std::nullopt;
}

TurnoverCalculation from_turnover_file(const creport& report, const Columns& partner_amounts) {
    const QString file = turnover_file(report.context().workplace.dfoxusf, report.organisation().inn);
    if (!file_exists(file)) return {};
    TurnoverCalculation found{file};
    if (!may_calculate_over(report, partner_amounts, found.calculation.replaced)) {
        return {.calculation = {.told = true}};
    }
    found.calculation.on_save = copies_on_save({file}, report.context().folder());
    return found;
}

void take_lines(Calculation& calculation, const creport& report, Table lines) {
    lines.add_columns({integer_field(col::org_id), integer_field(col::month_n)});
    lines.fill(col::org_id, report.org_id());
    lines.fill(col::month_n, report.month());
    calculation.end = Calculation::End::replaced;
    calculation.rows = lay_on_scheme(lines, report.scheme(), report.org_id());
}

}  // namespace zelmina
