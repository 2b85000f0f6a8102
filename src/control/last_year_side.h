#pragma once

// What a control between the years reads of last year: its directory and tables, and the map that takes its
// organisations to this year's.

#include "control/run.h"
#include "control/year_map.h"

namespace zelmina {

class LastYearSide {
public:
    // Maps the chosen organisations of both years, and makes them the run's participants. Throws an Error when last
    // year's folder is not set or not there.
    LastYearSide(ControlRun& run, const YearMap::Kinds& kinds);

    const YearFolder& folder;
    const Organisations directory;
    YearMap map;
    // Last year's saved rows of December and of the report month, each table read once.
    mutable ControlTables tables;

    // Last year's organisations of the run, of these kinds.
    std::vector<const Organisation*> of_kinds(const QStringList& kinds) const;
};

}  // namespace zelmina
