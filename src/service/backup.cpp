#include "service/backup.h"

#include <QDir>
#include <algorithm>

#include "base/error.h"
#include "platform/zip_folder.h"
#include "service/installation.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr int daily_backups = 5;

QDateTime time_of(const QString& file) {
    return QFileInfo(file).lastModified();
}

void write_backup(YearFolder& folder, const Workplace& place, const QString& archive) {
    const SoleUse alone = dirall(folder);
    make_folder(QFileInfo(archive).absolutePath());
    // Only the tables of the year folder itself: its sub-folders hold the backups and the packages.
    std::optional<QString> written;
    folder.at_one_moment([&] {
        written = add_zip(*place.dialogs, folder.path(), archive,
                          {.yes_dir = {folder_name(folder)}, .yes_ext = backup_extensions});
    });
    if (!written) throw Error("В папке " + folder.path() + " нет таблиц базы данных: архивная копия не создана.");
    // The rotation compares this time with the station's date, and a file server's clock may be another.
    if (QFile file(archive); file.open(QIODevice::Append)) {
        file.setFileTime(place.clock->now(), QFile::FileModificationTime);
    }
}

void discard(const QString& file) {
    if (file_exists(file) && !QFile::remove(file)) throw Error("Не удалось удалить файл " + file);
}

QString working_copy_folder(const Workplace& place) {
    return resolve_path(place.WorkDir, "Copy");
}

// The archive is built in the working folder under `base` and copied to `copy`, and one named `stale` in the year
// folder is removed first. Empty when there was nothing to take.
QString write_working_copy(YearFolder& folder, const Workplace& place, const QString& base, const QString& copy,
                           const QString& stale) {
    make_folder(working_copy_folder(place));
    discard(resolve_path(folder.path(), stale + ".zip"));
    const QString archive = resolve_path(place.WorkDir, base + ".zip");
    discard(archive);
    // The stations' lock file and the journal are the folder's at work, not its data.
    const auto taken = [top = QDir(folder.path())](const QString& name) {
        const QFileInfo item(top.filePath(name));
        return item.isFile() && !is_working_file(name) &&
               !QStringList{"bak", "zip", "exe", "arj", "tmp"}.contains(item.suffix().toLower());
    };
    std::optional<QString> written;
    folder.at_one_moment([&] { written = add_zip(*place.dialogs, folder.path(), archive, {.file_yes = taken}); });
    if (!written) return {};
    const QString target = resolve_path(working_copy_folder(place), copy + ".zip");
    copy_file(*written, target);
    if (QFile file(target); file.open(QIODevice::Append)) {
        file.setFileTime(place.clock->now(), QFile::FileModificationTime);
    }
    return target;
}

}  // namespace

SoleUse dirall(YearFolder& folder) {
    if (SoleUse alone = folder.try_exclusive_use()) return alone;
    throw Error("Один из файлов(" + container_in(folder.path()) + ")\n" + "открыт с другой рабочей cтанции\n" +
                "создание резервной копии НЕВОЗМОЖНО! ");
}

QString folder_name(const YearFolder& folder) {
    return QDir(folder.path()).dirName();
}

QString backup_folder(const YearFolder& folder) {
    return resolve_path(folder.path(), "Copy");
}

QString backup_path(const YearFolder& folder, const QString& prefix, const QString& suffix) {
    return resolve_path(backup_folder(folder), prefix + folder_name(folder) + suffix + ".zip");
}

Message zipcop11(YearFolder& folder, const Workplace& place, const QString& path) {
    const QString archive = resolve_path(path.endsWith(".zip", Qt::CaseInsensitive) ? path : path + ".zip");
    write_backup(folder, place, archive);
    return {"Создана архивная копия базы данных \n в " + archive + "\n", "Выполнено!", Icon::information};
}

std::optional<int> daily_backup_slot(const std::vector<std::optional<QDate>>& days, const QDate& today) {
    std::optional<int> oldest;
    for (int slot = 1; slot <= int(days.size()); ++slot) {
        const std::optional<QDate>& day = days[slot - 1];
        if (!day) return slot;
        if (*day == today) return std::nullopt;
        if (!oldest || *day < *days[*oldest - 1]) oldest = slot;
    }
    return oldest;
}

bool make_daily_backup(YearFolder& folder, const Workplace& place) {
    QStringList archives;
    std::vector<std::optional<QDate>> days;
    for (int number = 1; number <= daily_backups; ++number) {
        archives << backup_path(folder, {}, QString::number(number));
        days.push_back(file_exists(archives.back()) ? std::optional(time_of(archives.back()).date()) : std::nullopt);
    }
    // A backup of today in any slot means that the day's first start is over, even behind a free slot.
    if (std::ranges::count(days, std::optional(place.clock->today())) > 0) return false;
    const std::optional<int> slot = daily_backup_slot(days, place.clock->today());
    if (!slot) return false;
    write_backup(folder, place, archives[*slot - 1]);
    return true;
}

std::optional<Message> copy5(YearFolder& folder, const Workplace& place) {
    const QString base = folder_name(folder);
    std::vector<std::optional<QDate>> days;
    for (int number = 1; number <= daily_backups; ++number) {
        const QString copy = resolve_path(working_copy_folder(place), base + QString::number(number) + ".zip");
        days.push_back(file_exists(copy) ? std::optional(time_of(copy).date()) : std::nullopt);
    }
    const std::optional<int> slot = daily_backup_slot(days, place.clock->today());
    if (!slot) return std::nullopt;
    const QString copy = write_working_copy(folder, place, base, base + QString::number(*slot), base);
    if (copy.isEmpty()) return std::nullopt;
    return Message{"Создана копия базы " + copy};
}

QString copy5(YearFolder& folder, const Workplace& place, const QString& name) {
    return write_working_copy(folder, place, "PRBASE", name, name);
}

void proc_soxr(YearFolder& folder, const Workplace& place) {
    const QString archive = backup_path(folder, "svers/");
    if (folder_name(folder).contains("2012") && !file_exists(archive)) {
        place.dialogs->inform(zipcop11(folder, place, archive));
    }
}

QStringList stored_backups(const YearFolder& folder) {
    QStringList archives;
    for (int number = 0; number <= daily_backups; ++number)
        archives << backup_path(folder, {}, QString::number(number));
    for (const char* prefix : {"", "S_", "R_"}) archives << backup_path(folder, prefix);
    archives << resolve_path(backup_folder(folder), "zelmet.zip");
    archives.removeIf([](const QString& archive) { return !file_exists(archive); });
    std::ranges::stable_sort(archives, std::less(), time_of);
    return archives;
}

}  // namespace zelmina
