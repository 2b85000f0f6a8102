/*
 * Writes ready-made posting conditions into the `ndnk` rows that a row test picks by account and,
 * in one case, by side. The conditions are plain text here, and nothing in this code evaluates
 * them. The writes go through the caller's transaction, which is not committed here. The transit
 * option is stored in the same table, so its conditions can be written again from the table alone.
 */
#include "dictionaries/account_rules.h"

#include "dictionaries/stored_rows.h"

namespace zelmina {
namespace {

constexpr QStringView ndnk = u"ndnk";

constexpr TextColumn bch{u"bch"};  // the rule's account
constexpr TextColumn dk{u"dk"};    // its side: "д" or "к"
constexpr FlagColumn voc_sput{u"voc_sput"};
constexpr TextColumn cash_flow_condition{u"u123"};
constexpr TextColumn sources_condition{u"u1243"};
constexpr IntColumn income_rule{u"f1271b"};
constexpr TextColumn income_condition{u"u1271b"};

constexpr int plan_column = 4;

// `at` gives 0 where the text does not occur. A posting with 510 in `ndnk` and 610 in `nd` fails
// the first bracket, the reverse pair fails the second, and 900 in `ndnk` fails the last.
constexpr auto not_in_transit =
    u"((at('510',ndnk)=0 or at('610',nd)=0) and (at('610',ndnk)=0 or at('510',nd)=0) and AT('900',ndnk)=0)";
constexpr auto not_closing = u"AT(\"40201900\",ndnk)=0";
constexpr auto own_codes_only = u"subs(kod,1,3)==allt(mainobject.kppp)";

bool is_for(ConstRow rule, std::initializer_list<QStringView> accounts) {
    return std::ranges::any_of(accounts, [&](QStringView account) { return occurs(account, rule[bch]); });
}

bool is_receipt(ConstRow rule) {
    return is_for(rule, {u"20211510", u"20221510", u"20212510", u"20222510"});
}

bool is_payment(ConstRow rule) {
    return is_for(rule, {u"20211610", u"20221610"});
}

bool is_payment_in_transit(ConstRow rule) {
    return is_for(rule, {u"20212610", u"20222610"});
}

}  // namespace

void write_transit_conditions(Transaction& change, bool counted) {
    const auto write = [&](TextColumn column, const char16_t* condition, const RowTest& rules) {
        set_column(change, ndnk, column, condition, rules);
    };
    if (counted) {
        const auto is_direct = [](ConstRow rule) { return is_receipt(rule) || is_payment(rule); };
        write(sources_condition, not_closing, is_direct);
        write(cash_flow_condition, not_closing, is_direct);
        // Payments in transit are the one group whose two columns differ: they enter the sources
        // but must still stay out of the cash flow.
        write(sources_condition, not_closing, is_payment_in_transit);
        write(cash_flow_condition, not_in_transit, is_payment_in_transit);
    } else {
        // The side matters only in this branch. A rule outside these two pairs keeps the
        // conditions it already holds.
        const auto is_affected = [](ConstRow rule) {
            const QString side = rule[dk].trimmed();
            return (side == u"д" && is_receipt(rule)) || (side == u"к" && is_payment_in_transit(rule));
        };
        write(sources_condition, not_in_transit, is_affected);
        write(cash_flow_condition, not_in_transit, is_affected);
    }
}

void restore_transit_conditions(Transaction& change) {
    write_transit_conditions(change, change.read(ndnk, {.columns = {voc_sput, bch}}).first(voc_sput) == true);
}

void write_income_plan_conditions(Transaction& change, bool whole_plan) {
    // The narrow condition compares the first three characters of `kod` with the trimmed `kppp`.
    set_column(change, ndnk, income_condition, whole_plan ? u"" : own_codes_only, equals(income_rule, plan_column));
}

}  // namespace zelmina
