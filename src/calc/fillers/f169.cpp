// The filler of 0503169, part 1: the receivables and payables of an organisation by account, budget code and
// counterparty, from its postings and the rules `f169` of `ndnk`.
//
// Each side of the form is worked out on its own, since a debt that the books show on the wrong side is moved to the
// side whose list names its account, and the two sides are paired against each other from the side of the form.

#include <array>
#include <cassert>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QHash>
#include <QHashFunctions>

#include "app/codes.h"
#include "calc/account_codes.h"
#include "calc/debt_terms.h"
#include "calc/fillers/debt_sides.h"
#include "calc/fillers/fillers.h"
#include "calc/fillers/source_codes.h"
#include "calc/postings/balances.h"
#include "calc/postings/readings.h"
#include "calc/scheme_options.h"
#include "expr/expression.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/sums_by_key.h"

namespace zelmina {
namespace {

using namespace post;
using namespace debt_col;
using account_part::synthetic;
using debt_col::dk;

constexpr TextColumn party{u"party"};        // the counterparty of the debt
constexpr FlagColumn monetary{u"monetary"};  // the other account is one of monetary settlements
constexpr TextColumn k_chet{u"k_chet"};      // of the scheme: the accounts of monetary settlements

// Until the codes are shaped, `kodbk` holds the raw code of a side: the administrator and the side's code with its
// blanks, 23 characters.
const Fields debt_fields{text_field(dk, 1),       integer_field(col::rasdel),
                         text_field(col::kod, 9), text_field(kodbk, 23),
                         integer_field(rasdell),  text_field(party, 254),
                         amount_field(c2),        amount_field(c55),
                         amount_field(c5),        amount_field(c6),
                         amount_field(c77),       amount_field(c7),
                         amount_field(c8),        amount_field(c9)};
const Columns movement{c2, c55, c5, c6, c77, c7, c8, c9};

// The postings that count. A text keeps only its leading "-", which asks for netting against 30406.
Postings debt_postings(const FillerRun& run) {
    Postings postings = run.q01.filter(accounts + Columns{prik}, [](ConstRow posting) {
        return usl191(posting) && !occurs(synthetic(posting[nd]), strio) && !occurs(synthetic(posting[nk]), strio);
    });
    postings.update({im}, [](Row posting) { posting[im] = QString(posting[im].startsWith(u'-') ? "-" : ""); });
    return postings;
}

// The budget's own file repeats, as opening balances, what the financial body's transfers and its 30305 hold.
// Its reserves (401 60) are its own, as any employer's: no budget's file holds them, and they open the year as its
// books do, so that the year's closing meets the balance and the opening last December's closing.
bool repeats_openings(const FillerRun& run) {
    return run.pruf && run.context.OrgType() == OrganisationType::financial_body && run.finn == run.context.inn();
}

void without_repeated_openings(const FillerRun& run, Postings& postings) {
    if (!repeats_openings(run)) return;
    postings.update({nd, nk, n_org, gsum}, [](Row posting) {
        if (is_turnover(posting)) return;
        const QString only = posting[nd].isEmpty() ? posting[nk] : posting[nd];
        if (slice(only, 2, 4) == u"4016") return;
        if (posting[n_org].isEmpty() || occurs(u"Трансферты", posting[n_org]) ||
            (only.contains(u"30305") && posting[n_org].isEmpty())) {
            posting[gsum] = 0;
        }
    });
}

// A balance account that ends in "000" takes the КОСГУ of its posting: 40160 that of the expense, 40140 the last
// three characters of the income code.
void complete_kosgu(Postings& postings) {
    const auto complete = [](Row posting, const PostingSide& side) {
        const QString account = posting[side.account].trimmed();
        if (!account.endsWith(u"000")) return;
        const QString kind = slice(account, 2, 4);
        if (kind == u"4016" && !is_blank(posting[side.kosgu])) {
            posting[side.account] = account.left(6) + posting[side.kosgu].trimmed();
        } else if (kind == u"4014" && !is_blank(posting[side.income])) {
            posting[side.account] = account.left(6) + posting[side.income].trimmed().right(3);
        }
    };
    const auto is_completed = [](const Value& side_account) {
        const QString account = side_account.as<QString>().trimmed();
        return account.endsWith(u"000") && one_of(slice(account, 2, 4), u"4016", u"4014");
    };
    if (!postings.may_hold(nd, is_completed) && !postings.may_hold(nk, is_completed)) return;
    postings.update({nd, nk, st, st1, rasdd, rasdd1}, [&](Row posting) {
        for (const PostingSide& side : both_sides) complete(posting, side);
    });
}

QString analytics_key(ConstRow posting, const PostingSide& side) {
    QString key;
    for (const TextColumn& part : {side.administrator, side.section, side.article, side.kind, side.kosgu, side.income,
                                   side.source, side.party}) {
        key += posting[part].trimmed() + u'|';
    }
    return key;
}

// What an account of the form has with 30406 in postings marked "-" counts by its difference, per the analytics of
// the account's side.
void net_against_30406(Table& postings, const QSet<QString>& shown) {
    if (!postings.any(equals(im, "-"))) return;
    struct Group {
        Decimal debited, credited;
        std::optional<std::size_t> first_debit, first_credit;
    };
    for (const QString& account : shown) {
        QHash<QString, Group> groups;
        std::vector<std::size_t> netted;
        for (ConstRow posting : postings) {
            if (posting[im] != u"-") continue;
            const bool debits = synthetic(posting[nd]) == account && posting[nk].contains(r30406);
            const bool credits = synthetic(posting[nk]) == account && posting[nd].contains(r30406);
            if (!debits && !credits) continue;
            Group& group = groups[analytics_key(posting, debits ? debit_side : credit_side)];
            (debits ? group.debited : group.credited) += posting[gsum];
            auto& first = debits ? group.first_debit : group.first_credit;
            if (!first) first = posting.index();
            netted.push_back(posting.index());
        }
        for (const std::size_t index : netted) postings[index][gsum] = 0;
        // The difference goes to the first posting of the side that exceeds, or of the only side there is: a reversal
        // that stands alone keeps its amount.
        for (const Group& group : groups) {
            const bool to_debit = group.first_debit && (group.debited > group.credited || !group.first_credit);
            if (to_debit) {
                postings[*group.first_debit][gsum] = group.debited - group.credited;
            } else {
                postings[*group.first_credit][gsum] = group.credited - group.debited;
            }
        }
    }
}

// The income accounts of 40140 name the payer of the income.
void parties_of_40140(Postings& postings) {
    const auto is_of_40140 = [](const Value& account) { return account.as<QString>().contains(u"40140"); };
    if (!postings.may_hold(nd, is_of_40140) && !postings.may_hold(nk, is_of_40140)) return;
    postings.update({n_org, nd, nk, n_org_d, n_org_k}, [](Row posting) {
        if (posting[n_org].isEmpty()) return;
        if (posting[nd].contains(u"40140") && posting[n_org_d].isEmpty() && !posting[nk].isEmpty()) {
            posting[n_org_d] = posting[n_org];
        }
        if (posting[nk].contains(u"40140") && posting[n_org_k].isEmpty() && !posting[nd].isEmpty()) {
            posting[n_org_k] = posting[n_org];
        }
    });
}

// What one side's debts ask of the other account: none (an opening balance), one of monetary settlements, or
// another. Each side's postings are summed with the other account so reduced, and the marks match no rule.
constexpr QStringView monetary_mark = u"денежные", other_mark = u"неденежные";

// What each side's debts are matched against: its postings, each under its debt's account, and when a rule has a
// condition, the same summed by all that the matching tells apart, which the condition sees.
struct SideView {
    Postings postings;
    Table summed = {};
};

// What a side's debts are told apart by but the counterparty: the two accounts and the side's code, all that the
// matching of the rules and the description of a debt read.
Columns kind_of_debt(const PostingSide& side) {
    return {side.account,       side.opposite().account,
            side.administrator, side.income,
            side.section,       side.article,
            side.kind,          side.kosgu,
            side.source};
}

// Only the postings whose account of this side is one of debts stay, each under its debt's account.
Postings side_view(const Postings& postings, const PostingSide& side, const QString& monetary_accounts,
                   const std::function<bool(const QString&)>& is_debt) {
    const TextColumn own = side.account, other = side.opposite().account;
    Postings view = postings.only(kind_of_debt(side) + Columns{side.party, gsum}).filter({own}, [&](ConstRow posting) {
        return is_debt(posting[own]);
    });
    view.update({own}, [&](Row posting) { posting[own] = debt_account(posting[own]); });
    view.update({other}, [&](Row posting) {
        const QString account = posting[other];
        if (account.isEmpty()) return;
        posting[other] = (occurs(synthetic(account), monetary_accounts) ? monetary_mark : other_mark).toString();
    });
    return view;
}

// The debit view and the credit view. Where a rule has a condition, each view's sums have the columns of both sides:
// a condition sees the other side's blank.
std::array<SideView, 2> seen_by_each_side(const Postings& postings, const QString& monetary_accounts,
                                          const AccountRules& rules, const QString& kind_digits) {
    QSet<QString> debts;  // the side and the synthetic account of each rule
    for (const AccountRule& rule : rules.rules) debts.insert(rule.dk + slice(rule.bch, 2, 5));
    const auto of = [&](const PostingSide& side) {
        return [&, dk = side.dk.toString()](const QString& account) {
            return !account.isEmpty() && occurs(account.left(1), kind_digits) &&
                   debts.contains(dk + synthetic(account));
        };
    };
    std::array<SideView, 2> views{SideView{side_view(postings, debit_side, monetary_accounts, of(debit_side))},
                                  SideView{side_view(postings, credit_side, monetary_accounts, of(credit_side))}};
    if (std::ranges::all_of(rules.rules, [](const AccountRule& rule) { return rule.condition.isEmpty(); })) {
        return views;
    }
    for (std::size_t at = 0; at < views.size(); ++at) {
        const PostingSide& side = both_sides[at];
        views[at].summed = views[at].postings.summed_by(kind_of_debt(side) + Columns{side.party});
    }
    const Fields debit_fields = views[0].summed.fields();
    views[0].summed.add_columns(views[1].summed.fields());
    views[1].summed.add_columns(debit_fields);
    return views;
}

// The section and the code of one side of a posting: its income code, else its expense, else its source.
std::pair<int, QString> code_of(ConstRow posting, const PostingSide& side) {
    const QString administrator = padded(posting[side.administrator], 3);
    if (!posting[side.income].isEmpty()) return {1, administrator + padded(posting[side.income], 17) + "   "};
    if (!posting[side.section].isEmpty()) {
        return {2, administrator + padded(posting[side.section], 4) + padded(posting[side.article], 10) +
                       padded(posting[side.kind], 3) + padded(posting[side.kosgu], 3)};
    }
    if (!posting[side.source].isEmpty()) return {3, administrator + padded(posting[side.source], 17) + "   "};
    return {0, QString()};
}

// The parts of one side's code as a posting gives them.
struct SideCode {
    QString administrator, income, section, article, kind, kosgu, source;
    bool operator==(const SideCode&) const = default;

    static SideCode of(ConstRow posting, const PostingSide& side) {
        return {posting[side.administrator], posting[side.income], posting[side.section], posting[side.article],
                posting[side.kind],          posting[side.kosgu],  posting[side.source]};
    }
};
struct SideCodeHash {
    std::size_t operator()(const SideCode& code) const {
        return qHashMulti(0, code.administrator, code.income, code.section, code.article, code.kind, code.kosgu,
                          code.source);
    }
};

// Temporary disposal has no budget codes on 30401 where the chart gives the account no section.
bool without_codes_on_30401(const FillerRun& run, const QString& kind_digits) {
    if (!kind_digits.contains(u'3')) return false;
    const auto account = run.table(u"pbchet").find([](ConstRow row) { return row[col::chet].contains(u"30401"); });
    return !account || (*account)[col::rasdel] == 0;
}

// The debts of each rule's side, with the turnovers as increase and decrease of the debt, summed by account, code and
// counterparty. A month's balances are many, and each match adds its movements to its debt as it is found, without a
// row of its own: where a movement goes depends only on the side, the account, the code and whether the other account
// is one of monetary settlements, which the match tells, so its share of a balance goes where the balance's would.
// Those depend on the kind of posting alone, and not on its counterparty: the rules without a condition are matched
// and described once for each kind, and each posting adds its own counterparty and amount. The side of a debt (`dk`)
// is left to each side of the form to give.
SumsByKey::Amounts debt_movements(const FillerRun& run, const std::array<SideView, 2>& views,
                                  const QString& kind_digits) {
    // A month's debts are many, but their codes few: each is made once.
    std::unordered_map<SideCode, std::pair<int, QString>, SideCodeHash> codes;
    // All that a match tells of its debt but the counterparty, which a kind of posting does not hold.
    const auto describe_debt = [&](Row row, const RuleMatch& match) {
        row[col::kod] = debt_account(match.account());
        const auto [known, is_new] = codes.try_emplace(SideCode::of(match.posting, match.side));
        if (is_new) known->second = code_of(match.posting, match.side);
        const auto& [number, code] = known->second;
        row[rasdell] = number;
        row[kodbk] = code;
        row[monetary] = match.other_account() == monetary_mark;
    };
    const BalanceRequest request{
        .accounts = same_as_rule(5),
        .admits = [&](const RuleMatch& match) { return occurs(match.account().left(1), kind_digits); },
        .fields = {text_field(col::kod, 9), integer_field(rasdell), text_field(kodbk, 23), text_field(party, 254),
                   logical_field(monetary)},
        .describe =
            [&](Row row, const RuleMatch& match) {
                describe_debt(row, match);
                row[party] = match.posting[match.side.party];
            },
        .key = {col::kod, rasdell, kodbk, party, monetary}};

    const bool clears_30401 = without_codes_on_30401(run, kind_digits);
    Fields movement_fields;
    for (const ColumnName& column : movement) movement_fields.push_back(amount_field(column));
    const Table structure(debt_fields);
    SumsByKey tally(
        {structure.field(rasdell), structure.field(col::kod), structure.field(kodbk), structure.field(party)},
        movement_fields);

    // Where a balance's movements go, but for its counterparty: its debt's code and account, numbered by the tally,
    // and which columns its turnover moves.
    struct Debt {
        std::array<std::uint32_t, 3> key;  // rasdell, kod, kodbk
        bool is_debit = false, increases = false, is_monetary = false;
    };
    const QString debit = debit_side.dk.toString();
    // The key of a balance: `nd`, `dk`, then those of the request.
    enum { at_dk = 1, at_kod, at_rasdell, at_kodbk, at_party, at_monetary };
    const auto debt_of = [&](std::span<const Value> balance) {
        const QString account = balance[at_kod].as<QString>();
        const bool is_219 = slice(balance[at_kodbk].as<QString>(), 4, 3) == u"219";
        const bool is_debit = balance[at_dk].as<QString>() == debit;
        const bool of_class_2 = account_class(account) == u"2" && !is_219;
        const bool cleared = clears_30401 && account.contains(u"30401");
        return Debt{{tally.number(0, cleared ? Value(0) : balance[at_rasdell]), tally.number(1, balance[at_kod]),
                     tally.number(2, cleared ? Value(no_code.toString()) : balance[at_kodbk])},
                    is_debit,
                    is_debit == of_class_2,
                    balance[at_monetary].as<bool>()};
    };
    std::array<Decimal, 8> moved;  // in the order of `movement`: c2, c55, c5, c6, c77, c7, c8, c9
    std::array<std::uint32_t, 4> key;
    const auto add = [&](const Debt& debt, std::uint32_t counterparty, const BalanceAmounts& amounts) {
        const auto& [opening, debit_turnover, credit_turnover, closing] = amounts;
        moved.fill(Decimal());
        moved[7] = closing;
        moved[0] = opening;
        const Decimal& turnover = debt.is_debit ? debit_turnover : credit_turnover;
        if (!turnover.is_zero()) {
            moved[debt.increases ? 1 : 4] = turnover;
            moved[debt.increases ? (debt.is_monetary ? 2 : 3) : (debt.is_monetary ? 5 : 6)] = turnover;
        }
        std::ranges::copy(debt.key, key.begin());
        key[3] = counterparty;
        tally.add_numbered(key, moved);
    };

    AccountRules plain = account_rules(run.table(u"ndnk"), u"169"), conditioned = plain;
    std::erase_if(plain.rules, [](const AccountRule& rule) { return !rule.condition.isEmpty(); });
    std::erase_if(conditioned.rules, [](const AccountRule& rule) { return rule.condition.isEmpty(); });
    Table described(request.fields);
    const Row row = described.append();
    // A view's postings match only the rules of its side: the other account is a mark that no rule names.
    for (std::size_t at = 0; at < views.size(); ++at) {
        const Postings& postings = views[at].postings;
        const Postings::Kinds kinds = postings.kinds(kind_of_debt(both_sides[at]));
        struct KindMatch {
            Debt debt;
            int value;
            bool is_opening;
        };
        // For each side, the matches of each kind, in the order of for_each_match().
        std::array<std::vector<std::vector<KindMatch>>, 2> matches;
        for (auto& of_side : matches) of_side.resize(kinds.rows.size());
        const Matching matching{.accounts = request.accounts, .admits = request.admits};
        for_each_match(kinds.rows, plain, matching, [&](const RuleMatch& match) {
            for (std::size_t column = 0; column < request.fields.size(); ++column) {
                row.set(column, request.fields[column].empty_value());
            }
            describe_debt(row, match);
            const Value balance[]{
                Value(), match.side.dk.toString(), row[col::kod], row[rasdell], row[kodbk], Value(), row[monetary]};
            matches[match.side.is_debit() ? 0 : 1][match.posting.index()].push_back(
                {debt_of(balance), match.rule.value, match.other_account().isEmpty()});
        });
        const Postings::Cells amounts = postings.cells(gsum);
        for (std::size_t side = 0; side < matches.size(); ++side) {
            // Each counterparty is numbered once.
            const Postings::Cells parties = postings.cells(both_sides[side].party);
            std::vector<std::optional<std::uint32_t>> numbers(parties.values().size());
            for (std::size_t posting = 0; posting < postings.size(); ++posting) {
                for (const KindMatch& match : matches[side][kinds.of_posting[posting]]) {
                    std::optional<std::uint32_t>& party_number = numbers[parties.place(posting)];
                    if (!party_number) party_number = tally.number(3, parties[posting]);
                    add(match.debt, *party_number,
                        amounts_of_balance(amounts[posting].as<Decimal>(), match.value, match.is_opening, side == 0));
                }
            }
        }
        if (conditioned.rules.empty()) continue;
        for_each_balance(run.context, views[at].summed, conditioned, request,
                         [&](std::span<const Value> balance, const BalanceAmounts& amounts) {
                             add(debt_of(balance), tally.number(3, balance[at_party]), amounts);
                         });
    }
    return tally.amounts();
}

// The debts of the movements as both sides read them: each debt's movement, and what the steps of a side ask of its
// account, its code and its counterparty, each worked out once. A side's lines refer to their debts by number.
struct Debts {
    explicit Debts(SumsByKey::Amounts debts) : table(std::move(debts.keys)), pairs(table, party) {
        std::unordered_map<QString, std::uint32_t> account_numbers, line_numbers;
        // The debts come by section, account and code: each is looked up where it changes. Their cells are read by
        // their places, found once.
        const std::size_t at_kod = table.position_of(col::kod), at_code = table.position_of(kodbk),
                          at_section = table.position_of(rasdell);
        // The tally's sums come in the order of `movement`, which is that of a movement's amounts.
        assert(debts.sums.size() == table.size() * movement.size());
        QString last_kod, last_code;
        int last_section = 0;
        movements.reserve(table.size());
        for (ConstRow debt : table) {
            const Decimal* moved = debts.sums.data() + debt.index() * movement.size();
            movements.push_back({moved[0], moved[1], moved[2], moved[3], moved[4], moved[5], moved[6], moved[7]});
            const QString kod = debt.value(at_kod).as<QString>(), code = debt.value(at_code).as<QString>();
            const int section = debt.value(at_section).as<int>();
            const bool same_account = debt.index() > 0 && kod == last_kod;
            const bool same_line = same_account && code == last_code && section == last_section;
            last_kod = kod;
            last_code = code;
            last_section = section;
            if (same_line) {
                account_of.push_back(account_of.back());
                is_219.push_back(is_219.back());
                line_of.push_back(line_of.back());
                continue;
            }
            if (same_account) {
                account_of.push_back(account_of.back());
            } else {
                const auto [account, is_new] = account_numbers.try_emplace(kod, std::uint32_t(accounts.size()));
                if (is_new) accounts.push_back(kod);
                account_of.push_back(account->second);
            }
            is_219.push_back(slice(code, 4, 3) == u"219");
            const auto [line, is_new_line] =
                line_numbers.try_emplace(QString::number(section) + u'|' + kod + u'|' + code, lines);
            if (is_new_line) ++lines;
            line_of.push_back(line->second);
        }
    }

    Table table;  // by section, account, code and counterparty: `rasdell`, `kod`, `kodbk` and `party`
    std::vector<DebtMovement> movements;
    std::vector<std::uint32_t> account_of;  // the number of the debt's account, in `accounts`
    QStringList accounts;
    std::vector<char> is_219;  // a code of 219, the return of last years' receivables, keeps its movement
    // The debts of one account, code and counterparty, which the two sides pair.
    DebtNumbers pairs;
    // The debts of one section, account and code, which make one line of a side before its codes are shaped.
    std::vector<std::uint32_t> line_of;
    std::uint32_t lines = 0;
};

// What one side asks of an account.
struct AccountTerms {
    bool of_class_2 = false, of_class_3 = false;
    bool is_listed = false, is_listed_alone = false;  // by the side, and by its list alone
    bool is_natural = false;                          // the side is the account's own
    bool is_40140 = false;
    bool keeps_other_settlements = false;  // 206 and 302 show the increase and decrease by other settlements
    // A debt that moves to the other side beyond its balances: 303 of debtors, 205, 208, 209 and 21011, 21012 of
    // creditors.
    bool is_reversed_of_debtors = false, is_reversed_of_creditors = false;

    static AccountTerms of(const QString& kod, const DebtSide& side) {
        const QString of_class = account_class(kod), group = slice(kod, 2, 3), account = synthetic(kod);
        return {
            .of_class_2 = of_class == u"2",
            .of_class_3 = of_class == u"3",
            .is_listed = side.lists(kod),
            .is_listed_alone = side.lists(kod, true),
            .is_natural = side.is_natural_for(kod),
            .is_40140 = account == u"40140",
            .keeps_other_settlements = one_of(group, u"206", u"302"),
            .is_reversed_of_debtors = group == u"303",
            .is_reversed_of_creditors = one_of(group, u"205", u"208", u"209") || one_of(account, u"21011", u"21012")};
    }
};

// A line of a side: a debt on the debtors' or the creditors' side, with its movement.
struct Line {
    std::uint32_t debt;
    bool is_debtors;
    bool transfer = false;  // one that the reversed lines have handed to the other side
    DebtMovement movement;
};

// The lines of one side of the form, worked out from the debts step by step. Each step goes through every line of
// both sides, as the form asks, and reads what it needs of a debt from its numbers.
class SideLines {
public:
    SideLines(const Debts& debts, const DebtSide& side) : debts_(debts), side_(side) {
        for (const QString& kod : debts.accounts) terms_.push_back(AccountTerms::of(kod, side));
    }

    // Each debt as a candidate of both sides; a balance stays on its account's own side while it is positive, and
    // goes over to the other one, as a positive amount, when it is negative. An opposite candidate whose group the
    // side list does not name would lose all its amounts in the clean-up, so it is not made.
    void make_candidates() {
        for (const bool of_debtors : {true, false}) {
            for (std::uint32_t debt = 0; debt < debts_.movements.size(); ++debt) {
                const AccountTerms& account = terms(debt);
                if (of_debtors == account.of_class_2 || account.is_listed_alone) {
                    lines_.push_back({debt, of_debtors, false, debts_.movements[debt]});
                }
            }
        }
        for (Line& line : lines_) {
            const AccountTerms& account = terms(line.debt);
            if (!account.is_listed) continue;
            const bool is_natural = line.is_debtors == account.of_class_2;
            const auto by_sign = [&](Decimal& balance) {
                if (balance >= 0) {
                    if (!is_natural) balance = 0;
                } else {
                    balance = is_natural ? Decimal() : -balance;
                }
            };
            if (account.of_class_2 && debts_.is_219[line.debt] && !line.is_debtors) {
                line.movement.c9 = abs(line.movement.c9);
            } else {
                by_sign(line.movement.c9);
            }
            by_sign(line.movement.c2);
        }
    }

    void clean_up() {
        for (Line& line : lines_) {
            const AccountTerms& account = terms(line.debt);
            const bool is_219 = debts_.is_219[line.debt];
            DebtMovement& m = line.movement;
            const bool without_balances = m.c2.is_zero() && m.c9.is_zero();
            if (line.is_debtors && !account.of_class_2 && without_balances) m.clear_turnovers();
            if (!line.is_debtors && account.of_class_2 && !is_219 && without_balances) m.clear_turnovers();
            if (line.is_debtors && account.of_class_2 && is_219) {
                m.clear_turnovers();
                m.c2 = m.c9 = 0;
            }
            if (without_balances && m.c55 != m.c77 && !account.is_40140) m.clear_turnovers();
            if (line.is_debtors != account.of_class_2 && !account.is_listed_alone) {
                m.clear_turnovers();
                m.c2 = m.c9 = 0;
            }
        }
        // One line for each side, account, code and counterparty already.
        std::erase_if(lines_, [](const Line& line) { return !line.movement.any(); });
    }

    void exchange_increase_and_decrease() {
        for (Line& line : lines_) {
            const AccountTerms& account = terms(line.debt);
            DebtMovement& m = line.movement;
            const bool is_turned = line.is_debtors ? account.of_class_3 : account.of_class_2;
            if (!is_turned || !account.is_listed || debts_.is_219[line.debt] || !(m.c2 > 0 || m.c9 > 0)) continue;
            m.exchange_increase_and_decrease();
        }
    }

    // A debt that stands on both sides is told by each side what the other holds. Each line is changed only in its
    // own turn, after the sums of both sides are taken.
    void pair_with_other_side() {
        const bool of_debtors = !side_.is_creditors();
        std::vector<std::array<Decimal, 4>> others[2]{std::vector<std::array<Decimal, 4>>(debts_.pairs.count()),
                                                      std::vector<std::array<Decimal, 4>>(debts_.pairs.count())};
        for (const Line& line : lines_) {  // by side: T2, T9, T55, T77
            auto& sums = others[line.is_debtors ? 0 : 1][pair_of(line)];
            sums[0] += line.movement.c2;
            sums[1] += line.movement.c9;
            sums[2] += line.movement.c55;
            sums[3] += line.movement.c77;
        }
        for (Line& line : lines_) {
            if (line.is_debtors != of_debtors || debts_.is_219[line.debt]) continue;
            const DebtMovement x = line.movement;
            DebtMovement& y = line.movement;
            const auto& [t2, t9, t55, t77] = others[line.is_debtors ? 1 : 0][pair_of(line)];
            const Decimal p = t55 - t9, q = t77 - t2;
            Decimal y55 = x.c55, y77 = x.c77;
            if (x.c55 < 0) {
                y77 = x.c77 - x.c55;
                if (y77 < 0) y55 = x.c55 - x.c77;
            }
            const Decimal e = x.c2 + x.c55 - x.c77;
            const AccountTerms& account = terms(line.debt);

            if (account.is_listed_alone && !x.c2.is_zero() && y77 > x.c2 && e != x.c9 && !t9.is_zero()) {
                limit_decrease(y, x, account.is_natural, p, t9);
            }
            if (account.is_listed && !x.c9.is_zero() && y55 > x.c9 && e != x.c9 && !t2.is_zero()) {
                limit_increase(y, x, account.is_natural, q, t2);
            }
            if (account.is_listed && t9.is_zero() && t2.is_zero() && x.c9 == x.c2 && !x.c2.is_zero() && y55 == y77 &&
                !t77.is_zero() && !t55.is_zero()) {
                y.clear_turnovers();
            }
        }
    }

    // Debts whose account lies on the other side by nature hand over what moves them beyond their balances.
    void hand_over_excess() {
        std::vector<char> on_side[2]{std::vector<char>(debts_.pairs.count()), std::vector<char>(debts_.pairs.count())};
        for (const Line& line : lines_) on_side[line.is_debtors ? 0 : 1][pair_of(line)] = true;
        std::vector<Line> added;
        for (Line& line : lines_) {
            const AccountTerms& account = terms(line.debt);
            const bool is_reversed = line.is_debtors ? account.is_reversed_of_debtors
                                                     : account.is_reversed_of_creditors && !debts_.is_219[line.debt];
            if (!is_reversed) continue;
            const auto other = hand_over(line.movement, on_side[line.is_debtors ? 1 : 0][pair_of(line)]);
            if (other) added.push_back({line.debt, !line.is_debtors, line.transfer || other->handed, other->movement});
        }
        lines_.insert(lines_.end(), added.begin(), added.end());
    }

    // A turnover without balances that came out negative belongs to the other side, with its sign changed: first
    // the creditors' go over, then the debtors'.
    void flip_negative_turnovers() {
        for (const bool from_debtors : {false, true}) {
            for (Line& line : lines_) {
                DebtMovement& m = line.movement;
                if (line.is_debtors != from_debtors || line.transfer || !terms(line.debt).is_listed ||
                    !m.c2.is_zero() || !m.c9.is_zero()) {
                    continue;
                }
                if (!(m.c55 < 0 || m.c5 < 0 || m.c6 < 0 || m.c77 < 0 || m.c7 < 0 || m.c8 < 0)) continue;
                line.is_debtors = !from_debtors;
                for (Decimal* turnover : {&m.c55, &m.c5, &m.c6, &m.c77, &m.c7, &m.c8}) *turnover = -*turnover;
            }
        }
    }

    // The lines that move, summed by side, section, account and code, with their codes as the debts give them; the
    // increase and decrease by other settlements are shown for 206 and 302 alone.
    Table by_code() const {
        struct Sum {
            DebtMovement movement;
            std::uint32_t debt = 0;
            bool moves = false;
        };
        std::vector<Sum> sums[2]{std::vector<Sum>(debts_.lines), std::vector<Sum>(debts_.lines)};
        for (const Line& line : lines_) {
            DebtMovement m = line.movement;
            if (!terms(line.debt).keeps_other_settlements) m.c6 = m.c8 = 0;
            if (!m.any()) continue;
            Sum& sum = sums[line.is_debtors ? 0 : 1][debts_.line_of[line.debt]];
            sum.movement += m;
            sum.debt = line.debt;
            sum.moves = true;
        }
        Table rows(debt_fields);
        for (const bool of_debtors : {true, false}) {
            for (const Sum& sum : sums[of_debtors ? 0 : 1]) {
                if (!sum.moves) continue;
                const ConstRow debt = debts_.table[sum.debt];
                const Row row = rows.append({{dk, (of_debtors ? debtors : creditors).toString()},
                                             {col::kod, debt[col::kod]},
                                             {kodbk, debt[kodbk]},
                                             {rasdell, debt[rasdell]}});
                sum.movement.put(row);
            }
        }
        return rows;
    }

private:
    const AccountTerms& terms(std::uint32_t debt) const { return terms_[debts_.account_of[debt]]; }
    std::size_t pair_of(const Line& line) const { return debts_.pairs.of(line.debt); }

    const Debts& debts_;
    const DebtSide& side_;
    std::vector<AccountTerms> terms_;  // by the number of the account
    std::vector<Line> lines_;
};

// The rows of the form's side, as the form shows them.
Table side_rows(const FillerRun& run, const Debts& debts, const DebtSide& side, const DebtCodes& codes) {
    SideLines lines(debts, side);
    lines.make_candidates();
    lines.clean_up();
    lines.exchange_increase_and_decrease();
    lines.pair_with_other_side();
    lines.hand_over_excess();
    lines.flip_negative_turnovers();

    // Shaping the codes may make one of several: the lines are summed again by the shaped codes.
    Table rows = lines.by_code();
    codes.prepare(rows, run.table(u"dohod"));
    codes.shape(rows);
    const Table sums = rows.sum_by({dk, col::rasdel, col::kod, kodbk, rasdell}, movement);

    const DebtAccounts accounts(run.table(u"pbchet"), run.table(u"pril69"), side, run.kind.vbd);
    const auto is_kept = [&](ConstRow row) {
        if (row[dk] != side.dk) return false;
        if (synthetic(row[col::kod]) == r30406 && row[c2].is_zero() && row[c9].is_zero()) return false;
        return row[col::kod].contains(u"40140") ? accounts.admits_beginning(row[col::kod])
                                                : accounts.admits(row[col::kod]);
    };
    Table kept = run.context.folder().structure(u"g_169");
    for (ConstRow sum : sums) {
        if (!is_kept(sum)) continue;
        const Row row = kept.append(sum);
        row[rasdeln] = 1;
        row[col::rasdel] = 0;
        row[col::str_num] = 1;
        row[col::org_id] = run.orgid();
        row[col::month_n] = run.month;
    }
    return kept;
}

// The debts of both sides with their movements, from the postings of the run, summed by account, code and
// counterparty.
SumsByKey::Amounts movements_of(const FillerRun& run, const QString& kind_digits) {
    Postings postings = debt_postings(run);
    without_repeated_openings(run, postings);
    complete_kosgu(postings);
    QSet<QString> shown;
    for (ConstRow account : run.table(u"pbchet")) {
        if (account.get(FlagColumn(u"show_flag2")).value_or(false)) shown.insert(synthetic(account[col::chet]));
    }
    if (postings.any(source_codes,
                     [](ConstRow posting) { return !posting[ist].isEmpty() || !posting[ist1].isEmpty(); })) {
        Table rows = postings.rows();
        one_source_code(rows, shown);
        postings = Postings(rows);
    }
    if (postings.any({im}, equals(im, "-"))) {
        Table rows = postings.rows();
        net_against_30406(rows, shown);
        postings = Postings(rows);
    }
    parties_of_40140(postings);

    const QString monetary_accounts =
        run.table(u"templ69")
            .first(k_chet, [](ConstRow line) { return line[debt_col::rasdeln] == 1 && !is_blank(line[k_chet]); })
            .value_or(QString());
    return debt_movements(
        run, seen_by_each_side(postings, monetary_accounts, account_rules(run.table(u"ndnk"), u"169"), kind_digits),
        kind_digits);
}

}  // namespace

Filling zap169(FillerRun& run) {
    if (run.orgid() == 0) return Filling::no_data();
    const QString kind_digits = run.fplat == run.plat_mark1 ? u"01"_s : run.kind.vbdi;
    // Each side of the form is calculated on its own, from the same movements, summed by account, code and
    // counterparty.
    const auto debts = TurnoverReadings::remembered<std::shared_ptr<const Debts>>(
        {u"debt movements by account, code and counterparty"_s,
         {run.q01},
         {run.table(u"pbchet"), run.table(u"templ69"), run.table(u"ndnk")},
         run.context.names().key(),
         {kind_digits, repeats_openings(run)}},
        [&] { return std::make_shared<const Debts>(movements_of(run, kind_digits)); });

    const Table part = run.table(u"templ69").filter(equals(rasdeln, 1));
    const DebtCodes codes = DebtCodes::of(part, option_of(run.table(u"templ69"), scheme_col::voc_adm));
    Table rows = run.context.folder().structure(u"g_169");
    for (const QStringView of_side : {debtors, creditors}) {
        if (run.side.isEmpty() || run.side == of_side) {
            rows.append(side_rows(run, *debts, DebtSide::of(of_side, run.table(u"templ30")), codes));
        }
    }
    return {.rows = rows,
            .organisations = {run.orgid()},
            .replaced = [](ConstRow row) { return row[rasdeln] == 1; },
            .counted = !debts->table.empty(),
            .netdan = rows.empty()};
}

}  // namespace zelmina
