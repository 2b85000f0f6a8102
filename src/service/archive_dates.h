#pragma once

// An archive counts as applied when a copy of it, of the same time, lies where it was applied.

#include <QStringList>

namespace zelmina {

class Dialogs;
class YearFolder;

// Whether `source` exists and `copy` is missing or older.
bool is_outdated(const QString& copy, const QString& source);

// "ze2600": the structure archive of a program year, without ".zip".
QString structure_archive_stem(int resgod);

struct ArchiveState {
    QString stru72;                      // the stem of the structure archive: of this program year or an earlier one
    bool korrektirovka_struktur = true;  // the structure is up to date; false while a correction is pending
    bool obnovlenie_sxem = true;         // the schemes are up to date; false while an update is pending
    QStringList reminders;               // what to tell the user, a message each
};

// A copy in the year folder that is newer than the archive was made by another edition.
enum class NewerCopy { is_deleted, stays };

// Compares the working folder's archives with their applied copies.
ArchiveState check_archives(const QString& work_dir, const QString& year_folder, int resgod, int year,
                            NewerCopy newer = NewerCopy::is_deleted);

// A folder of a much older structure gets no reminders: nothing works in it before it is corrected anyway.
void remind_of_archives(const ArchiveState& state, const YearFolder& folder, Dialogs& dialogs);

}  // namespace zelmina
