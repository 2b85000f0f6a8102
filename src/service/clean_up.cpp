#include "service/clean_up.h"

#include <QDir>

#include "platform/shell.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr int turnover_life_days = 31;
constexpr int tmp_life_seconds = 3600;

// The patterns ignore case.
QFileInfoList files_in(const QString& folder, const QStringList& patterns) {
    return folder.isEmpty() ? QFileInfoList() : QDir(folder).entryInfoList(patterns, QDir::Files);
}

QString sibling(const QFileInfo& file, const QString& extension) {
    return resolve_path(file.absolutePath(), file.completeBaseName() + extension);
}

bool is_turnover_file(const QFileInfo& table) {
    return table.fileName().front().isDigit();
}

void erase_scratch_tables(const QString& folder) {
    for (const QFileInfo& table : files_in(folder, {"*.dbf"})) {
        const QString name = table.completeBaseName().toUpper();
        if (is_turnover_file(table) || name == u"FOXUSER" || name.startsWith("EXP_") || name.startsWith("IMP_"))
            continue;
        for (const char* extension : {".dbf", ".fpt", ".cdx"}) QFile::remove(sibling(table, extension));
    }
}

}  // namespace

void delfil11(const Workplace& place) {
    // `res` itself, where the accounting program puts its files: never the kept copies of a month, which a
    // calculation may be reading through `dfoxusf`.
    const QString& res = place.dfoxusf_0;
    for (const QFileInfo& table : files_in(res, {"*.dbf"})) {
        if (is_turnover_file(table) && table.lastModified().date().daysTo(place.clock->today()) > turnover_life_days) {
            QFile::remove(table.filePath());
        }
    }
    erase_scratch_tables(res);

    if (place.TmpDir.isEmpty()) return;
    erase_scratch_tables(place.TmpDir);
    for (const QFileInfo& index : files_in(place.TmpDir, {"*.cdx"})) {
        if (!file_exists(sibling(index, ".dbf"))) QFile::remove(index.filePath());
    }
    for (const QFileInfo& file : files_in(place.TmpDir, {"q*.fpt", "t*.fpt", "&*.*", "*.xls", "*.bak", "*.idx", "*.zip",
                                                         "*.tbk", "*.txt", "*.xml"})) {
        QFile::remove(file.filePath());
    }
    for (const char* folder : {"IMP", "EXP"}) deldir(resolve_path(place.TmpDir, folder));
}

void remove_tmp_files(const QString& folder, const QDateTime& now) {
    for (const QFileInfo& file : files_in(folder, {"*.tmp"})) {
        if (file.lastModified().secsTo(now) > tmp_life_seconds) QFile::remove(file.filePath());
    }
}

}  // namespace zelmina
