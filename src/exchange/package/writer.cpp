#include "exchange/package/writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "exchange/package/layout.h"
#include "platform/zip.h"
#include "storage/dbf.h"
#include "storage/paths.h"

namespace zelmina {

void write_package(const QString& path, const PackageContent& content) {
    const QTemporaryDir entries;
    if (!entries.isValid()) throw Error("Не удалось создать временную папку: " + entries.errorString());

    for (const auto& [alias, rows] : content.tables) write_dbf(entries.filePath(package_table_entry(alias)), rows);
    if (content.status) write_dbf(entries.filePath(package_status_entry.toString()), *content.status);
    // A note goes with the time at which it was written: the receiver keeps its own copy when it has worked on it
    // since, however much later the note is sent.
    std::map<QString, QDateTime> written;
    for (const auto& [name, workbook] : content.notes) {
        const QString entry = package_note_entry(name);
        copy_file(workbook, entries.filePath(entry));
        written[entry] = QFileInfo(workbook).lastModified();
    }

    // The folder is listed, since a table with long texts brings its memo file. Each file carries the archive bit,
    // as every file newly written does.
    ziparc archive(path, ziparc::replace);
    for (const QString& name : QDir(entries.path()).entryList(QDir::Files, QDir::Name)) {
        const auto note = written.find(name);
        archive.add_file({name, note == written.end() ? content.time : note->second, ZipEntry::archived},
                         entries.filePath(name));
    }
    archive.zipclose();
}

}  // namespace zelmina
