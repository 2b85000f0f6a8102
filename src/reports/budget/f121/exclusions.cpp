// A line of 0503121 lists accounts, each with or without the letter of a side. So the settlements are summed under
// every name by which a line could ask for them, and each line takes the names that it lists.

#include "reports/budget/f121/exclusions.h"

#include "app/context.h"
#include "calc/columns.h"
#include "calc/settlements.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

using namespace settlement_col;

constexpr TextColumn item{u"item"};  // an account, and perhaps "д" or "к"
constexpr IntColumn sign{u"sign"};

Table no_items() {
    return {text_field(item, 30), amount_field(b_125), integer_field(sign)};
}

// An item takes the sign of the last of its groups.
Table summed(const Table& items) {
    return items.sum_by({item}, {b_125});
}

// Only budget activity is excluded.
void add(Table& items, const QString& name, ConstRow group, const Decimal& amount) {
    const bool is_budget = group[col::chet].startsWith(u'1');
    items.append({{item, name}, {b_125, is_budget ? amount : 0}, {sign, ExclusionMapping::of(group).sign}});
}

bool is_netted(ConstRow group) {
    return !is_blank(group[sit_gr6]) || !is_blank(group[sit_gr7]);
}

Table by_own_accounts(const Table& settlements) {
    Table groups = settlements.sum_by({f_chet, col::chet}, {debit, credit});
    net_settlements(groups);

    Table items = no_items();
    for (ConstRow group : std::as_const(groups)) {
        const QString account = group[f_chet].trimmed();
        const Decimal dt = group[debit], kt = group[credit];
        const bool netted = is_netted(group);
        add(items, account, group, netted ? dt + kt : dt > 0 ? dt - kt : kt - dt);
        add(items, account + u'д', group, netted ? dt : abs(dt));
        add(items, account + u'к', group, netted ? kt : abs(kt));
    }
    return summed(items);
}

// Fixed assets that are handed over leave at their cost less their depreciation.
void net_disposals(Table& groups) {
    for (Row group : groups) {
        if (slice(group[korrch], 7, 3) != u"410") continue;
        if (group[col::chet].contains(u"30404") && !group[korrch].contains(u"21002")) group[sit_gr7] = "-6";
        if (group[col::chet].contains(u"40120241")) group[credit] = -group[credit];
    }
}

Table by_correspondent_accounts(const Table& settlements) {
    Table groups = settlements.sum_by({col::chet, korrch}, {debit, credit});
    net_disposals(groups);
    net_settlements(groups);

    Table items = no_items();
    for (ConstRow group : std::as_const(groups)) {
        const Decimal amount = is_netted(group) ? group[debit] + group[credit] : abs(group[debit] - group[credit]);
        const QString account = group[korrch].trimmed(), without_kosgu = slice(account, 1, 6) + "000";
        add(items, account, group, amount);
        if (without_kosgu != account) add(items, without_kosgu, group, amount);
    }
    return summed(items);
}

Table by_account_groups(const Table& items) {
    Table groups = items.filter([](ConstRow row) { return slice(row[item], 5, 2) != u"00"; });
    for (Row row : groups) row[item] = overlay(row[item], 5, u"00");
    return summed(groups);
}

bool lists(ConstRow line, const QString& name) {
    if (!one_of(name.size(), 9, 10)) return false;
    if (line[col::str_kod].contains(u'X') && name[8] != u'0') return false;
    return occurs(QString(name.mid(1) + u','), QString(line[col::chet].trimmed() + u','));
}

// A financial body's budget leaves out only what its participants settled with each other: its incomes from the
// region and its transfers to the settlements are its own results. The territory's consolidation leaves out what its
// budgets settled among them, and the region stays outside it too. What a budget's participants settled with each
// other its own report has left out already, and a settlement without a budget element is none of the budgets'.
SettlementRule::Parties parties_inside(const Context& context) {
    using enum SettlementRule::Parties;
    switch (context.OrgType()) {
        case OrganisationType::financial_body: return of_the_budget_itself;
        case OrganisationType::budgets: return of_other_budgets;
        default: return any;
    }
}

}  // namespace

Table exclusions_from_121(const creport& report) {
    const Context& context = report.context();
    const Table settlements =
        mapped_settlements(context, report.organisation(), report.month(),
                           {.mapping = context.OrgType() >= OrganisationType::financial_body ? z_1211 : z_121,
                            .left_out_by = i121,
                            .needs_voc_kons = true,
                            .parties = parties_inside(context),
                            .own_chapter = true});
    Table exclusions{integer_field(col::str_num), amount_field(b_125)};
    if (settlements.empty()) return exclusions;

    Table items = by_own_accounts(settlements);
    items.append(by_correspondent_accounts(settlements));
    items.append(by_account_groups(items));
    for (ConstRow line : report.scheme()) {
        for (ConstRow row : std::as_const(items)) {
            if (!lists(line, row[item])) continue;
            exclusions.append({{col::str_num, line[col::str_num]}, {b_125, row[b_125] * row[sign]}});
        }
    }
    return exclusions.sum_by({col::str_num});
}

}  // namespace zelmina
