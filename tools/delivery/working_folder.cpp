/*
 * Lays out a complete working folder, or one for each demo role, and takes back what it made if a
 * step fails. make_working_folder checks the target first and has write_data make the data. It
 * then adds the installation record, the archives, the manual, the transfer settings and the
 * programs to each working folder, and calls finish last.
 */
#include "delivery/working_folder.h"

#include <QDir>
#include <QFile>

#include "app/folder_paths.h"
#include "app/zemem.h"
#include "base/error.h"
#include "delivery/archives.h"
#include "delivery/demo/demo_folder.h"
#include "delivery/manual.h"
#include "delivery/year_content.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

void install_program(const QString& working_folder, const QString& program) {
    const QString copy = QDir(working_folder).filePath(QFileInfo(program).fileName());
    copy_file(program, copy);
    if (!QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) {
        throw Error(u"Не удалось разрешить запуск файла %1"_s.arg(copy));
    }
}

// Hidden and system entries count too, so a folder with nothing but a hidden file is not taken for
// empty.
QFileInfoList entries_of(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Deletes whatever it finds, so the folder must have been empty before this run began to fill it.
void empty_out(const QString& folder) {
    for (const QFileInfo& entry : entries_of(folder)) {
        entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
    }
}

}  // namespace

QString year_folder_in(const QString& working_folder, int year) {
    return QDir(working_folder).filePath(u"ze%1"_s.arg(year));
}

QString postings_folder_in(const QString& working_folder) {
    return QDir(working_folder).filePath(u"res"_s);
}

QString month_postings_folder_in(const QString& working_folder, int month) {
    return QDir(postings_folder_in(working_folder)).filePath(u"months/%1"_s.arg(month, 2, 10, QChar(u'0')));
}

// The month takes two digits: December 2025 gives res/2025/months/12, where the overload without a
// year gives res/months/12.
QString month_postings_folder_in(const QString& working_folder, int month, int year) {
    return QDir(postings_folder_in(working_folder))
        .filePath(u"%1/months/%2"_s.arg(year).arg(month, 2, 10, QChar(u'0')));
}

QStringList working_folders_in(const QString& folder, Edition edition) {
    if (edition == Edition::starter) return {folder};
    QStringList folders;
    for (const demo::Role role : demo::roles) folders << QDir(folder).filePath(demo::folder_of(role));
    return folders;
}

void write_data(const QString& folder, Edition edition) {
    if (edition == Edition::demo) {
        demo::write_demo(folder, ZELMINA_YEAR);
    } else {
        make_folder(postings_folder_in(folder));
        YearContent(ZELMINA_YEAR).write(year_folder_in(folder));
    }
}

namespace {

// The transfer client reads its settings from the working folder and never makes the file itself.
void install_transfer_settings(const QString& working_folder) {
    QFile delivered(u":/ftp_settings.xml"_s);
    if (!delivered.open(QIODevice::ReadOnly)) throw Error(u"В поставке нет файла настроек передачи"_s);
    write_file(QDir(working_folder).filePath(u"ftp_settings.xml"_s), delivered.readAll());
}

}  // namespace

// The recorded year folder is that of ZELMINA_YEAR, in the demo too, which also holds last year's.
void write_installation_record(const QString& working_folder) {
    save_zemem(working_folder,
               {.zept = folder_text(year_folder_in(working_folder)), .zeprog = program_name(ZELMINA_YEAR)});
}

void make_working_folder(const QString& path, Edition edition, const QStringList& programs,
                         const ArchiveFiles& print_templates, const std::function<void(const QString&)>& finish) {
    // Has to be asked before make_folder, after which the folder exists in either case; the
    // clean-up below depends on the answer.
    const bool existed = QFileInfo(path).isDir();
    const QString folder = make_folder(QDir(path).absolutePath());
    // A folder that cannot be listed only looks empty.
    if (!QDir(folder).isReadable()) throw Error(u"Нет доступа к папке %1"_s.arg(folder));
    if (!entries_of(folder).isEmpty()) throw Error(u"Папка %1 не пуста. Укажите новую или пустую папку."_s.arg(folder));
    // The checks above stay outside the try: a failure there must not reach the clean-up, which
    // would delete what the folder already held.
    try {
        write_data(folder, edition);
        for (const QString& working_folder : working_folders_in(folder, edition)) {
            write_installation_record(working_folder);
            install_archives(working_folder, print_templates);
            install_manual(working_folder);
            install_transfer_settings(working_folder);
            for (const QString& program : programs) install_program(working_folder, program);
        }
        // Runs once for the whole result, so for the demo it gets the outer folder, and inside the
        // try, so that its failure is undone too.
        if (finish) finish(folder);
    } catch (...) {
        // A folder that was there before is emptied but kept; a new one is removed. The cast to
        // void gives both branches one type.
        existed ? empty_out(folder) : void(QDir(folder).removeRecursively());
        throw;
    }
}

}  // namespace zelmina
