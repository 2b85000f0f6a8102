/*
 * Lays out one organisation's accounts from its postings, in a single table that grows in stages.
 * The postings pass through the account rules twice, first as balances and then as turnovers, and
 * both passes end as rows with the same four amounts. Those rows are summed into details, from
 * which the totals of accounts and groups are made. The scheme's lines then read the totals back
 * out of the result, so they can be appended only after the totals exist. A kind of support
 * without a test of its own stops the work before any posting is read.
 */
#include "control/references/balance_grouping.h"

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "app/turnover_files.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/postings/postings.h"
#include "calc/postings/rule_matcher.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using namespace reference_col;
using namespace post;

constexpr AmountColumn opening = col::c[3], increase = col::c[4], decrease = col::c[5], closing = col::c[6];
const Columns amounts{opening, increase, decrease, closing};
constexpr AmountColumn amount{u"amount"};
constexpr TextColumn zn{u"zn"};  // the sign of a summed amount, for the rules' conditions
constexpr TextColumn sort_key{u"sort_key"};

// Which postings a kind of support reads: its instruction, and the digits that begin the accounts it keeps.
struct KindTest {
    QString instruction;
    QString digits;
};

// The digits are a set of characters, not a prefix: other purposes get two of them, and
// contributions looks the first character of an account up among them. A kind whose digit meets
// none of these cases throws, which is what require_balance_of_kind relies on.
KindTest kind_test(const Context& context, const QString& kind) {
    const QString digit = SupportKinds(context.folder()).vbd(kind);
    if (digit == digit_of(Funding::budget)) return {u"191"_s, digit};
    if (digit == digit_of(Funding::other_purposes)) return {u"33"_s, digit + digit_of(Funding::capital_investment)};
    if (digit == digit_of(Funding::own_income) || digit == digit_of(Funding::state_assignment)) return {u"33"_s, digit};
    throw Error(u"Для выбранного вида деятельности расчет не предусмотрен"_s);
}

// The accounts of the lines that the scheme shows in detail: whole groups, and sub-accounts.
class SchemeAccounts {
public:
    // The first character of an entry is skipped, as is the first character of an account in
    // lists, so the two are compared from the second on. "д20500" has "00" at positions 4 and 5
    // and lists the whole group 205; "д20551" lists the sub-account 20551 alone.
    explicit SchemeAccounts(const Table& scheme) {
        for (ConstRow line : scheme) {
            for (const QString& entry : line[TextColumn(u"chet1")].split(u',', Qt::SkipEmptyParts)) {
                const QString account = entry.trimmed();
                if (account.size() < 6) continue;
                if (account.mid(4, 2) == u"00")
                    groups_ << account.mid(1, 3);
                else
                    sub_accounts_ << account.mid(1, 5);
            }
        }
    }
    // An account listed both ways is taken once.
    bool lists(QStringView account) const {
        return groups_.contains(account.mid(1, 3).toString()) || sub_accounts_.contains(account.mid(1, 5).toString());
    }
    // Whether a line's accounts take a total: a whole group's by its three digits, a sub-account's by its five.
    static bool takes(QStringView chet1, ConstRow total) {
        // The two kinds of total never answer for the same entry: a whole group takes the "ВСЕГО"
        // rows, a sub-account the others. Otherwise an amount would reach the line twice, through
        // its account and through its group. Several matching entries still take a total once,
        // since the first match returns.
        const QString& account = total[synthetic_account];
        const bool of_group = total[col::kod].startsWith(u"ВСЕГО");
        for (const QStringView entry : chet1.split(u',')) {
            const QStringView listed = entry.trimmed();
            if (listed.size() < 6) continue;
            const bool whole_group = listed.mid(4, 2) == u"00";
            if (whole_group && of_group && listed.mid(1, 3) == QStringView(account).mid(1, 3)) return true;
            if (!whole_group && !of_group && listed.mid(1, 5) == QStringView(account).mid(1, 5)) return true;
        }
        return false;
    }

private:
    QStringList groups_, sub_accounts_;
};

// The code of a side: its administrator, then its income or source code, or else its expense code and КОСГУ.
QString code_of(ConstRow posting, const PostingSide& side) {
    // The parts are padded to fixed widths, so a short or empty part does not shift those after
    // it. With an income or source code the result has 3 + 17 = 20 characters, otherwise 3 + 4 +
    // 10 + 3 + 3 = 23, the width of kod.
    const QString administrator = padded(posting[side.administrator].left(3), 3);
    if (!posting[side.income].isEmpty()) return administrator + padded(posting[side.income].left(17), 17);
    if (!posting[side.source].isEmpty()) return administrator + padded(posting[side.source].left(17), 17);
    return administrator + padded(posting[side.section].left(4), 4) + padded(posting[side.article].left(10), 10) +
           padded(posting[side.kind].left(3), 3) + padded(posting[side.kosgu].left(3), 3);
}

QString synthetic_of(QStringView account) {
    return account.left(6).toString() + u"000"_s;
}

// The class is the second character: "220551000" gives 2 and "230211000" gives 3. A shorter
// account gives a null character, which equals neither class and so falls to neither side.
QChar class_of(QStringView account) {
    return account.size() > 1 ? account[1] : QChar();
}

// The postings of the month, from the file that its calculation reads, summed by what the layout tells apart. Each
// month of a turnover file holds the year so far, so one month is the whole year of its balance.
Table postings_of(const Context& context, const Organisation& organisation, int month) {
    const QString folder = main_fil(context, organisation.inn).dfoxusf;
    const QString file = turnover_file(folder, organisation.inn);
    if (!file_exists(file)) throw Error(u"Не найден файл с исходными данными "_s + file, u"Возврат"_s);
    Postings postings = Postings::read(file, month);
    // An older file names one counterparty for both sides.
    if (!postings.any({n_org_d, n_org_k},
                      [](ConstRow row) { return !row[n_org_d].isEmpty() || !row[n_org_k].isEmpty(); })) {
        // Done only when no posting at all names a counterparty by side. In a file that names even
        // one, the empty ones stay empty.
        postings.update({n_org, n_org_d, n_org_k}, [](Row row) {
            row[n_org_d] = row[n_org];
            row[n_org_k] = row[n_org];
        });
    }
    // Where the budget's own books are kept beside, the opening balances without a counterparty, and the transfers'
    // receivables that they hold, are theirs.
    const QString budget_file = context.KodB().isEmpty() ? QString() : budget_turnover_file(folder, context.KodB());
    if (!budget_file.isEmpty() && file_exists(budget_file)) {
        // Postings with both accounts pass this filter even without a counterparty. An empty KodB
        // leaves budget_file empty, and then nothing is filtered.
        postings = postings.filter({nd, nk, n_org}, [](ConstRow row) {
            const bool one_sided = row[nd].isEmpty() || row[nk].isEmpty();
            if (one_sided && row[n_org].isEmpty()) return false;
            return !(row[nd].isEmpty() && row[nk].contains(u"20551") && row[n_org].contains(u"Трансферты"));
        });
    }
    // Postings that differ only in columns outside this key become one row. The instruction, the
    // codes and the counterparties of both sides are in it because contributions still reads them
    // from the summed rows.
    Columns key = accounts + administrators + income_codes + source_codes + expense_codes +
                  Columns{st, st1, n_org, n_org_d, n_org_k, prik};
    return postings.summed_by(key);
}

// The rule's side of each posting that the kind reads, summed by what tells balances or turnovers apart; the
// conditions see the sums.
Table contributions(const Context& context, const Table& postings, const AccountRules& rules, const KindTest& kind,
                    bool turnovers) {
    const auto admits = [&](const RuleMatch& match) {
        const QString account = match.account();
        // The empty account has to be turned away before the digits are tested: an empty string is
        // contained in any string, so it would pass the next test.
        if (account.isEmpty() || match.posting[prik].trimmed() != kind.instruction) return false;
        if (!kind.digits.contains(account.left(1))) return false;
        // A posting with one account is a balance brought in, not a movement, so it counts among
        // the balances but not among the turnovers.
        return !turnovers || !match.other_account().isEmpty();
    };
    const Candidates found =
        match_rules(context, postings, rules,
                    {.admits = admits,
                     .fields = {text_field(synthetic_account, 9), text_field(col::kod, 23), text_field(zn, 1)},
                     .describe =
                         [turnovers](Row row, const RuleMatch& match) {
                             row[synthetic_account] = synthetic_of(match.account());
                             row[col::kod] = code_of(match.posting, match.side);
                             row[n_org] = match.posting[match.side.party];
                             if (turnovers) {
                                 // A turnover keeps both accounts as the posting has them, since
                                 // it is shown by correspondence; which of them is its own is
                                 // later told by dk.
                                 row[nd] = match.posting[nd].left(9);
                                 row[nk] = match.posting[nk].left(9);
                                 row[post::prost] = match.side.dk.toString();
                                 row[amount] = match.posting[gsum];
                             } else {
                                 // The matched account goes into nd whichever side of the posting
                                 // it stood on, so that the debits and credits of one account meet
                                 // in one sum.
                                 row[nd] = match.account().left(9);
                                 row[nk] = QString();
                             }
                         },
                     .amounts = by_factor(amount),
                     .summed_by = turnovers ? Columns{post::dk, synthetic_account, nd, nk, col::kod, n_org}
                                            : Columns{post::prost, nd, synthetic_account, col::kod, n_org},
                     .before_conditions =
                         [](Table& rows) {
                             // Runs on the summed rows. A sum of zero gets an empty sign, neither
                             // plus nor minus. The copy in gsum is also what balance_by_accounts
                             // later takes as the amount of a turnover.
                             for (Row row : rows) {
                                 row[gsum] = row[amount];
                                 row[zn] = row[amount] > 0 ? u"+"_s : row[amount] < 0 ? u"-"_s : QString();
                             }
                         }});
    return found.rows;
}

// The part of a row that belongs to the asset side (or, with `asset` false, to the liability side).
Decimal part_of_balance(QChar account_class, Decimal value, bool asset) {
    const QChar own = asset ? u'2' : u'3', other = asset ? u'3' : u'2';
    if (account_class == own && value > 0) return value;
    if (account_class == other && value < 0) return -value;
    return {};
}

// Takes a turnover whole or not at all. The turnover rows of balance_by_accounts hold no opening
// or closing balance, so for them the last case decides: a class 2 row counts on the asset side, a
// class 3 row on the liability side.
bool turnover_belongs(QChar account_class, Decimal start, Decimal end, bool asset) {
    const QChar own = asset ? u'2' : u'3', other = asset ? u'3' : u'2';
    return (account_class == other && start == 0 && end < 0) || (account_class == other && end == 0 && start < 0) ||
           (start != 0 && end != 0) || (account_class == own && start == 0 && end == 0);
}

// The account column is far wider than an account because the rows of the scheme's lines put their
// whole chet1 there. The sort key serves the ordering and is dropped before the table is returned.
Table layout() {
    return {integer_field(scheme_line),
            text_field(synthetic_account, 254),
            text_field(col::kod, 23),
            text_field(n_org, 254),
            text_field(nd, 9),
            text_field(nk, 9),
            amount_field(opening),
            amount_field(increase),
            amount_field(decrease),
            amount_field(closing),
            logical_field(col::calc_mark),
            text_field(sort_key, 12)};
}

// "ИТОГО" of each account and "ВСЕГО" of each group: in all, and its asset and liability parts.
void add_totals(Table& rows, const Table& details, int length, const QString& label, const QStringList& endings) {
    // Groups come from the details and not from the rows being extended, so the totals of an
    // earlier call are not summed again. Length 6 turns "220551" into account "220551000", length
    // 4 turns "2205" into "220500000". The endings make sort keys such as "220551997" and
    // "220599997", which follow the details' "220551000".
    for (const Table& group : details.group_by([&](ConstRow row) { return row[synthetic_account].left(length); })) {
        const QString head = group.front()[synthetic_account].left(length);
        const QString account = length == 6 ? head + u"000"_s : head + u"00000"_s;
        for (int part = 0; part < 3; ++part) {
            Row total = rows.append({{synthetic_account, account},
                                     {col::kod, label + std::array{u" по счету"_s, u" АКТИВ"_s, u" ПАССИВ"_s}[part]},
                                     {col::calc_mark, true},
                                     {sort_key, head + endings[part]}});
            for (ConstRow row : group) {
                const QChar account_class = class_of(row[synthetic_account]);
                const Decimal start = row[opening], end = row[closing];
                for (const AmountColumn& column : {opening, increase, decrease, closing}) {
                    Decimal value = row[column];
                    // Part 0 adds the values with their signs, the other two split them. Class 2
                    // balances of 100 and -40 give 60 in all, 100 as asset and 40 as liability.
                    if (part > 0) {
                        const bool asset = part == 1;
                        const bool balance = column == opening || column == closing;
                        value = balance ? part_of_balance(account_class, value, asset)
                                        : (turnover_belongs(account_class, start, end, asset) ? value : Decimal());
                    }
                    total[column] += value;
                }
            }
        }
    }
}

bool all_zero(ConstRow row) {
    return std::ranges::all_of(amounts, [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
}

}  // namespace

void require_balance_of_kind(const Context& context, const QString& kind) {
    kind_test(context, kind);
}

Table balance_by_accounts(const Context& context, const Organisation& organisation, const QString& kind, int month) {
    const KindTest kinds = kind_test(context, kind);
    const Table scheme = read_if_present(context.folder(), u"templ30").filter([](ConstRow line) {
        const QString& chet1 = line[TextColumn(u"chet1")];
        return chet1.contains(u"д") || chet1.contains(u"к");
    });
    const SchemeAccounts listed(scheme);
    const Table postings = postings_of(context, organisation, month);
    // Checked after the postings are read, so a missing turnover file is reported before an empty
    // scheme.
    if (scheme.empty()) throw Error(u"В схеме ф.0503130 нет строк, сальдо которых берется развернуто (chet1)."_s);
    const AccountRules rules = account_rules(read_if_present(context.folder(), u"ndnk"), u"130");

    Table rows = layout();
    // Every sum enters the closing balance, but the opening one only when its prost is filled. For
    // one account, code and counterparty, 100 with prost and 30 without become opening 100 and
    // closing 130 once sum_by joins the rows.
    for (ConstRow balance : contributions(context, postings, rules, kinds, false)) {
        if (!listed.lists(balance[nd])) continue;
        rows.append({{synthetic_account, balance[synthetic_account]},
                     {col::kod, balance[col::kod]},
                     {n_org, balance[n_org]},
                     {opening, balance[post::prost].isEmpty() ? Decimal() : balance[amount]},
                     {closing, balance[amount]}});
    }
    for (ConstRow turnover : contributions(context, postings, rules, kinds, true)) {
        const bool debit = turnover[post::dk] == u"д";
        const QString own = debit ? turnover[nd] : turnover[nk];
        if (!listed.lists(own)) continue;
        const QChar account_class = class_of(own);
        // A debit increases class 2 and decreases class 3, a credit the reverse. Accounts of other
        // classes have no direction here and are left out.
        const bool grows = debit ? account_class == u'2' : account_class == u'3';
        const bool falls = debit ? account_class == u'3' : account_class == u'2';
        if (!grows && !falls) continue;
        rows.append({{synthetic_account, turnover[synthetic_account]},
                     {col::kod, turnover[col::kod]},
                     {n_org, turnover[n_org]},
                     {nd, turnover[nd]},
                     {nk, turnover[nk]},
                     {grows ? increase : decrease, turnover[gsum]}});
    }
    Table details = rows.sum_by({synthetic_account, nd, nk, col::kod, n_org}, amounts);
    details.erase_if(all_zero);
    for (Row row : details) row[sort_key] = row[synthetic_account];

    Table result = details;
    add_totals(result, details, 6, u"ИТОГО"_s, {u"997"_s, u"998"_s, u"999"_s});
    add_totals(result, details, 4, u"ВСЕГО"_s, {u"99997"_s, u"99998"_s, u"99999"_s});
    // Needed a second time: add_totals appends three totals for each group, even where a part came
    // to nothing.
    result.erase_if(all_zero);
    // Sorting comes before the scheme's lines are appended, which keeps them at the end in their
    // own order.
    result = result.sorted_by({sort_key, nd, nk, col::kod, n_org});

    // The scheme's lines take the totals of their groups, or of their sub-accounts, the asset lines of the asset side.
    for (const auto& [side, heading, part] :
         {std::tuple{u"д", u"АКТИВ"_s, u" АКТИВ"_s}, {u"к", u"ПАССИВ"_s, u" ПАССИВ"_s}}) {
        result.append({{col::kod, heading}});
        for (ConstRow line : scheme.sorted_by({col::str_num})) {
            const QString chet1 = line[TextColumn(u"chet1")].trimmed();
            if (!chet1.contains(side)) continue;
            Decimal start, end;
            bool found = false;
            for (ConstRow total : result) {
                // The loop also meets the scheme's rows appended before. They carry calc_mark too,
                // but their kod is empty, so the ending keeps them from being added into later
                // lines.
                if (!total[col::calc_mark] || !total[col::kod].endsWith(part)) continue;
                // Totals with turnovers but no balance at either end do not count as found, so a
                // line with nothing else gets no row.
                if ((total[opening] == 0 && total[closing] == 0) || !SchemeAccounts::takes(chet1, total)) continue;
                start += total[opening];
                end += total[closing];
                found = true;
            }
            if (!found) continue;
            result.append({{scheme_line, line[col::str_num]},
                           {synthetic_account, chet1},
                           {opening, start},
                           {closing, end},
                           {col::calc_mark, true}});
        }
    }
    // A group is shown by its total only where the scheme names it whole.
    result.erase_if(
        [&](ConstRow row) { return !row[synthetic_account].isEmpty() && !listed.lists(row[synthetic_account]); });
    return result.without({sort_key});
}

}  // namespace zelmina
