#include "reports/consolidated/balance_corrections.h"

#include "app/context.h"
#include "app/organisations.h"
#include "calc/budget_consolidation.h"
#include "calc/line_list.h"
#include "storage/year_folder.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace settlement_col;
using namespace col320;

constexpr AmountColumn value{u"value"};

// An account of the certificate and a line of the balance that one of its lists names.
struct Pair {
    QString account;  // without the digit of the kind of support
    int line;
    bool debit_side, credit_side;
    int sign;  // of the debit list: a "-" before the line reverses it
};

std::vector<Pair> pairs_of(const Table& templ25, const Table& scheme) {
    std::vector<Pair> pairs;
    for (ConstRow account : templ25) {
        if (is_blank(account[z_320]) || is_blank(account[col::chet])) continue;
        const LineList debit = LineList::parse(account[z_320]), credit = LineList::parse(account[z_320k]);
        for (ConstRow line : scheme) {
            const int number = line[col::str_num];
            if (is_blank(line[col::chet]) || (!debit.names(number) && !credit.names(number))) continue;
            pairs.push_back({account[col::chet].trimmed().mid(1, 8), number, debit.names(number), credit.names(number),
                             debit.sign_on(number).value_or(1)});
        }
    }
    return pairs;
}

// The balance of a settlement, on every line that its account names. Receipts from other budgets go by their sign:
// a receivable that grew to the debit list's lines, one that fell to the credit list's.
Table by_lines(const Table& settlements, const std::vector<Pair>& pairs) {
    Table amounts{integer_field(col::org_id), integer_field(col::str_num), amount_field(value)};
    for (ConstRow row : settlements) {
        const QString chet = row[col::chet].trimmed();
        if (!chet.startsWith(u'1') || slice(chet, 7, 3) != u"000") continue;  // the budget's own balances only
        for (const Pair& pair : pairs) {
            if (pair.account != row[f_chet].trimmed().mid(1, 8)) continue;
            Decimal dt = row[debit];
            if (chet.contains(u"20551000") && ((dt < 0 && !pair.credit_side) || (dt > 0 && !pair.debit_side))) dt = 0;
            amounts.append({{col::org_id, row[col::org_id]},
                            {col::str_num, pair.line},
                            {value, (dt - row[credit]) * Decimal(pair.sign)}});
        }
    }
    return amounts;
}

LevelMap into(const AmountColumn& municipal_district, const AmountColumn& urban_settlement,
              const AmountColumn& rural_settlement) {
    return {{value, BudgetLevel::municipal_district, municipal_district},
            {value, BudgetLevel::urban_settlement, urban_settlement},
            {value, BudgetLevel::rural_settlement, rural_settlement}};
}

}  // namespace

Table balance_corrections(const Context& context, const Organisation& head, int month, const Table& scheme,
                          const std::set<int>& with_balance) {
    Table corrections{integer_field(col::str_num)};
    for (const AmountColumn& column : {c54, c55, c56, c67, c68, c69}) corrections.add_column(amount_field(column));
    const std::vector<Pair> pairs = pairs_of(context.folder().read(u"templ25"), scheme);
    if (pairs.empty()) return corrections;

    const SettlementRule rule{.mapping = z_320,
                              .account = SettlementRule::Account::f_chet_of_any_kind,
                              .parties = SettlementRule::Parties::of_own_budget,
                              .needs_correspondent = false,
                              .follows_voc_0 = false};
    const auto summed = [&](ConstRow row) {
        return row[col::org_id] != head.id && with_balance.contains(row[col::org_id]);
    };
    const Table saved = context.folder().read(u"m_125", {.month = month, .where = summed});
    corrections.append(sum_by_level(by_lines(map_settlements(context, saved, rule), pairs),
                                    MemberLevels(context.folder()), into(c67, c68, c69), {col::str_num}));

    MemberLevels last_years_levels(context.folder());
    // Neither year asks the members' `krn`: the corrections go with the balances that the form sums by level alone.
    Table last_year = last_years_settlements(context, head, rule, MemberRule::LeftOut::nobody, &last_years_levels);
    last_year.erase_if([&](ConstRow row) { return !row[f_chet].trimmed().endsWith(u"000") || !summed(row); });
    corrections.append(
        sum_by_level(by_lines(last_year, pairs), last_years_levels, into(c54, c55, c56), {col::str_num}));
    return corrections.sum_by({col::str_num});
}

}  // namespace zelmina
