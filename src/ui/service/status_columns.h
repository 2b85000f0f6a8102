#pragma once

#include "app/status_stamps.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

struct StatusLook {
    QColor out_of_order;
    std::vector<Stamp> always_shown = {};  // the others are shown only when some row has them
    // A stamp that no row has is shown all the same where a row is marked for it, so that a red page says why.
    bool shows_marks_without_stamps = true;
};

// The columns of a page of status stamps, for rows that mark_stamp_order() has been through.
GridColumns status_columns(const Table& marked, const StatusLook& look);

}  // namespace zelmina
