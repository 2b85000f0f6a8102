/*
 * Prepares sums and turnovers for fillers that work by account: it repeats sums under the names of
 * account groups, nets settlements that go both ways, and tests postings for past-year corrections
 * and January dates.
 */
#include "calc/fillers/account_levels.h"

#include "app/codes.h"
#include "calc/account_codes.h"
#include "calc/postings/posting_fields.h"

namespace zelmina {
namespace {

using namespace post;
using account_part::synthetic;

QString name_at(const AccountLevel& level, const QString& account) {
    if (account.size() <= level.kept || (level.applies && !level.applies(account))) return account;
    // Zeros reach to character 9, or to 6 where the KOSGU stays: with 3 kept, 123456789 becomes
    // 123000000 or 123000789.
    return overlay(account, level.kept + 1, QString((level.keeps_kosgu ? 6 : 9) - level.kept, u'0'));
}

}  // namespace

Table at_account_levels(const Table& sums, const std::vector<AccountLevel>& levels) {
    std::vector<std::size_t> sources;
    QStringList accounts;
    for (ConstRow sum : sums) {
        QStringList names{sum[nd]};
        for (const AccountLevel& level : levels) names << name_at(level, sum[nd]);
        // The account's own name stands first and is cut off below, so levels that leave it
        // unchanged or agree with each other do not count a sum twice.
        names.removeDuplicates();
        accounts << names.mid(1);
        // Pads `sources` with this sum's index to the length of `accounts`; the two must stay
        // parallel, as the names are assigned by row index.
        sources.resize(accounts.size(), sum.index());
    }
    Table groups = sums.take(sources);
    for (Row group : groups) group[nd] = accounts[group.index()];
    return groups;
}

Table with_account_levels(const Table& sums, const std::vector<AccountLevel>& levels) {
    Table pool = sums;
    pool.append(at_account_levels(sums, levels));
    return pool;
}

void net_turnovers(Table& turnovers, const RowTest& one_way, const RowTest& back) {
    const Table netted = turnovers.filter([&](ConstRow turnover) { return one_way(turnover) || back(turnover); });
    for (const Table& own : netted.group_by({col::inn})) {
        const Decimal difference = own.sum(gsum, one_way) - own.sum(gsum, back);
        const RowTest& larger = difference > 0 ? one_way : back;
        Decimal left = abs(difference);
        for (Row turnover : turnovers) {
            if (turnover[col::inn] != own.front()[col::inn] || !(one_way(turnover) || back(turnover))) continue;
            // The exchange hands out the difference once: 60 and 40 one way against 30 back become
            // 70, 0 and 0.
            turnover[gsum] = larger(turnover) ? std::exchange(left, 0) : Decimal();
        }
    }
}

bool corrects_past_years(ConstRow posting) {
    return occurs(synthetic(posting[nd]), strio) || occurs(synthetic(posting[nk]), strio);
}

bool is_of_january(ConstRow posting, int year) {
    return posting[dv].year() == year && posting[dv].month() == 1;
}

}  // namespace zelmina
