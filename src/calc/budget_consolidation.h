#pragma once

// The consolidated forms of a budget: the members' saved forms, each member's amounts in the columns of its budget's
// level, less what the budgets of the territory owe each other as their certificates of settlements (0503125)
// declare it. A form takes its members with rows_of_members() and its settlements with mapped_settlements(); this
// is what they share beyond that.
//
//     const MemberLevels levels(context.folder());
//     Table settled = mapped_settlements(context, head, month, {.mapping = z_320k, .parties = Parties::of_own_budget});
//     settled = sum_by_level(settled, levels, {{amount, BudgetLevel::municipal_district, c67}, ...}, {col::str_num});
//
// A member's level is the `org_sv` row that its `org.sv_id` names, by the row's `id`: two rows of `org_sv` may well
// have the same level code, and the first of them is not every member's.

#include <map>

#include "calc/by_level.h"
#include "calc/other_reports.h"
#include "calc/settlements.h"

namespace zelmina {

class Context;
class YearFolder;
struct Organisation;

// The level of each organisation of a directory. Those whose `sv_id` names no level row have none.
class MemberLevels {
public:
    explicit MemberLevels(const YearFolder& folder);

    // The levels that last year's directory gave, under this year's ids: an organisation is the same one when its INN
    // and kind of support are. One that this year's directory lacks has no level.
    static MemberLevels of_last_year(const YearFolder& last_year, const YearFolder& this_year);

    BudgetLevel of(int org_id) const;
    // The budget elements (`zna`) of the level row that the organisation names; empty for one without a level.
    QString elements_of(int org_id) const;

private:
    MemberLevels() = default;

    std::map<int, BudgetLevel> levels_;
    std::map<int, QString> elements_;
};

// The rows placed by the level of their organisation (`org_id`) and summed by the key into the map's targets. A row
// of an organisation whose level the map does not name adds nothing, but its key is there.
Table sum_by_level(const Table& rows, const MemberLevels& levels, const LevelMap& map, const Columns& key);

// The level that a budget element names: `vidb` of a settlement, `zna` of a level row. 4 is a city district, 5 a
// municipal district, 10 a rural and 13 an urban settlement; any other is none.
BudgetLevel level_of_element(int element);

// Last year's December settlements that the rule admits, as mapped_settlements() gives this year's: in this year's
// scheme, under this year's ids, and of the budgets of last year's territory. Members are all organisations of last
// year's directory but the head and those whose `krn` leaves them out, as this year's members of the same form
// are. Nothing when there is no last year's folder or no `m_125` in it; `levels` then stays empty too.
Table last_years_settlements(const Context& context, const Organisation& head, const SettlementRule& rule,
                             MemberRule::LeftOut left_out, MemberLevels* levels = nullptr);

}  // namespace zelmina
