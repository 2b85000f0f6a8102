#pragma once

// calc/other_reports.h, asked by a form about itself.
//
//     if (consolidates(*this)) return Calculation::of(rows_of_members(*this, is_detail).sum_by({col::kod}));

#include "calc/other_reports.h"
#include "reports/engine/creport.h"

namespace zelmina {

inline bool consolidates(const creport& report, Consolidator who = Consolidator::either) {
    return consolidates(report.context(), report.organisation(), who);
}

// What the members have saved of this very form, not yet summed, as rows of the report's organisation and month.
inline Table rows_of_members(const creport& report, const RowTest& where = {}, const MemberRule& rule = {}) {
    return rows_of_members(report.context(), report.form().param_str, report.organisation(), report.month(), rule,
                           where);
}

}  // namespace zelmina
