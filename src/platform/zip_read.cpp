/*
 * Lists and extracts ZIP archives through minizip. A Reader walks the whole directory when it is
 * built, and the functions after it work from that list. unzip() checks the limits and turns the
 * names into targets below the destination, then reads each target into a staging folder, and
 * moves them into place only when all have passed. This order keeps the old files intact when an
 * entry turns out damaged, too large or badly named.
 */
#include <minizip/unzip.h>

#include <span>
#include "base/code_page.h"
#include "platform/zip.h"
#include "platform/zip_staging.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr uLong encrypted_flag = 1;
constexpr uLong utf8_name_flag = 1 << 11;

// An archive without entries is its end record alone, which minizip takes for a damaged file.
bool has_no_entries(const QString& path) {
    // The 20 bytes are the signature and the zeros of the disk numbers, entry counts, directory
    // size and offset. The comment length that follows is not compared, so an empty archive with a
    // comment counts too.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(20) == QByteArray("PK\5\6").append(16, '\0');
}

// minizip counts months from 0 but gives the year in full. A date that the calendar lacks, such as
// month 0, yields an invalid QDateTime, which zip_list_m() passes over.
QDateTime time_of(const tm_unz& stored) {
    const QDate date(stored.tm_year, stored.tm_mon + 1, stored.tm_mday);
    const QTime time(stored.tm_hour, stored.tm_min, stored.tm_sec);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

// Holds an open archive and its listing. `entries_` and `places_` run in parallel: the index of an
// entry also finds its data in extract(). For an archive without entries the handle stays null and
// the listing empty, so there is no index to extract.
class Reader {
public:
    explicit Reader(const QString& archive) : path_(resolve_path(archive)) {
        if (archive.isEmpty()) throw ZipError("Не указано имя файла для распаковки!");
        if (!file_exists(path_)) throw failure("не существует!");
        if (has_no_entries(path_)) return;

        handle_.reset(unzOpen64(QFile::encodeName(path_).constData()));
        unz_global_info64 directory;
        check(handle_ && unzGetGlobalInfo64(handle_.get(), &directory) == UNZ_OK && directory.number_entry > 0);
        // A cap for every caller, applied before the listing takes up memory; the caller's own,
        // perhaps lower, limit is tested in check_limits().
        if (directory.number_entry > ZipLimits().entries) throw failure("содержит слишком много файлов.");
        for (ZPOS64_T i = 0; i < directory.number_entry; ++i) {
            check((i == 0 ? unzGoToFirstFile(handle_.get()) : unzGoToNextFile(handle_.get())) == UNZ_OK);
            list_current();
        }
    }

    const std::vector<ZipEntry>& entries() const { return entries_; }
    QString folder() const { return QFileInfo(path_).absolutePath(); }
    ZipError failure(const QString& what) const { return ZipError("Файл " + path_ + "\n" + what); }

    // Never writes more than the listed size, so limits that the listing meets hold for the data too.
    void extract(std::size_t index, const std::function<void(QByteArrayView)>& write) {
        check(unzGoToFilePos64(handle_.get(), &places_[index]) == UNZ_OK);
        const unz_file_info64 information = current_information();
        // Tested only here, so an archive with a password can still be listed.
        if (information.flag & encrypted_flag) throw failure("защищен паролем.");
        check(unzOpenCurrentFile(handle_.get()) == UNZ_OK);

        QByteArray block(zip_block_size, Qt::Uninitialized);
        quint64 left = entries_[index].size;
        while (const int size = unzReadCurrentFile(handle_.get(), block.data(), block.size())) {
            // A negative size is minizip's error code. The second test stops an entry that unpacks
            // to more than it declared: with 100 bytes listed, a block of 101 throws before it is
            // written.
            check(size > 0 && quint64(size) <= left);
            left -= size;
            write(QByteArrayView(block).first(size));
        }
        check(unzCloseCurrentFile(handle_.get()) == UNZ_OK && left == 0);  // closing compares the checksum
    }

private:
    void check(bool sound) const {
        if (!sound) throw failure("не является ZIP-файлом, или поврежден.");
    }

    unz_file_info64 current_information(std::span<char> name = {}) const {
        unz_file_info64 information;
        check(unzGetCurrentFileInfo64(handle_.get(), &information, name.data(), name.size(), nullptr, 0, nullptr, 0) ==
              UNZ_OK);
        return information;
    }

    void list_current() {
        QByteArray name(current_information().size_filename, '\0');
        const unz_file_info64 information = current_information(name);
        while (name.endsWith(' ') || name.endsWith('\0')) name.chop(1);
        entries_.push_back({
            .name = information.flag & utf8_name_flag ? QString::fromUtf8(name) : decode(name, CodePage::dos_866),
            .time = time_of(information.tmu_date),
            .attributes = quint16(information.external_fa),
            .size = information.uncompressed_size,
        });
        check(unzGetFilePos64(handle_.get(), &places_.emplace_back()) == UNZ_OK);
    }

    QString path_;
    std::unique_ptr<void, int (*)(void*)> handle_{nullptr, unzClose};
    std::vector<ZipEntry> entries_;
    std::vector<unz64_file_pos> places_;
};

// Lengths are counted in UTF-8 bytes, so a part may have 255 Latin letters but only 127 Cyrillic
// ones, at two bytes each. The depth of 32 includes the file name.
bool fits_file_system(const QStringList& parts) {
    constexpr int longest_part = 255, longest_path = 2048, deepest = 32;
    const auto is_name = [](const QString& part) {
        return part.toUtf8().size() <= longest_part && std::ranges::none_of(part, [](QChar c) { return c < u' '; });
    };
    return parts.size() <= deepest && parts.join(u'/').toUtf8().size() <= longest_path &&
           std::ranges::all_of(parts, is_name);
}

// The folders and the file name of an entry, none of which leads out of the destination.
QStringList parts_of(const ZipEntry& entry, const Reader& reader) {
    QString name = QString(entry.name).replace(u'\\', u'/');
    // The character after the colon goes too: "C:/dir/a.dbf" becomes "dir/a.dbf".
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0) name.remove(0, colon + 2);
    QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(".");

    // The leading slash is looked for in `name`, as the split has dropped empty parts. Only a
    // whole part ".." counts as leading out; "a..b" passes.
    const bool leads_out = name.startsWith(u'/') || parts.contains("..");
    if (leads_out || !fits_file_system(parts) || (parts.isEmpty() && !entry.is_folder())) {
        throw reader.failure(QString("содержит недопустимое имя «%1».").arg(entry.name));
    }
    return parts;
}

void check_limits(const Reader& reader, const ZipLimits& limits) {
    if (reader.entries().size() > limits.entries) throw reader.failure("содержит слишком много файлов.");
    for (const ZipEntry& entry : reader.entries()) {
        if (entry.size > limits.entry_size) {
            throw reader.failure(QString("содержит слишком большой файл «%1».").arg(entry.name));
        }
    }
    // With the default limits the sum cannot overflow: 100'000 entries of at most 2 GiB stay below
    // 2^48.
    if (all_size(reader.entries()) > limits.all_size) throw reader.failure("слишком велик в распакованном виде.");
}

// Where an entry goes, below the destination.
struct Target {
    std::size_t entry;
    QStringList folders;
    QString file;  // none for a folder's own entry

    QString path(const QString& root) const { return resolve_path(root, (folders + QStringList{file}).join(u'/')); }
};

std::vector<Target> targets_of(const Reader& reader, bool includepath) {
    std::vector<Target> targets;
    for (const ZipEntry& entry : reader.entries()) {
        QStringList parts = parts_of(entry, reader);
        // "a/b.dbf" gives the folder "a" and the file "b.dbf"; "a/b/" gives the folders "a" and
        // "b" and no file. A folder entry that carries data is treated as a file.
        const QString file = entry.is_folder() && entry.size == 0 ? QString() : parts.value(parts.size() - 1);
        if (!file.isEmpty()) parts.removeLast();
        // One target is made per entry, so the count so far is the entry's index. It is stored
        // because drop_folder_stand_ins() shifts the positions.
        targets.push_back({targets.size(), includepath ? parts : QStringList(), file});
    }
    return targets;
}

// Some archivers list a folder as an empty file; it gives way to the folder. Any other such clash is damage.
void drop_folder_stand_ins(std::vector<Target>& targets, const Reader& reader) {
    // Holds every folder with those above it: "Data/Sub/a.dbf" puts in "/data" and "/data/sub".
    QSet<QString> folders;
    for (const Target& target : targets) {
        QString path;
        for (const QString& folder : target.folders) folders.insert(path += u'/' + folder.toLower());
    }
    std::erase_if(targets, [&](const Target& target) {
        const ZipEntry& entry = reader.entries()[target.entry];
        // A folder's own entry has no file name, so its path ends in "/" and never matches the
        // set.
        const QString path = u'/' + (target.folders + QStringList{target.file}).join(u'/').toLower();
        if (!folders.contains(path)) return false;
        if (entry.size > 0) throw reader.failure(QString("содержит и файл, и папку «%1».").arg(entry.name));
        return true;
    });
}

ZipError cannot_create(const QString& path) {
    return ZipError(QString("Не удалось записать %1 при распаковке архива.").arg(path));
}

// The paths of the target's folders, the outermost first.
QStringList folders_of(const Target& target, const QString& root) {
    QStringList paths;
    for (const QString& folder : target.folders) paths << resolve_path(paths.isEmpty() ? root : paths.back(), folder);
    return paths;
}

// Looks for obstacles without changing anything. A missing folder passes with size 0, as does an
// empty file, which make_folders() later deletes.
void check_room(const Target& target, const QString& root) {
    for (const QString& path : folders_of(target, root)) {
        const QFileInfo folder(path);
        if (folder.isDir() ? !folder.isWritable() : folder.size() > 0) throw cannot_create(path);
    }
    if (!target.file.isEmpty() && !ZipStaging::can_take(target.path(root))) throw cannot_create(target.path(root));
}

void make_folders(const Target& target, const QString& root) {
    for (const QString& path : folders_of(target, root)) {
        if (QFileInfo(path).isFile()) QFile::remove(path);  // an empty stand-in, as check_room() has made sure
        make_folder(path);
    }
}

void stage(Reader& reader, const Target& target, const ZipStaging& staging, const ZipStep& step) {
    const ZipEntry& entry = reader.entries()[target.entry];
    QFile file(staging.path(target.entry));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw cannot_create(entry.name);
    // The step runs before the write, so one that throws stops the work while the destination's
    // files are still untouched.
    reader.extract(target.entry, [&](QByteArrayView block) {
        if (step) step(entry);
        if (file.write(block.data(), block.size()) != block.size()) throw cannot_create(entry.name);
    });
    file.close();
    if (file.error() != QFile::NoError) throw cannot_create(entry.name);
}

}  // namespace

std::vector<ZipEntry> zip_list(const QString& archive) {
    return Reader(archive).entries();
}

quint64 all_size(const std::vector<ZipEntry>& entries) {
    quint64 total = 0;
    for (const ZipEntry& entry : entries) total += entry.size;
    return total;
}

QStringList unzip(const QString& archive, const QString& destination, const UnzipOptions& options) {
    Reader reader(archive);
    check_limits(reader, options.limits);
    std::vector<Target> targets = targets_of(reader, options.includepath);
    drop_folder_stand_ins(targets, reader);
    if (targets.empty()) return {};

    const QString root = destination.isEmpty() ? reader.folder() : make_folder(destination);
    const ZipStaging staging(root);
    if (!staging.is_ready()) throw cannot_create(root);
    for (const Target& target : targets) {
        check_room(target, root);
        stage(reader, target, staging, options.step);
    }

    QStringList files;
    for (const Target& target : targets) {
        make_folders(target, root);
        if (target.file.isEmpty()) continue;
        files << target.path(root);
        staging.move(target.entry, files.back());
    }
    // Entries can share a path: without `includepath`, "a/x.dbf" and "b/x.dbf" both become
    // "x.dbf". The later one is moved last, and the path is reported once.
    files.removeDuplicates();
    return files;
}

void zip_list_m(const QString& archive, const QString& destination) {
    const Reader reader(archive);
    const QString root = destination.isEmpty() ? reader.folder() : destination;
    for (const ZipEntry& entry : reader.entries()) {
        QFile file(resolve_path(root, parts_of(entry, reader).join(u'/')));
        if (!entry.time.isValid() || !file_exists(file.fileName())) continue;
        // setFileTime() needs an open file; read-only mode leaves the contents alone.
        if (!file.open(QIODevice::ReadOnly) || !file.setFileTime(entry.time, QFile::FileModificationTime)) {
            throw ZipError(QString("Не удалось установить дату файла %1.").arg(file.fileName()));
        }
    }
}

QString zip_program_version(const QString& archive) {
    for (const ZipEntry& entry : zip_list(archive)) {
        const QString name = entry.name.toLower();
        if (!name.startsWith("zelm") || !name.contains(".exe")) continue;
        // Stamps are counted six hours back on the clock's face, whatever the time zone.
        const QDateTime stored(entry.time.date(), entry.time.time(), Qt::UTC);
        // The time is taken as UTC so that no clock change disturbs the subtraction: an entry
        // stored at 10:15 on 5 March 2018 gives "2018030504:15", and one at 02:00 falls on the day
        // before. The name keeps its own case.
        return stored.addSecs(-6 * 3600).toString(u"yyyyMMddHH:mm") + entry.name;
    }
    return {};
}

}  // namespace zelmina
