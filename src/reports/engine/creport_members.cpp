// The report that is the sum of its members' saved reports.

#include "calc/other_reports.h"
#include "reports/engine/creport.h"

namespace zelmina {

bool creport::sums_members() const {
    const MemberSum& sum = description_.members;
    return sum.consolidator && org_id() != 0 && (!sum.report_month_only || month() == context_.ReportMonth()) &&
           consolidates(context_, organisation_, *sum.consolidator);
}

Table creport::members_rows() const {
    const MemberSum& sum = description_.members;
    const QStringList tables = sum.tables.isEmpty() ? QStringList{form_.param_str} : sum.tables;
    std::vector<int> members = members_of(context_, organisation_, sum.rule);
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
