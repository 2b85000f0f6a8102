#pragma once

// How the export window shows what the preliminary checks of the control have found.

#include "control/finding.h"

namespace zelmina {

class Context;

// The format of the compared amounts, whose every kopeck counts.
inline constexpr QStringView discrepancy_amount_mask = u"99 999 999 999 999.99";

struct DiscrepancyPage {
    QString caption;
    Table rows;
    std::vector<ListedColumn> columns;
    Columns amounts = {};          // shown in discrepancy_amount_mask; the keys as they stand
    Columns deviation_cells = {};  // painted where they are not zero
    RowTest deviation_row = {};    // painted whole
};

// Every finding gets a page: one that the catalogue does not know is shown as its check lists it.
// `inn` is that of the organisation for which the export is made, if it is made for one.
DiscrepancyPage discrepancy_page(const Context& context, const QString& inn, const Finding& finding);

// The pages of the findings in their order. A page is known by its whole caption: a later finding whose page has the
// caption of an earlier one takes that page's place, as the consolidated report's 0503324 takes that of instruction
// 191n, while "МДК ф.0503324 с прошлым годом" stays a page of its own.
std::vector<DiscrepancyPage> discrepancy_pages(const Context& context, const QString& inn,
                                               const std::vector<Finding>& findings);

}  // namespace zelmina
