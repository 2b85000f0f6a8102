#pragma once

// "Свод": a view of the saved reports of several organisations. Nothing here changes the year folder.
//
//     report->load({.month = 3, .members = {2, 3, 5}});
//     const Consolidation svod = consolidate(*report, {.layout = Layout::by_organisation, .amount = col::fact});

#include "reports/engine/creport.h"

namespace zelmina {

enum class Layout {
    keys,             // what "Свод" opens with: the linear one, empty for a form that consolidates only on asking
    linear,           // one consolidated report
    by_organisation,  // one amount, a column for each organisation
    by_month,         // one amount, a column for each month
};

struct ConsolidationRequest {
    Layout layout = Layout::linear;
    ColumnName amount = {};  // of a cross table
    ConsolidationOptions options = {};
};

struct Consolidation {
    Table rows;
    ReportColumns columns;
    Outcome outcome;  // not done when there is nothing to show; its message says why
};

Consolidation consolidate(creport& report, ConsolidationRequest request);

bool can_consolidate(const FormDescription& description);
// The amounts that a cross table can show.
ReportColumns summed_columns(const FormDescription& description);

}  // namespace zelmina
