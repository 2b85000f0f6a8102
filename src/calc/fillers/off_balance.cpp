// The filler of the references to the balances: what lies on the off-balance accounts.

#include "calc/columns.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using namespace post;

constexpr FlagColumn flag{u"flag"};  // the user spreads the line's amounts over the lines below it
constexpr AmountColumn at_start = col::c[4], at_end = col::c[5];

const Columns line_columns{col::str_num, col::bal_name, col::chet, col::znak, flag, col::calc_mark};
const Columns analytics = income_codes + source_codes + expense_codes + Columns{st, st1, pri};

bool is_off_balance(const QString& account) {
    return account.trimmed().size() == 3;
}

// Account 19 holds the unidentified receipts of past years. A chief administrator reports its own, which have a note.
bool is_foreign_receipt(ConstRow posting, const QString& kppp) {
    return std::ranges::any_of(both_sides, [&](const PostingSide& side) {
        return is_off_balance(posting[side.account]) && posting[side.account].endsWith(u"19") &&
               (posting[side.administrator] != kppp || posting[pri].isEmpty());
    });
}

// The scheme's lines serve as rules; a rule's value is the place of its line, negative for the credit.
AccountRules rules_of(const Table& lines) {
    AccountRules rules{.suffix = "sl", .source = "Схема справки по забалансовым счетам"};
    for (ConstRow line : lines) {
        const int place = int(line.index()) + 1;
        const QString account = u'0' + line[col::chet].trimmed(), condition = line[scheme_col::usl].trimmed();
        rules.rules.push_back({debit_side.dk.toString(), account, place, condition});
        rules.rules.push_back({credit_side.dk.toString(), account, -place, condition});
    }
    return rules;
}

RuleAmounts by_date(const FillerRun& run) {
    const SupportKind* budget = run.kinds.find(run.plat_mark1);
    return {{at_start, at_end},
            [digits = (budget ? budget->vbdi : QString()) + u'0', year = run.context.year()](Row row,
                                                                                             const RuleMatch& match) {
                if (!occurs(match.account().left(1), digits)) return;
                row[is_of_january(match.posting, year) ? at_start : at_end] = match.amount();
            }};
}

// The lines below a controlled one would each get the whole account, so they are left for the user to fill.
void clear_parts_of_controlled_lines(Table& rows) {
    const Table controlled = rows.filter([](ConstRow row) { return row[flag] && !is_blank(row[col::znak]); });
    for (Row row : rows) {
        const auto is_above = [&](ConstRow line) { return line[col::chet].trimmed() == row[col::chet].trimmed(); };
        if (!row[flag] && controlled.any(is_above)) clear_amounts(row, {at_start, at_end});
    }
}

}  // namespace

Filling zap130s(FillerRun& run, int balance) {
    const Table lines = run.table(u"templs20").filter([&](ConstRow line) {
        return occurs(QString::number(balance), line[scheme_col::imot]);
    });
    Table groups = run.q01
                       .filter(accounts + Columns{prik},
                               [](ConstRow entry) {
                                   return usl191(entry) && (is_off_balance(entry[nd]) || is_off_balance(entry[nk]));
                               })
                       .summed_by(Columns{dv, col::inn} + accounts + administrators + analytics);
    if (balance == 130) groups.erase_if([&](ConstRow group) { return is_foreign_receipt(group, run.context.kppp()); });

    const auto take_line = [&](Row row, const RuleMatch& match) {
        row.assign(lines[std::abs(match.rule.value) - 1], line_columns);
    };
    const Candidates found =
        match_rules(run.context, run.with_organisations(groups, run.plat_mark1), rules_of(lines),
                    {.accounts = std::equal_to<QStringView>(),
                     .admits = [](const RuleMatch& match) { return is_off_balance(match.account()); },
                     .fields = lines.select(line_columns).fields(),
                     .describe = take_line,
                     .amounts = by_date(run),
                     .summed_by = Columns{col::org_id, col::str_num, dk} + analytics});
    if (found.rows.empty()) return {};

    Table rows = found.rows.select(Columns{col::org_id, col::month_n, at_start, at_end} + line_columns)
                     .sum_by({col::org_id, col::str_num, col::bal_name}, {at_start, at_end});
    for (Row row : rows) row[at_end] += row[at_start];
    clear_parts_of_controlled_lines(rows);
    return {.rows = rows, .counted = true};
}

}  // namespace zelmina
