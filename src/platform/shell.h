#pragma once

// Handing files, programs and addresses to the desktop.

#include <QString>
#include <QStringList>

namespace zelmina {

// The name of a file as this desktop calls it. A program is stored as "zelm26.exe", and is called "zelm26" here.
QString program_file(const QString& stored_name);
// The path of a file in a folder, named as above.
QString program_path(const QString& folder, const QString& stored_name);

enum class ShellResult { started, nothing_given, not_found, cannot_start };

struct ShellOptions {
    QString folder = {};          // the current folder of what is started; a relative file is found in it too
    QString operation = {};       // "Open" when blank; this desktop knows no other
    QStringList parameters = {};  // for a program, as they are: no command interpreter sees them
};

// Starts a program, or opens a document in the user's program for it, and does not wait.
ShellResult shellexe(const QString& file, const ShellOptions& options = {});

// Opens an http, https or mailto address in the user's browser; a blank address opens the maker's site, which the
// caller takes from the installation setting `site`.
ShellResult GoURL(const QString& address, const QString& site);

// Deletes a folder with all in it, as far as it can. Does nothing for an empty path.
void deldir(const QString& folder);

}  // namespace zelmina
