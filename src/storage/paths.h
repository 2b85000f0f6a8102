#pragma once

// Names in stored paths ignore case, and `\` is a separator.

#include <QString>
#include <memory>

namespace zelmina {

class NewFile;

// The path as this file system spells it. Where it stops existing, the rest stays as given.
QString resolve_path(const QString& path);
QString resolve_path(const QString& folder, const QString& relative);

// Whether a name is a bare file name, with no folder or drive in it: one that a setting, a code or a description
// gives may name a file only in the folder chosen for it.
bool is_bare_file_name(const QString& name);

bool file_exists(const QString& path);
bool folder_exists(const QString& path);

// Creates the folder and those above it, and returns its resolved path.
QString make_folder(const QString& path);

QByteArray read_file(const QString& path);
// These two write beside the target and rename. A copy keeps the time of its source.
void write_file(const QString& path, const QByteArray& content);
void copy_file(const QString& from, const QString& to);
// The copy written beside `to`, which replaces it only when told to; dropped, it leaves nothing behind.
std::unique_ptr<NewFile> staged_copy(const QString& from, const QString& to);

}  // namespace zelmina
