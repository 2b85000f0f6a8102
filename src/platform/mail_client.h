#pragma once

// The date of the mail client's last update, which it keeps in `fclnt/fclnt.ini` of the working folder.

#include <QDate>
#include <QString>

namespace zelmina {

// The date on the line "lastupdate" of the file; no date when the file or the line is missing. Writing changes
// nothing else, and nothing at all when they are missing.
QDate GetVDate(const QString& work_dir);
void versdate(const QString& work_dir, QDate date);

}  // namespace zelmina
