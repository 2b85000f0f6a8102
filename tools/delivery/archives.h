#pragma once

// The archives from which the program's service commands update an installation:
//
//     ze2600.zip     the structure of every table
//     sxem26.zip     report schemes, account rules and control formulas
//     templ_26.zip   print templates
//     ZE_2027.zip    an empty year folder, for the turn of the year, with the chapters of the region's budget

#include <QString>
#include <map>

namespace zelmina {

// The content of an archive, by entry name.
using ArchiveFiles = std::map<QString, QByteArray>;

// Writes the archives into a working folder whose year folder holds the starter tables, installs the print
// templates, and leaves the copies by which the program knows that each archive has been applied.
void install_archives(const QString& working_folder, const ArchiveFiles& print_templates = {});

}  // namespace zelmina
