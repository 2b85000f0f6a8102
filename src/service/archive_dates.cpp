#include "service/archive_dates.h"

#include <QFile>
#include <QFileInfo>

#include "app/folder_paths.h"
#include "app/lookups.h"
#include "base/dialogs.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

qint64 minute_of(const QString& file) {
    return QFileInfo(resolve_path(file)).lastModified().toSecsSinceEpoch() / 60;
}

// Whether both files exist and the first one's time, taken to the minute, is later.
bool is_newer(const QString& file, const QString& other) {
    return file_exists(file) && file_exists(other) && minute_of(file) > minute_of(other);
}

enum class Applied { yes, older, never };

Applied compare_copies(const QString& name, const QString& work_dir, const QString& year_folder, NewerCopy newer) {
    const QString archive = resolve_path(work_dir, name), copy = resolve_path(year_folder, name);
    if (newer == NewerCopy::is_deleted && is_newer(copy, archive)) {
        QFile::remove(copy);
        return Applied::never;
    }
    if (!is_outdated(copy, archive)) return Applied::yes;
    return file_exists(copy) ? Applied::older : Applied::never;
}

QString find_structure_archive(const QString& work_dir, const QString& year_folder, int resgod) {
    for (const int year : {resgod, resgod - 1}) {
        const QString stem = structure_archive_stem(year);
        for (const QString& folder : {work_dir, year_folder}) {
            if (file_exists(resolve_path(folder, stem + ".zip"))) return stem;
        }
    }
    return "ze1200";
}

}  // namespace

bool is_outdated(const QString& copy, const QString& source) {
    return file_exists(source) && (!file_exists(copy) || is_newer(source, copy));
}

QString structure_archive_stem(int resgod) {
    return "ze" + two_digits(resgod) + "00";
}

ArchiveState check_archives(const QString& work_dir, const QString& year_folder, int resgod, int year,
                            NewerCopy newer) {
    ArchiveState state;
    state.stru72 = find_structure_archive(work_dir, year_folder, resgod);
    const Applied structure = compare_copies(state.stru72 + ".zip", work_dir, year_folder, newer);
    state.korrektirovka_struktur = structure == Applied::yes;
    if (structure != Applied::yes) {
        state.reminders << "Выполните в меню <СЕРВИС> корректировку структуры базы данных.";
        if (structure == Applied::older) state.reminders.back() += u' ';
    }

    QStringList due;
    const QString templates = "templ_" + two_digits(year);
    if (is_outdated(resolve_path(work_dir, templates + u'/' + templates + ".zip"),
                    resolve_path(work_dir, templates + ".zip"))) {
        due << "шаблонов печати ";
    }
    state.obnovlenie_sxem =
        compare_copies("sxem" + two_digits(year) + ".zip", work_dir, year_folder, newer) == Applied::yes;
    if (!state.obnovlenie_sxem) due << "схем отчетов";
    if (!due.isEmpty()) state.reminders << "Выполните в меню <СЕРВИС> обновление\n" + due.join(" и ");
    return state;
}

void remind_of_archives(const ArchiveState& state, const YearFolder& folder, Dialogs& dialogs) {
    if (column_count(folder, u"ras_cl") <= 10) return;
    for (const QString& reminder : state.reminders) dialogs.inform({reminder, "Внимание!"});
}

}  // namespace zelmina
