#pragma once

// Backups of a year folder: ZIP archives of its container and tables, as a rule in its sub-folder "Copy".
// An archive is written in full before it replaces an older one of the same name. Failures throw.

#include <QDate>
#include <optional>
#include <vector>

#include "app/context.h"
#include "storage/year_folder.h"

namespace zelmina {

using SoleUse = std::shared_ptr<YearFolder::ExclusiveUse>;

// The access check: keeps other stations out while the result lives, and throws when one has the folder open.
[[nodiscard]] SoleUse dirall(YearFolder& folder);

// "ze2026"
QString folder_name(const YearFolder& folder);
QString backup_folder(const YearFolder& folder);
// "Copy/S_ze2026.zip" for the prefix "S_", "Copy/ze20263.zip" for the suffix "3".
QString backup_path(const YearFolder& folder, const QString& prefix, const QString& suffix = {});

// ZIP-копия: a backup at this path, with ".zip" added when it lacks that. Returns the confirmation for the user.
Message zipcop11(YearFolder& folder, const Workplace& place, const QString& path);
// The day's backup, one of five that are reused in turn. False when any of them is of today already.
bool make_daily_backup(YearFolder& folder, const Workplace& place);
// Which of the five daily backups today's goes into (1 to 5), given the day of each (none: the slot is free). The
// first free slot is taken as soon as it is met, so a backup of today behind it does not count; else, unless one is of
// today, the oldest, and of equally old ones the first. None: today's backup is made already.
std::optional<int> daily_backup_slot(const std::vector<std::optional<QDate>>& days, const QDate& today);
// copy5: a copy of the year folder's own files, without .bak, .zip, .exe, .arj and .tmp, in the working folder's
// "Copy". It is archived in the working folder first, and that archive stays there. This one is one of five copies
// that are reused in turn, as the daily backups are, and at most one a day: nothing comes back when it is made
// already, else the confirmation.
std::optional<Message> copy5(YearFolder& folder, const Workplace& place);
// The copy "Copy/<name>.zip", made whatever copies of today there are. Returns its path.
QString copy5(YearFolder& folder, const Workplace& place, const QString& name);
// процедура сохранения: a folder of 2012 is kept once in "Copy/svers".
void proc_soxr(YearFolder& folder, const Workplace& place);

// The backups that lie in "Copy" under the names that the program gives them, oldest first.
QStringList stored_backups(const YearFolder& folder);

}  // namespace zelmina
