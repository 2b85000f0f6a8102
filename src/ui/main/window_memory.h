#pragma once

#include <QString>

namespace zelmina {

// The name under which the window keeps the height of the organisation panel for a year folder. The folders of
// one place are told apart by what comes before their year: "ZE2" for …/ze2026 and …/ze2027 alike, so that the
// next year opens as the last was left; a folder whose path does not hold its year keeps it under "ze".
QString splitter_memory_name(const QString& base_path, int year);

}  // namespace zelmina
