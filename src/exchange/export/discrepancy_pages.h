#pragma once

// How the export window shows what the preliminary checks of the control have found.

#include "control/finding.h"

namespace zelmina {

class Context;

struct DiscrepancyPage {
    QString caption;
    Table rows;
    std::vector<ListedColumn> columns;
    Columns deviation_cells = {};  // painted where they are not zero
    RowTest deviation_row = {};    // painted whole
};

// Every finding gets a page: one that the catalogue does not know is shown as its check lists it.
// `inn` is that of the organisation for which the export is made, if it is made for one.
DiscrepancyPage discrepancy_page(const Context& context, const QString& inn, const Finding& finding);

}  // namespace zelmina
