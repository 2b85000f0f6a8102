#pragma once

// The saved reports that a report is made from: those of the other organisations, and its own of last year.

#include "app/organisations.h"
#include "calc/by_level.h"
#include "table/table.h"

namespace zelmina {

class Context;

// Whose report of a form is the sum of the others'.
enum class Consolidator {
    either,
    chief_administrator,  // the INN is `kppp`, of an administrator of either level
    budget,               // the INN is `KodB`, of a financial body or budgets
    // Whatever the organisation type:
    administrator_code,  // the INN is `kppp`
    budget_code,         // the INN is `KodB`
    either_code,         // the INN is `kppp` or `KodB`
};

bool consolidates(const Context& context, const Organisation& organisation, Consolidator who = Consolidator::either);

// Whose reports make up that sum. The consolidating organisation's own does only when it is the one member.
struct MemberRule {
    enum class LeftOut { krn_zero, any_krn, nobody };

    LeftOut left_out = LeftOut::krn_zero;
    bool same_kind = false;        // only those with the consolidating organisation's kind of support
    bool budget_kind = false;      // only those with the kind of the budget's own activity, whatever that is
    bool listed_only = false;      // only those of the main window's list
    bool of_report_month = false;  // the report month, whichever month is shown
    bool itself = false;           // the consolidating organisation's own report is the only member
    bool with_level = false;       // only those whose budget has a level in `org_sv`
    bool head_too = false;         // and the consolidating organisation's own, unless it is left out as they are
    // A form of the whole institution, which may stand under the row of each of its kinds of support with the same
    // figures: each INN counts once (`once_per_institution`).
    bool once_per_institution = false;

    // By `left_out` alone: whether the member's `krn` keeps it out.
    bool leaves_out(const Organisation& member) const;
};

std::vector<int> members_of(const Context& context, const Organisation& head, const MemberRule& rule = {});

// Of the members, one for each INN that holds the month's rows in any of the tables: its row of the state assignment
// where that holds them, else the first of the directory that does. An institution stands in the directory once for
// each kind of its support, and a form of the whole institution holds the same figures under each row it is saved in.
std::vector<int> once_per_institution(const Context& context, const std::vector<int>& members,
                                      const QStringList& tables, int month);

// The members' saved rows, not yet summed, as rows of `head` and of `month`. With a map, each member's amounts are
// first placed in the columns of the level of its budget (`innsv`).
Table rows_of_members(const Context& context, QStringView table, const Organisation& head, int month,
                      const MemberRule& rule = {}, const RowTest& where = {}, const LevelMap& by_level = {});
// The same of members already chosen.
Table rows_of_members(const Context& context, QStringView table, const Organisation& head, int month,
                      const std::vector<int>& members, const MemberRule& rule, const RowTest& where = {},
                      const LevelMap& by_level = {});

// The organisation's rows in last year's folder, where it is found by INN and kind of support: ids differ from year
// to year. They come back under this year's id. Nothing when there is no such folder, table or organisation.
std::optional<Table> last_year_rows(const Context& context, QStringView table, const Organisation& organisation,
                                    int month = 12);
// The same in any year folder that has the table.
std::optional<Table> rows_in_folder(const YearFolder& folder, QStringView table, const Organisation& organisation,
                                    int month);

}  // namespace zelmina
