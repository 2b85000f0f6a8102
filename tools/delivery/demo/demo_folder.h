#pragma once

#include <QString>

namespace zelmina::demo {

// Writes the municipality's year folders and turnover files into a working folder.
//
// The settings are those of the chief administrator (organisation type 3) in December. No report is saved yet.
// res/ holds a file for each organisation with all twelve months, and res/<last year>/ those of last December.
// The budget's own file lies there too; it is read once the settings name its code, as a financial body's do.
void write_demo(const QString& working_folder, int year);

}  // namespace zelmina::demo
