/*
 * Finds what members of a consolidation have booked against each other and takes it into the
 * report's rows. The saved settlements are filtered, given the sign of their mapping and brought
 * to one common correspondent account, that of the side that hands over. Grouped by that account
 * and the code, they yield a sum where debit equals credit. Each sum carries the correspondents
 * under which it may stand in the report, and applying it spreads the amount over the matching
 * rows, first by code and, failing that, by correspondent and side alone.
 */
#include "reports/budget/f125/mutual_sums.h"

#include "calc/totals/list_totals.h"
#include "reports/budget/f125/f125.h"
#include "table/amounts.h"

namespace zelmina::f125 {
namespace {

using namespace account_part;

constexpr TextColumn ras_korr{u"ras_korr"};
constexpr TextColumn outgoing{u"outgoing"};  // the correspondent account as the side that hands over has it

// An asset comes in under the first КОСГУ and goes out under the second.
constexpr std::pair<QStringView, QStringView> movements[] = {{u"310", u"410"}, {u"340", u"440"}, {u"510", u"610"}};

// Both sides of a movement get the same account this way: "110106310" becomes "110106410", and
// "110106410" stays. An ending outside the table is returned unchanged.
QString as_outgoing(const QString& account) {
    for (const auto& [in, out] : movements) {
        if (kosgu(account) == in) return with_kosgu(account, out);
    }
    return account;
}

QString as_incoming(const QString& account) {
    for (const auto& [in, out] : movements) {
        if (kosgu(account) == out) return with_kosgu(account, in);
    }
    return account;
}

// An account with its own КОСГУ takes part by its lines of monetary and non-monetary settlements.
bool takes_part(ConstRow row) {
    if (kosgu(row[f_chet]) == u"000") return is_detail(row);
    // The word also occurs in "неденежные", so both kinds of line pass.
    return !row[korrch].isEmpty() && row[col::k_name].contains(u"денежные");
}

Table signed_settlements(const f_125& report) {
    using Parties = SettlementRule::Parties;
    const Context& context = report.context();
    Table rows = mapped_settlements(
        context, report.organisation(), report.month(),
        {.mapping = context.OrgType() == OrganisationType::administrator ? z_125 : z_1251,
         .parties = context.OrgType() == OrganisationType::budgets ? Parties::of_own_budget : Parties::of_local_budgets,
         .own_chapter = true,
         .needs_correspondent = false,
         .with_totals = true,
         .follows_voc_0 = false});
    // Filtered before the mapping changes the accounts, so that the conditions see the rows as
    // they were saved.
    rows = rows.filter(takes_part).filter(consolidated_settlements(report));
    rows.add_column(text_field(outgoing, 9));
    for (Row row : rows) {
        const ExclusionMapping mapping = ExclusionMapping::of(row);
        scale_amounts(row, {debit, credit}, mapping.sign);
        row[col::chet] = mapping.target(row[col::chet]);
        row[outgoing] = as_outgoing(row[korrch]);
        // With the code emptied, the grouping in mutual_sums goes by the correspondent alone.
        if (!report.covers_every_kosgu()) row[col::kod] = QString();
    }
    return rows;
}

// `places` must equal the number of rows that pass `is_place`, since the last of them takes all
// that is left. With -100 over 30, 50 and 40, the rows become 0, 0 and 20. A positive sum goes
// whole to the first row that holds a positive amount.
void spread(Table& rows, std::size_t places, const AmountColumn& side, Decimal rest, const RowTest& is_place) {
    rows.update(is_place, [&](Row row) {
        const Decimal held = row[side];
        const bool is_used_up = --places > 0 && held * rest < 0 && abs(held) < abs(rest);
        const Decimal share = is_used_up ? -held : rest;
        row[side] += share;
        rest -= share;
    });
}

}  // namespace

RowTest consolidated_settlements(const f_125& report) {
    const bool only_monetary = report.account()[pr_den1];
    const QString correspondents = report.account()[ras_korr].trimmed();
    const RowTest is_monetary = settlement_condition(report.context(), report.scheme(), monetary_line);
    // Captures by value, so the test does not depend on the locals of this call. An empty list of
    // correspondents admits all of them.
    return [=](ConstRow row) {
        if (only_monetary && (row[korrch].isEmpty() || !is_monetary(row))) return false;
        return correspondents.isEmpty() || occurs(row[korrch], correspondents);
    };
}

std::vector<MutualSum> mutual_sums(const f_125& report) {
    const QString own = report.account_code();
    // The side that hands over may also be booked to this account by its mapping.
    const auto touches_account = [&](ConstRow row) {
        return row[f_chet] == own || (row[col::chet] == own && row[korrch] == row[outgoing]);
    };
    std::vector<MutualSum> sums;
    for (const Table& group : signed_settlements(report).group_by({outgoing, col::kod})) {
        const Decimal amount = group.sum(debit);
        // A debit of 100 under 310 and a credit of 100 under 410 meet in one group and balance.
        // With 100 against 80 the group is skipped entirely.
        if (amount.is_zero() || amount != group.sum(credit) || !group.any(touches_account)) continue;

        const QString account = group.front()[outgoing];
        QStringList correspondents{account};
        if (report.covers_every_kosgu()) correspondents << as_incoming(account);
        for (ConstRow row : group) correspondents << row[korrch];
        // The sum is applied once for each entry, so a repeated account would take it twice.
        correspondents.removeDuplicates();
        sums.push_back({correspondents, group.front()[col::kod], amount});
    }
    return sums;
}

void apply_mutual_sum(Table& rows, const MutualSum& sum, const RowTest& eligible) {
    // The tests look at this copy because the amounts change during the walk: a row brought to
    // zero must still count as a place on its side. Rows are matched by index, so none may be
    // added or removed here.
    const Table before = rows;
    for (const QString& correspondent : sum.correspondents) {
        for (const AmountColumn& side : {debit, credit}) {
            const RowTest on_side = [&](ConstRow row) {
                const ConstRow was = before[row.index()];
                return eligible(was) && was[korrch] == correspondent && (was[debit] > 0) == (side == debit) &&
                       is_settled(was);
            };
            const RowTest with_code = [&](ConstRow row) {
                // The first three characters are left out, so the same code under another
                // administrator still matches.
                return on_side(row) && row[col::kod].mid(3) == sum.code.mid(3);
            };
            const RowTest& is_place = !sum.code.isEmpty() && before.any(with_code) ? with_code : on_side;
            spread(rows, before.count(is_place), side, sum.amount, is_place);
        }
    }
}

}  // namespace zelmina::f125
