// Who sums the balances of others, and from which forms.

#include <algorithm>

#include "calc/other_reports.h"
#include "reports/budget/balance/balance.h"
#include "reports/engine/creport.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// The lines of 0503130 and of 0503140 that feed a line of 0503120.
constexpr IntColumn itog130{u"itog130"}, itog140{u"itog140"};

struct Source {
    QStringView table;
    IntColumn line = col::str_num;  // the scheme's column that names the source's line
    QStringView account_left_out = {};
};

struct Summation {
    QStringView table;
    bool by_budget;                            // the INN is the budget's code, and not the chief administrator's
    std::vector<OrganisationType> types = {};  // none: any
    std::vector<Source> sources;
    MemberRule::LeftOut left_out = MemberRule::LeftOut::krn_zero;
};

using enum OrganisationType;

// A separating balance counts as a balance. The budget has account 19, unidentified receipts, in its own 0503140.
const Summation summations[] = {
    {u"k_130", false, {administrator, chief_administrator}, {{u"k_130"}, {u"k_230"}}},
    {u"k_120", true, {financial_body}, {{u"k_130", itog130}, {u"k_230", itog130}, {u"k_140", itog140}}},
    {u"k_120", true, {budgets}, {{u"k_120"}}, MemberRule::LeftOut::nobody},
    {u"k_140", true, {}, {{u"k_140"}}},
    {u"g_130", false, {administrator, chief_administrator}, {{u"g_130"}, {u"g_230"}}},
    {u"g_120", true, {financial_body}, {{u"g_130", col::str_num, u"19"}, {u"g_230"}, {u"g_140"}}},
    {u"g_140", true, {}, {{u"g_140"}}},
};

bool applies(const Summation& summation, const creport& report) {
    const Context& context = report.context();
    const QString& inn = report.organisation().inn;
    return summation.table == report.form().param_str && !inn.isEmpty() &&
           inn == (summation.by_budget ? context.KodB() : context.kppp()) &&
           (summation.types.empty() || std::ranges::count(summation.types, context.OrgType()) > 0);
}

const Summation* summation_of(const creport& report) {
    const Summation* summation =
        std::ranges::find_if(summations, [&](const Summation& one) { return applies(one, report); });
    return summation == std::end(summations) ? nullptr : summation;
}

}  // namespace

std::optional<Consolidator> consolidator_of_balance(const creport& report) {
    const Summation* summation = summation_of(report);
    if (!summation) return std::nullopt;
    // A chief administrator's balance is summed by the types 2 and 3 alone.
    return summation->by_budget ? Consolidator::budget_code : Consolidator::chief_administrator;
}

Table balances_of_members(const creport& report) {
    const Summation* summation = summation_of(report);
    if (!summation) return report.rows().structure();

    Table rows = report.rows().structure();
    for (const Source& source : summation->sources) {
        Table saved = rows_of_members(report.context(), source.table, report.organisation(), report.month(),
                                      {.left_out = summation->left_out});
        if (!source.account_left_out.empty()) {
            saved.erase_if([&](ConstRow row) { return row[col::chet].trimmed() == source.account_left_out; });
        }
        const Lookup lines(saved, {col::str_num});
        for (ConstRow line : report.scheme()) {
            if (line[source.line] == 0) continue;
            for (ConstRow row : lines.all({line[source.line]})) rows.append(row)[col::str_num] = line[col::str_num];
        }
    }
    return rows;
}

}  // namespace zelmina
