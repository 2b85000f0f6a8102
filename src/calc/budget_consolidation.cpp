/*
 * Gives organisations their budget levels and brings last year's settlements into this year's
 * terms. MemberLevels reads the levels once from a directory, and sum_by_level() uses them to
 * choose the column for each row's amounts before summing. Ids belong to one year's folder, so
 * whatever crosses from one year to the next is matched by INN and `plat_mark` and then carried
 * under this year's id.
 */
#include "calc/budget_consolidation.h"

#include "app/context.h"
#include "app/organisations.h"
#include "storage/year_folder.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {

MemberLevels::MemberLevels(const YearFolder& folder) {
    const Table rows = folder.has(u"org_sv") ? folder.read(u"org_sv") : Table();
    const Lookup by_id(rows, {col::id});
    for (const Organisation& organisation : Organisations(folder).all()) {
        if (organisation.sv_id == 0) continue;
        levels_[organisation.id] = level_of_code(organisation.innsv);
        // The level comes from the organisation itself and the elements from the row that `sv_id`
        // names, so an organisation whose row is not found can have a level but no elements.
        if (const auto level = by_id.find({organisation.sv_id}))
            elements_[organisation.id] = (*level)[TextColumn(u"zna")].trimmed();
    }
}

MemberLevels MemberLevels::of_last_year(const YearFolder& last_year, const YearFolder& this_year) {
    const Organisations now(this_year);
    MemberLevels levels;
    for (const Organisation& then : Organisations(last_year).all()) {
        const Organisation* same = now.find(then.inn, then.plat_mark);
        // The level is last year's but the key is this year's id, so of() can be asked with rows
        // already renumbered. No elements are filled in here, so elements_of() gives empty text
        // for these levels.
        if (same && then.sv_id != 0) levels.levels_[same->id] = level_of_code(then.innsv);
    }
    return levels;
}

QString MemberLevels::elements_of(int org_id) const {
    const auto elements = elements_.find(org_id);
    return elements == elements_.end() ? QString() : elements->second;
}

BudgetLevel MemberLevels::of(int org_id) const {
    const auto level = levels_.find(org_id);
    return level == levels_.end() ? BudgetLevel::none : level->second;
}

Table sum_by_level(const Table& rows, const MemberLevels& levels, const LevelMap& map, const Columns& key) {
    // Placing leaves each row's amounts in the target columns, so these are what is summed for
    // each key.
    const Table placed = place_by_level(
        rows, [&](ConstRow row) { return levels.of(row[col::org_id]); }, map);
    return placed.sum_by(key, targets_of(map));
}

BudgetLevel level_of_element(int element) {
    switch (element) {
        case 4: return BudgetLevel::city_district;
        case 5: return BudgetLevel::municipal_district;
        case 10: return BudgetLevel::rural_settlement;
        case 13: return BudgetLevel::urban_settlement;
        default: return BudgetLevel::none;
    }
}

Table last_years_settlements(const Context& context, const Organisation& head, const SettlementRule& rule,
                             MemberRule::LeftOut left_out, MemberLevels* levels) {
    const YearFolder* last_year = context.last_year();
    if (!last_year || !last_year->has(u"m_125")) return {};

    const Organisations then(*last_year), now(context.folder());
    // From last year's id to this year's. It serves both as the filter of members while reading
    // and as the renumbering afterwards.
    std::map<int, int> this_years_id;
    for (const Organisation& organisation : then.all()) {
        const Organisation* same = now.find(organisation.inn, organisation.plat_mark);
        // Compared by INN and `plat_mark`, not by id, because `organisation` comes from last
        // year's directory and `head` may have another id there.
        const bool is_head = organisation.inn == head.inn && organisation.plat_mark == head.plat_mark;
        if (same && !is_head && !MemberRule{.left_out = left_out}.leaves_out(organisation))
            this_years_id[organisation.id] = same->id;
    }
    Table rows = last_year->read(
        u"m_125", {.month = 12, .where = [&](ConstRow row) { return this_years_id.contains(row[col::org_id]); }});
    // Every row read passed the filter on the same map, so at() finds its id. Renumbering must
    // come after reading, as the filter looks for last year's ids.
    for (Row row : rows) row[col::org_id] = this_years_id.at(row[col::org_id]);

    SettlementRule then_rule = rule;
    // A territory given by the caller stands; an empty one is filled from last year's own
    // `membud`, and without that table it stays empty.
    if (then_rule.territory.isEmpty() && last_year->has(u"membud")) {
        const Table budget = last_year->read(u"membud");
        then_rule.territory = budget.empty() ? QString() : budget[0][TextColumn(u"okato_bud")].trimmed();
        // A folder without the budget's ОКТМО has no territory to exclude within.
        if (then_rule.territory.isEmpty()) return {};
    }
    // Written only once there are settlements to map, so the earlier returns leave the caller's
    // levels as they were.
    if (levels) *levels = MemberLevels::of_last_year(*last_year, context.folder());
    return map_settlements(context, rows, then_rule);
}

}  // namespace zelmina
