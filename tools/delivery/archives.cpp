#include "delivery/archives.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "delivery/starter_tables.h"
#include "delivery/working_folder.h"
#include "delivery/year_content.h"
#include "platform/zip.h"
#include "storage/paths.h"
#include "table/columns.h"

namespace zelmina {
namespace {

const QString yy = two_digits(ZELMINA_YEAR);

const QStringList tables_only{u"*.dbf"_s, u"*.fpt"_s, u"zebase.*"_s};
const QStringList descriptions{u"*.xml"_s};

ArchiveFiles files_of(const YearContent& content, const QString& prefix = {}, const QStringList& kept = tables_only) {
    const QTemporaryDir scratch;
    if (!scratch.isValid()) throw Error(u"Не удалось создать временную папку: "_s + scratch.errorString());
    content.write(scratch.path());

    ArchiveFiles files;
    for (const QFileInfo& file : QDir(scratch.path()).entryInfoList(kept, QDir::Files)) {
        files[prefix + file.fileName()] = read_file(file.filePath());
    }
    return files;
}

// The structure correction adds the user's rows to these tables, so they hold none of their own.
ArchiveFiles structures(const QString& folder) {
    YearContent content(ZELMINA_YEAR);
    content.drop_rows();
    return files_of(content, folder + u'/');
}

// The scheme update replaces these tables whole. One that has no starter rows is left out: all it could do is
// wipe what the user entered. prim2 is the exception, since it marks the archive as applied. The descriptions of the
// exports come too: the update erases some of them before it unpacks, and the archive is what brings them back.
bool comes_with_schemes(const StarterTable& table) {
    const QString& name = table.content.name();
    if (name == u"prim2") return true;
    return !table.content.empty() && (one_of(table.group, u"schemes", u"control") || name == u"ndnk");
}

ArchiveFiles schemes() {
    QSet<QString> wanted;
    for (const StarterTable& table : starter_tables()) {
        if (comes_with_schemes(table)) wanted << table.content.name();
    }
    ArchiveFiles files = files_of(YearContent(ZELMINA_YEAR), {}, tables_only + descriptions);
    std::erase_if(files, [&](const auto& file) {
        const QFileInfo name(file.first);
        return !wanted.contains(name.baseName()) && !QDir::match(descriptions, name.fileName());
    });
    return files;
}

// The program asks for an archive to be applied when it is newer than the year folder's copy. Every working folder
// made by one build of this tool carries archives of the same time, so that a second station joining a shared year
// folder is not sent to correct a structure that is already its own; a later build's archives are newer.
QDateTime time_of_this_build() {
    const QString tool = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QDateTime built = tool.isEmpty() ? QDateTime() : QFileInfo(tool).lastModified();
    return built.isValid() ? built : QDateTime::currentDateTime();
}

QString write_archive(const QString& folder, const QString& stem, const ArchiveFiles& files) {
    const QString path = QDir(folder).filePath(stem + u".zip"_s);
    const QDateTime edition(QDate(ZELMINA_YEAR, 1, 1), QTime(0, 0));
    {
        ziparc archive(path, ziparc::replace);
        for (const auto& [name, content] : files) archive.add({name, edition}, content);
        archive.zipclose();
    }
    QFile written(path);
    if (!written.open(QIODevice::Append) || !written.setFileTime(time_of_this_build(), QFile::FileModificationTime)) {
        throw Error(u"Не удалось установить время архива %1: %2"_s.arg(path, written.errorString()));
    }
    return path;
}

// The copy keeps the archive's time, and that is what the program compares.
void mark_applied(const QString& archive, const QString& folder) {
    copy_file(archive, QDir(folder).filePath(QFileInfo(archive).fileName()));
}

// The chapters of the region's budget ("02") come into a new year with its classifier, which is this archive, since
// the opening of a year does not take them from the year before. So the archive brings those of the year folder.
YearContent next_year(const QString& year_folder) {
    constexpr TextColumn vidb{u"vidb"};
    YearContent content(ZELMINA_YEAR + 1);
    Table& chapters = content[u"ved_cl"];
    const Table present = read_if_present(YearFolder(year_folder), u"ved_cl");
    int last_id = 0;
    for (ConstRow chapter : chapters) last_id = std::max<int>(last_id, chapter[col::id]);
    for (ConstRow chapter : present) {
        if (chapter[vidb].trimmed() != u"02" || chapters.any(equals(col::ved, chapter[col::ved]))) continue;
        chapters.append(chapter)[col::id] = ++last_id;
    }
    return content;
}

}  // namespace

void install_archives(const QString& working_folder, const ArchiveFiles& print_templates) {
    const QString year_folder = year_folder_in(working_folder);
    const QString structure_stem = u"ze"_s + yy + u"00"_s;
    mark_applied(write_archive(working_folder, structure_stem, structures(structure_stem)), year_folder);
    mark_applied(write_archive(working_folder, u"sxem"_s + yy, schemes()), year_folder);

    const QString template_folder = make_folder(QDir(working_folder).filePath(u"templ_"_s + yy));
    const QString templates = write_archive(working_folder, u"templ_"_s + yy, print_templates);
    unzip(templates, template_folder);
    mark_applied(templates, template_folder);

    // A new year exports to the upper-level systems as this one does, so it brings their descriptions too.
    write_archive(working_folder, u"ZE_%1"_s.arg(ZELMINA_YEAR + 1),
                  files_of(next_year(year_folder), {}, tables_only + descriptions));
}

}  // namespace zelmina
