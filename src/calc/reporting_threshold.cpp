/*
 * Decides whether the reporting threshold applies to the year folder and removes the items that do
 * not exceed it. `ReportingThreshold::of` takes the limit and the level codes from a section's
 * first line and matches them through `niveau_usl`; its result then serves `leaves_out` and
 * `leave_out_small`.
 */
#include "calc/reporting_threshold.h"

#include <unordered_map>

#include "app/context.h"

namespace zelmina {
namespace {

struct LevelCode {
    QStringView code;
    BudgetLevel level;
};

constexpr LevelCode level_codes[] = {
    {u"02", BudgetLevel::region},
    {u"04", BudgetLevel::city_district},
    {u"05", BudgetLevel::municipal_district},
    {u"10", BudgetLevel::rural_settlement},
    {u"13", BudgetLevel::urban_settlement},
};

bool is_of(BudgetLevel code_level, OrganisationType type, BudgetLevel level) {
    if (type == OrganisationType::budgets) {
        return one_of(code_level, BudgetLevel::municipal_district, BudgetLevel::rural_settlement,
                      BudgetLevel::urban_settlement);
    }
    return level != BudgetLevel::none && level == code_level;
}

}  // namespace

bool niveau_usl(QStringView niveau, OrganisationType type, BudgetLevel level) {
    return std::ranges::any_of(level_codes, [&](const LevelCode& code) {
        return niveau.contains(code.code) && is_of(code.level, type, level);
    });
}

ReportingThreshold ReportingThreshold::of(const Context& context, const Table& section_lines) {
    if (section_lines.empty()) return {};
    const ConstRow first = section_lines.front();
    const int limit = first.get(scheme_col::limit).value_or(0);
    const QString niveau = first.get(scheme_col::niveau).value_or(QString());
    return {limit, niveau_usl(niveau, context.OrgType(), context.budget_level())};
}

void ReportingThreshold::leave_out_small(Table& rows, const Columns& key, const AmountColumn& amount) const {
    if (!applies) return;
    std::unordered_map<Key, Decimal, KeyHash> items;
    // The sums must be complete before any row is erased, since an item's rows may stand apart.
    // With a limit of 100, rows of 60 and 60 make 120 and both stay, while 60 and 40 make 100 and
    // both go.
    for (ConstRow row : std::as_const(rows)) items[row.key(key)] += row[amount];
    rows.erase_if([&](ConstRow row) { return leaves_out(items.at(row.key(key))); });
}

}  // namespace zelmina
