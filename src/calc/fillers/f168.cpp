// The filler of 0503168, the movement of non-financial assets.

#include "calc/account_codes.h"
#include "calc/fillers/account_levels.h"
#include "calc/fillers/account_lines.h"
#include "calc/fillers/fillers.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;

// A line has its own accounts in `chet1`, and here the correspondent ones of what is received and handed over free of
// charge.
constexpr TextColumn chet6{u"chet6"}, chet9{u"chet9"};
constexpr IntColumn prasd{u"prasd"};  // подраздел
constexpr int off_balance_section = 3;

constexpr AmountColumn at_start = col::c[4], came = col::c[5], came_free = col::c[6];
constexpr AmountColumn went = col::c[8], went_free = col::c[9];
// onto_lines adds these columns to its rows and zap268 sums them, so an amount column left out of
// this list would not reach the result.
const Columns movement{at_start, came, came_free, went, went_free};

// One side is enough to contradict. Under 191 an account may begin with 0, 1 or 3, so 2 or 4
// contradicts; under 33 a 0 or 1 does. A side without an account is passed over.
bool contradicts_its_instruction(ConstRow posting) {
    return std::ranges::any_of(both_sides, [&](const PostingSide& side) {
        const QString digit = posting[side.account].left(1), instruction = posting[prik].trimmed();
        if (digit.isEmpty()) return false;
        return instruction == u"191" ? digit > u"1" && digit != u"3" : instruction == u"33" && digit < u"2";
    });
}

bool may_go_on(const FillerRun& run) {
    return !run.q01.any(accounts + Columns{prik}, contradicts_its_instruction) ||
           run.context.dialogs().confirm(
               {"В БУХГАЛТЕРСКИХ ДАННЫХ ОБНАРУЖЕНО НЕСООТВЕТСТВИЕ ВИДА ФИНАНСОВОГО ОБЕСПЕЧЕНИЯ И "
                "НОМЕРА ПРИКАЗА ОТЧЕТНОСТИ. ОТЧЕТЫ БУДУТ РАССЧИТАНЫ НЕВЕРНО.",
                "ПРОДОЛЖИТЬ РАСЧЕТ", Answer::no});
}

// Of a posting's text only a leading "-" is kept: it asks for netting.
Table asset_postings(const FillerRun& run) {
    Postings postings = run.q01.filter(accounts + Columns{prik}, [](ConstRow posting) {
        return usl191(posting) && !corrects_past_years(posting) &&
               (occurs(posting[nd].left(1), u"01") || occurs(posting[nk].left(1), u"01"));
    });
    // This must come before the summing, where `im` is part of the key: "-a" and "-b" would
    // otherwise stay apart, and net_other_creditors compares with exactly "-".
    postings.update({im}, [](Row posting) { posting[im] = QString(posting[im].startsWith(u'-') ? "-" : ""); });
    // The date `dv` stays in the key because off_balance still has to tell January from the later
    // months.
    return run.with_organisations(postings.summed_by(Columns{vbdp} + accounts + Columns{col::inn, dv, im}),
                                  run.plat_mark1);
}

void net_other_creditors(Table& postings, const Table& lines) {
    if (!postings.any(equals(im, "-"))) return;
    const Table of_accounts = lines.distinct([](ConstRow line) { return synthetic(line[col::chet]); });
    for (const QString& listed : of_accounts.values(scheme_col::chet1)) {
        const auto on = [&](const PostingSide& side) {
            // The predicate copies the two account columns but refers to `listed`, so it must not
            // outlive this turn of the loop.
            return [&listed, own = side.account, other = side.opposite().account](ConstRow posting) {
                return posting[im] == u"-" && occurs(synthetic(posting[own]), listed) && occurs(r30406, posting[other]);
            };
        };
        net_turnovers(postings, on(debit_side), on(credit_side));
    }
}

bool is_of_group(const AccountRule& rule) {
    return rule.bch.size() == 4;
}

// A rule of four characters takes its whole group. A longer one takes the turnovers of its very account, and the
// balances whatever their КОСГУ.
bool takes(const RuleMatch& match) {
    if (is_of_group(match.rule)) return is_not_closing(match);
    // Comparison starts at the second character, as the first is tested in `admits`. For the rule
    // 110111310, the account 110111410 agrees in five characters (10111) but not in eight, so its
    // balance is taken and its turnover is not.
    const auto same = [&](int length) { return slice(match.account(), 2, length) == slice(match.rule.bch, 2, length); };
    if (!match.other_account().isEmpty()) return same(8) && is_not_closing(match);
    // A credit balance is taken only by a rule without a condition; a debit one by either kind.
    return same(5) && (match.side.is_debit() || match.rule.condition.isEmpty());
}

// The lines with the sums of the accounts that they list. `put` says where a sum's amount goes on its line.
Table onto_lines(const FillerRun& run, const Table& sums, const Table& lines, const Columns& kept_apart,
                 const RowChange& put, int compared = 5) {
    // A sum finds its lines by `compared` characters of its account from the second on: with the
    // usual five, 110111310 is looked up as 10111 in `chet1`.
    Table rows = roll_onto_lines(run, sums, lines,
                                 {.amounts = {gsum},
                                  .account = [=](ConstRow sum) { return slice(sum[nd], 2, compared); },
                                  .listed = [](ConstRow line) { return line[scheme_col::chet1]; },
                                  .kept_apart = kept_apart});
    // The columns must exist before `put` writes to them. A row that `put` leaves alone stays in
    // the table without an amount.
    for (const ColumnName& column : movement) rows.add_column(amount_field(column));
    for (Row row : rows) put(row);
    return rows;
}

Table movement_by_rules(const FillerRun& run, const Table& postings, const Table& lines, std::size_t& matches) {
    const AccountRules rules = account_rules(run.table(u"ndnk"), u"168");
    QStringList credit_groups;  // those whose balance lies on the credit, such as depreciation
    bool has_negative_account = false;
    for (const AccountRule& rule : rules.rules) {
        // The group is kept without its first character, so 1104 with a negative factor gives 104,
        // which is compared below with characters 2 to 4 of a line's `chet`.
        if (rule.value < 0 && is_of_group(rule)) credit_groups << rule.bch.mid(1);
        has_negative_account |= rule.value < 0 && !is_of_group(rule);
    }

    Table reversals;
    const auto note_reversals = [&](Table& candidates) {
        // Credit turnovers under a rule with a condition are copied before the conditions are
        // applied, so they stay here whether or not the condition holds. The table is filled
        // during match_rules and can be read only after it.
        reversals = candidates.filter([&](ConstRow row) {
            return has_negative_account && row[dk] == credit_side.dk && row[prost].isEmpty() &&
                   !row[condition_column(rules)].isEmpty();
        });
    };
    const QString digits = run.kinds.find(run.plat_mark1)->vbdi;
    const Candidates found = match_rules(
        run.context, postings, rules,
        {.accounts = same_as_rule(3),
         .admits = [&](const RuleMatch& match) { return occurs(match.account().left(1), digits) && takes(match); },
         .describe = [](Row row, const RuleMatch& match) { row[nd] = match.account().left(9); },
         .amounts = by_factor(gsum),
         .summed_by = {vbdp, prost, nd, ndnk, dk, col::org_id},
         .before_conditions = note_reversals});
    matches = found.matches;

    // `dk` and `prost` are kept apart because the amount's column and sign depend on them; summed
    // together, debits and credits could no longer be separated.
    Table rows = onto_lines(run, found.rows, lines, {dk, prost}, [&](Row row) {
        const bool is_debit = row[dk] == debit_side.dk;
        if (row[prost].isEmpty()) return row[is_debit ? came : went] = row[gsum];
        const Decimal balance = row[gsum];
        // A credit balance of 100 is entered as -100, unless the line's account is of a credit
        // group, where it stays 100.
        row[at_start] = is_debit || credit_groups.contains(slice(row[col::chet], 2, 3)) ? balance : -balance;
    });
    rows.append(onto_lines(run, reversals, lines, {}, [](Row row) { row[came] = row[gsum]; }));
    return rows;
}

// The postings as seen from one side, whose account is then `nd`.
Table seen_from(const PostingSide& side, const Table& postings) {
    Table sides = postings.filter([&](ConstRow posting) { return !posting[side.account].isEmpty(); });
    sides.rename_column(side.opposite().account, ndnk);
    // `nd` has to be given up to `ndnk` first, on the line above, before `nk` can take its name.
    if (!side.is_debit()) sides.rename_column(nk, nd);
    return sides;
}

Table free_of_charge(const FillerRun& run, const Table& postings, const Table& lines, const PostingSide& side) {
    return onto_lines(run, seen_from(side, postings), lines, {ndnk}, [&](Row row) {
        // The correspondent account decides whether the sum is free of charge: its characters 2 to
        // 9 must occur in `chet6` for debits or in `chet9` for credits. Other sums get no amount
        // here.
        if (row[ndnk].size() <= 3 || !occurs(slice(row[ndnk], 2, 8), row[side.is_debit() ? chet6 : chet9])) return;
        const Decimal amount = row[gsum];
        if (!side.is_debit()) return row[went_free] = amount;
        // A debit is a receipt only on a line whose `maska` has 9 as its third character. On other
        // lines it reduces what was handed over: 500 is entered as -500.
        if (slice(row[col::maska], 3, 1) == u"9") return row[came_free] = amount;
        row[went_free] = -amount;
    });
}

Table off_balance(const FillerRun& run, const Table& postings, const Table& lines, const PostingSide& side) {
    // The balance of 121003000 is not that of the off-balance account 21.
    const Table balances =
        seen_from(side, postings).filter([](ConstRow row) { return row[ndnk].isEmpty() && row[nd].size() < 9; });
    // Only lines of section 3 that list a single two-character account take part, since balances
    // are compared here by two characters.
    const Table own_lines = lines.filter([](ConstRow line) {
        return line[col::rasdel] == off_balance_section && line[scheme_col::chet1].trimmed().size() == 2;
    });
    const auto put = [&](Row row) {
        // A January sum of either side goes to the start of the year; a later one is an increase
        // on the debit and a decrease on the credit. This is why `dv` is kept apart.
        row[is_of_january(row, run.context.year()) ? at_start : side.is_debit() ? came : went] = row[gsum];
    };
    return onto_lines(run, balances, own_lines, {dv}, put, 2);
}

}  // namespace

Filling zap268(FillerRun& run) {
    if (!may_go_on(run)) return Filling::stopped();
    // The form is of budget activity alone, so a run for another kind of support leaves it as it is.
    if (run.orgid1() == 0 || run.own_id() != run.orgid1()) return Filling::no_data();

    // The columns `chet6`, `chet9` and `maska` are selected because free_of_charge reads them from
    // the rows rolled onto these lines.
    const Table lines = run.table(u"templ268")
                            .filter([](ConstRow line) { return !line[col::calc_mark] && !is_blank(line[col::chet]); })
                            .select({col::rasdel, prasd, col::str_num, col::chet, scheme_col::chet1, chet6, chet9,
                                     col::maska, col::calc_mark});
    Table postings = asset_postings(run);
    // Netting changes the amounts in place, so it has to precede every step below that reads the
    // postings.
    net_other_creditors(postings, lines);

    std::size_t matches = 0;
    Table rows = movement_by_rules(run, postings, lines, matches);
    for (const PostingSide& side : both_sides) {
        rows.append(free_of_charge(run, postings, lines, side));
        rows.append(off_balance(run, postings, lines, side));
    }
    const Columns key{col::org_id, col::rasdel, prasd, col::str_num};
    // The rows so far are partial, each with some of the amounts. One with 100 at the start and
    // another with 40 received become one row per organisation and line; the line's account is not
    // part of the key.
    const Table result = rows.select(key + Columns{col::month_n, col::chet} + movement).sum_by(key, movement);
    return {.rows = result,
            .organisations = {run.orgid1()},
            .counted = matches > 0,
            .netdan = result.empty(),
            .notice = "Выполнен расчёт формы 0503168. "};
}

}  // namespace zelmina
