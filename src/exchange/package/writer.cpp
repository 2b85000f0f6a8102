#include "exchange/package/writer.h"

#include <QDir>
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
    for (const auto& [name, workbook] : content.notes) copy_file(workbook, entries.filePath(package_note_entry(name)));

    // The folder is listed, since a table with long texts brings its memo file.
    ziparc archive(path, ziparc::replace);
    for (const QString& name : QDir(entries.path()).entryList(QDir::Files, QDir::Name)) {
        archive.add_file({name, content.time}, entries.filePath(name));
    }
    archive.zipclose();
}

}  // namespace zelmina
