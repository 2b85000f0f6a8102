#pragma once

// Folders as the settings tables hold them.

#include <QString>

namespace zelmina {

// The folder that a stored text names, without a separator at its end; a relative one is taken from `work_dir`.
// Empty for blank text.
QString stored_folder(const QString& work_dir, const QString& text);

// The text to store for a folder: its path and a separator.
QString folder_text(const QString& folder);

// The year that a folder's name ends with ("ze2026"), or 0.
int year_of_folder(const QString& folder);

// The last two digits of a number with a leading zero: "26" of the year 2026 in the names of programs and archives,
// "07" of July in those of a month's folders and files.
QString two_digits(int number);

}  // namespace zelmina
