#pragma once

#include <QStringList>

namespace zelmina {

class YearFolder;

// The tables that hold what organisations reported for a month.
QStringList report_tables(const YearFolder& folder);

}  // namespace zelmina
