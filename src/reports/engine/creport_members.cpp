// The report that is the sum of its members' saved reports.

#include <algorithm>

#include "app/lookups.h"
#include "calc/other_reports.h"
#include "reports/engine/creport.h"
#include "storage/year_folder.h"

namespace zelmina {

bool creport::sums_members() const {
    const MemberSum& sum = description_.members;
    return sum.consolidator && org_id() != 0 && (!sum.report_month_only || month() == context_.ReportMonth()) &&
           consolidates(context_, organisation_, *sum.consolidator);
}

bool creport::holds_own_report(const QStringList& tables) const {
    return std::ranges::any_of(tables, [&](const QString& table) {
        return !read_if_present(context_.folder(), table, {.organisations = {{org_id()}}, .month = month()}).empty();
    });
}

Table creport::members_rows() const {
    const MemberSum& sum = description_.members;
    const QStringList tables = sum.tables.isEmpty() ? QStringList{form_.param_str} : sum.tables;
    std::vector<int> members = members_of(context_, organisation_, sum.rule);
    // Summed by the levels of the budgets, the consolidating budget's own report already holds what its participants
    // reported: where it has saved one, they count through it alone, and the other budgets of its level stay.
    if (sum.rule.head_too && sum.rule.with_level && holds_own_report(tables)) {
        const Organisations directory(context_.folder());
        std::erase_if(members, [&](int id) {
            const Organisation* member = directory.find(id);
            return id != org_id() && member && member->sv_id == organisation_.sv_id &&
                   !context_.is_another_budget(member->inn);
        });
    }
    // Where the form is one of a pair, an institution keeps one of the two, under one of its rows.
    if (sum.rule.once_per_institution) {
        const int read = sum.rule.of_report_month ? context_.ReportMonth() : month();
        members = once_per_institution(context_, members, tables, read);
    }
    if (tables.size() == 1) {
        return rows_of_members(context_, tables.front(), organisation_, month(), members, sum.rule, sum.rows,
                               sum.by_level);
    }
    Table rows = rows_.structure();
    for (const QString& table : tables) {
        rows.append(
            rows_of_members(context_, table, organisation_, month(), members, sum.rule, sum.rows, sum.by_level));
    }
    return rows;
}

Table creport::summed(const Table& rows) const {
    const MemberSum& sum = description_.members;
    if (sum.sum_by.empty()) return rows;
    return sum.summed.empty() ? rows.sum_by(sum.sum_by) : rows.sum_by(sum.sum_by, sum.summed);
}

}  // namespace zelmina
