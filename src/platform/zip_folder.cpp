/*
 * Packs folder trees into ZIP archives and unpacks archives, showing progress through the caller's
 * dialogs. Packing first walks the tree into a complete list of items, then writes that list
 * through ziparc. The list must come first, since the progress needs the number of blocks and the
 * target archive has to be struck from it. Unpacking likewise lists the archive for its block
 * count before unzip() opens it again.
 */
#include "platform/zip_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "base/dialogs.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

using Kind = PathRequest::Kind;

constexpr auto progress_title = "Vemo+ZIP архиватор";
constexpr auto zip_filter = "ZIP-архивы (*.zip *.ZIP)";

QString given_or_asked(Dialogs& dialogs, const QString& path, const PathRequest& request) {
    if (!path.isEmpty()) return path;
    if (const auto chosen = dialogs.choose_path(request)) return *chosen;
    throw Cancelled();
}

QString archive_to_write(Dialogs& dialogs, const QString& archive) {
    return given_or_asked(dialogs, archive, {Kind::new_file, "Сохранить архив как..", "myzip.zip", zip_filter});
}

// The level is 1 for items directly in the chosen folder. With `yes_dir` {"DATA"} and `yes_ext`
// {"dbf"}, a folder "data" passes at level 1 and "temp" does not, while "data/temp" passes at
// level 2; a file must be a .dbf at every level. A folder refused here is not entered, so
// `file_yes` can cut off a whole subtree.
bool is_taken(const QFileInfo& item, int zip_dir_level, const AddZipOptions& options) {
    if (options.file_yes && !options.file_yes(item.fileName())) return false;
    if (options.yes_dir.isEmpty()) return true;
    if (item.isDir()) return zip_dir_level > 1 || options.yes_dir.contains(item.fileName(), Qt::CaseInsensitive);
    return options.yes_ext.isEmpty() || options.yes_ext.contains(item.suffix(), Qt::CaseInsensitive);
}

ZipEntry entry_of(const QFileInfo& item, const QString& name) {
    quint16 attributes = item.isDir() ? ZipEntry::folder : ZipEntry::archived;
    if (item.isHidden()) attributes |= ZipEntry::hidden;
    if (!item.permission(QFile::WriteOwner)) attributes |= ZipEntry::read_only;
    return {name, item.lastModified(), attributes, item.isDir() ? 0 : quint64(item.size())};
}

struct Item {
    ZipEntry entry;
    QString path;
};

// A folder's own entry comes before its contents.
void collect(const QString& path, const QString& prefix, const AddZipOptions& options, std::vector<Item>& items) {
    const QDir folder(path);
    // An unreadable folder would list as empty, and the archive would lack its files without a
    // word.
    if (!folder.exists() || !folder.isReadable()) throw ZipError(QString("Не удалось прочитать папку %1.").arg(path));
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& item : folder.entryInfoList(everything, QDir::Name | QDir::IgnoreCase)) {
        // The prefix is empty or ends in "/", so its slashes give the depth: "" makes level 1,
        // "data/" level 2.
        if (!is_taken(item, int(prefix.count(u'/')) + 1, options)) continue;
        const QString name = prefix + item.fileName();
        items.push_back({entry_of(item, name), item.filePath()});
        if (item.isDir()) collect(item.filePath(), name + u'/', options, items);
    }
}

// Rounded up: 0 bytes make 0 blocks, 65'536 make 1 and 65'537 make 2. Folders carry size 0 and add
// nothing to the progress.
std::size_t blocks_of(const ZipEntry& entry) {
    return (entry.size + zip_block_size - 1) / zip_block_size;
}

void write_items(const std::vector<Item>& items, const QString& archive, const ZipStep& step) {
    ziparc zip(archive, ziparc::replace);
    for (const Item& item : items) {
        if (item.entry.is_folder()) {
            zip.add(item.entry);
        } else {
            zip.add_file(item.entry, item.path, step);
        }
    }
    // Only this call puts the archive in its place; an exception from a step or a file leaves the
    // function before it.
    zip.zipclose();
}

}  // namespace

std::optional<QString> add_zip(Dialogs& dialogs, const QString& folder, const QString& archive,
                               const AddZipOptions& options) {
    const QString source = given_or_asked(dialogs, folder, {Kind::folder, "Добавить в архив директорию"});
    const QString named = archive_to_write(dialogs, archive);
    const QString target = resolve_path(named.endsWith(".zip", Qt::CaseInsensitive) ? named : named + ".ZIP");

    std::vector<Item> items;
    collect(resolve_path(source), {}, options, items);
    if (file_exists(target)) {
        // An older archive may lie in the very folder being packed and must not go into its own
        // successor. When nothing else is left to pack, it is deleted, since no new archive will
        // replace it.
        std::erase_if(items, [&](const Item& item) { return QFileInfo(item.path) == QFileInfo(target); });
        if (items.empty() && !QFile::remove(target)) throw ZipError(QString("Не удалось удалить %1.").arg(target));
    }
    if (items.empty()) return std::nullopt;

    std::size_t blocks = 0;
    for (const Item& item : items) blocks += blocks_of(item.entry);
    std::optional<Progress> progress;
    if (options.show_progress) progress.emplace(dialogs, progress_title, blocks, Progress::cancellable);
    write_items(items, target, [&](const ZipEntry& entry) {
        if (progress) progress->step("Добавление в архив файла: " + entry.name.section(u'/', -1));
    });
    return target;
}

QStringList ext_zip(Dialogs& dialogs, const QString& archive, const QString& destination, const ZipLimits& limits) {
    const QString source =
        given_or_asked(dialogs, archive, {Kind::existing_file, "Выбор архива для распаковки..", {}, zip_filter});
    const QString folder = given_or_asked(dialogs, destination, {Kind::folder, "Распаковать архив в  директорию"});

    std::size_t blocks = 0;
    for (const ZipEntry& entry : zip_list(source)) blocks += blocks_of(entry);
    Progress progress(dialogs, progress_title, blocks);
    const auto step = [&](const ZipEntry& entry) { progress.step("Извлечение из архива файла: " + entry.name); };
    return unzip(source, folder, {.limits = limits, .step = step});
}

void zip_one(Dialogs& dialogs, const QString& file, const QString& archive) {
    const QString source = given_or_asked(dialogs, file, {Kind::existing_file, "Добавить в архив файл.."});
    ziponefile(source, archive_to_write(dialogs, archive));
}

// Only the last extension is dropped: "f_127.dbf" is judged as "f_127". When `other_number` is
// left at its default, both tests are the same.
bool FormFiles::operator()(const QString& name) const {
    const QString stem = QFileInfo(name).completeBaseName();
    return stem.endsWith(number) || stem.endsWith(other_number);
}

}  // namespace zelmina
