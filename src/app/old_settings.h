#pragma once

#include <QDate>

#include "app/settings.h"

namespace zelmina {

// The settings of a year folder of an early version, which kept them in files of named values: `ZeMem.mem` in the
// working folder, `BaseMem.mem` and `m33prik.mem` in the year folder. A missing file leaves the defaults; a damaged
// one throws. Nothing is written.
Settings memprg(const QString& work_dir, const QString& year_folder, QDate today);

// One named value of such a file, as text: empty where the file or the name is missing.
QString old_setting(const QString& path, const QString& name);

}  // namespace zelmina
