/*
 * Turns stored paths into the names that the disk has, and reads, writes and copies files under
 * them. resolve_path() walks a path from the left and lets spelling() settle one name at a time
 * within the folder resolved so far. The functions that touch files resolve their paths first, so
 * callers may pass them as stored. Writing and copying go through NewFile, so a failure midway
 * leaves the old target as it was.
 */
#include "storage/paths.h"

#include <dirent.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "storage/new_file.h"

namespace zelmina {
namespace {

// Whether the folder has an entry of that name in any case. The entries' names alone are read: mostly there is none,
// as for a memo file that a table lacks, and listing the folder sorted looks at every entry's kind and times.
bool has_in_any_case(const QString& folder, const QString& name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(QFile::encodeName(folder.isEmpty() ? "." : folder)),
                                                      ::closedir);
    // A folder that is missing or cannot be listed counts as having no match, so the name stays as
    // given.
    if (!entries) return false;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (QFile::decodeName(entry->d_name).compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// `folder` is empty or ends with a separator.
QString spelling(const QString& folder, const QString& name) {
    // An exact spelling wins over one that differs in case, and spares the listing.
    if (QFileInfo::exists(folder + name) || !has_in_any_case(folder, name)) return name;
    // Sorted, so that of several entries differing only in case the same one is picked each time.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return name;
}

std::unique_ptr<File> open_for_reading(const QString& path) {
    const QString resolved = resolve_path(path);
    // POSIX lets a folder be opened for reading, so it is told apart before that.
    if (QFileInfo(resolved).isDir()) throw Error(QString("%1 — это папка, а не файл.").arg(resolved));
    return real_files().open(resolved, FileSystem::Access::read);
}

}  // namespace

// With data/table.dbf on disk, Data\TABLE.DBF becomes data/table.dbf. Doubled and trailing
// separators drop out, and an empty path stays empty.
QString resolve_path(const QString& path) {
    const QString given = QString(path).replace(u'\\', u'/');
    QString resolved = given.startsWith(u'/') ? "/" : "";
    for (const QString& name : given.split(u'/', Qt::SkipEmptyParts)) {
        if (!resolved.isEmpty() && !resolved.endsWith(u'/')) resolved += u'/';
        resolved += spelling(resolved, name);
    }
    return resolved;
}

QString resolve_path(const QString& folder, const QString& relative) {
    // With an empty folder, the added slash would make the path start at the root.
    return resolve_path(folder.isEmpty() ? relative : folder + u'/' + relative);
}

bool file_exists(const QString& path) {
    return QFileInfo(resolve_path(path)).isFile();
}

bool is_bare_file_name(const QString& name) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return !name.isEmpty() && name != u"." && name != u".." &&
           std::ranges::none_of(name, [](QChar c) { return forbidden.contains(c) || c.unicode() < 32; });
}

bool folder_exists(const QString& path) {
    return QFileInfo(resolve_path(path)).isDir();
}

QString make_folder(const QString& path) {
    const QString resolved = resolve_path(path);
    if (!QDir().mkpath(resolved)) throw Error(QString("Не удалось создать папку %1.").arg(resolved));
    return resolved;
}

QByteArray read_file(const QString& path) {
    const auto file = open_for_reading(path);
    QByteArray content(file->stamp().size, Qt::Uninitialized);
    file->read(0, content);
    return content;
}

void write_file(const QString& path, const QByteArray& content) {
    // Resolved first, so that a file spelt in another case is replaced and gets no twin beside it.
    NewFile written(resolve_path(path));
    written.file().write(0, content);
    written.replace_target();
}

void copy_file(const QString& from, const QString& to) {
    staged_copy(from, to)->replace_target();
}

std::unique_ptr<NewFile> staged_copy(const QString& from, const QString& to) {
    constexpr qint64 portion = 1 << 20;
    const auto source = open_for_reading(from);
    const FileStamp stamp = source->stamp();
    const QString target = resolve_path(to);
    if (QFileInfo(target).isDir()) throw Error(QString("Не удалось записать файл %1: это папка.").arg(target));
    auto copy = std::make_unique<NewFile>(target);
    QByteArray buffer;
    // A file of 2.5 MiB goes in portions of 1, 1 and 0.5 MiB. An empty one skips the loop, and its
    // draft exists already.
    for (qint64 offset = 0; offset < stamp.size; offset += portion) {
        buffer.resize(std::min(portion, stamp.size - offset));
        source->read(offset, buffer);
        copy->file().write(offset, buffer);
    }
    // Set after the last write, which would itself move the time.
    copy->file().set_modified(stamp.modified);
    return copy;
}

}  // namespace zelmina
