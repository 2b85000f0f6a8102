/*
 * Builds an archive in a staging folder beside the target and renames it into place in zipclose(),
 * so the target stays as it was until then. zipopen() makes the draft; zipfile(), add_file() and
 * add() take it out of `draft_`, write one entry and put it back. An exception on the way destroys
 * the draft with its folder, and later calls find no open archive. An archive that is never closed
 * leaves nothing at the target.
 */
#include <minizip/zip.h>

#include "base/code_page.h"
#include "platform/zip.h"
#include "platform/zip_staging.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Tells readers of the archive that the entry's name is in UTF-8 and not in a DOS code page.
constexpr uLong utf8_name_flag = 1 << 11;

ZipError cannot_write(const QString& archive) {
    return ZipError("Ошибка создания ZIP-файла!\n" + archive);
}

ZipError cannot_read(const QFileDevice& source) {
    return ZipError(QString("Не удалось прочитать файл %1: %2.").arg(source.fileName(), source.errorString()));
}

void require_source(const QString& source) {
    if (source.isEmpty()) throw ZipError("Не указан файл для сжатия!");
}

// The DOS date packs year, month, day, hour, minute and half seconds into 32 bits, so 14:30:21 is
// stored as 14:30:20. An invalid date has year 0 and takes the second branch.
zip_fileinfo information_of(const ZipEntry& entry) {
    const QDate date = entry.time.date();
    const QTime time = entry.time.time();
    zip_fileinfo information{.external_fa = entry.attributes};
    if (date.year() >= 1980 && date.year() <= 2107) {  // the years that the format can hold
        information.dosDate = uLong(date.year() - 1980) << 25 | date.month() << 21 | date.day() << 16 |
                              time.hour() << 11 | time.minute() << 5 | time.second() / 2;
    } else {
        information.tmz_date.tm_mon = -1;  // months count from 0, so this is what writes the zero date
    }
    return information;
}

}  // namespace

struct ziparc::Draft {
    QString path;
    ZipStaging staging;
    // Declared last, so that it is destroyed first: the file is closed before `staging` removes
    // the folder that holds it.
    std::unique_ptr<void, int (*)(void*)> handle{nullptr, [](void* zip) { return zipClose(zip, nullptr); }};

    Draft(const QString& archive, Mode mode) : path(resolve_path(archive)), staging(QFileInfo(path).absolutePath()) {
        if (!staging.is_ready() || !ZipStaging::can_take(path)) throw cannot_write(path);
        // An existing archive without entries is created anew, not appended to.
        const bool adding = mode == append && file_exists(path) && !zip_list(path).empty();
        // Entries are added to a copy, so a failure halfway leaves the original whole.
        if (adding && !QFile::copy(path, staging.path(0))) throw cannot_write(path);
        handle.reset(zipOpen64(QFile::encodeName(staging.path(0)).constData(),
                               adding ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE));
        if (!handle) throw cannot_write(path);
    }

    void check(int status) const {
        if (status != ZIP_OK) throw cannot_write(path);
    }

    void open_entry(const ZipEntry& entry, qint64 size) const {
        // A name that code page 866 cannot spell would turn into question marks, so it goes as UTF-8.
        const QByteArray dos_name = encode(entry.name, CodePage::dos_866);
        // Encoded and decoded back, the name must come out unchanged to go as code page 866.
        const bool is_dos = decode(dos_name, CodePage::dos_866) == entry.name;
        const QByteArray name = is_dos ? dos_name : entry.name.toUtf8();
        // The format keeps the length of a name in 16 bits.
        if (name.isEmpty() || name.size() > 0xFFFF) throw cannot_write(path);

        const zip_fileinfo information = information_of(entry);
        // Zip64 is chosen before any data, as the local header is written first. 0xFFFFFFFF itself
        // needs it too, being the format's mark for a size kept elsewhere.
        check(zipOpenNewFileInZip4_64(handle.get(), name.constData(), &information, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                      Z_DEFAULT_STRATEGY, nullptr, 0, 0, is_dos ? 0 : utf8_name_flag,
                                      size >= 0xFFFF'FFFF));
    }

    void write(QByteArrayView block) const { check(zipWriteInFileInZip(handle.get(), block.data(), block.size())); }
    void close_entry() const { check(zipCloseFileInZip(handle.get())); }
};

ziparc::ziparc() noexcept = default;
ziparc::~ziparc() = default;

ziparc::ziparc(const QString& path, Mode mode) {
    zipopen(path, mode);
}

void ziparc::zipopen(const QString& path, Mode mode) {
    if (path.isEmpty()) throw ZipError("Не указан путь для распаковки!");
    // Opening another archive finishes the current one first; if that fails, the new one is not
    // opened.
    if (draft_) zipclose();
    draft_ = std::make_unique<Draft>(path, mode);
}

// The draft is put back only after a whole entry, so an archive that failed halfway cannot be closed.
std::unique_ptr<ziparc::Draft> ziparc::take_draft() {
    if (!draft_) throw ZipError("Не открыт Zip-файл!");
    return std::move(draft_);
}

void ziparc::zipclose() {
    const auto draft = take_draft();
    // Released, so that the deleter does not close it a second time. The status is checked before
    // the move, since closing writes the central directory.
    draft->check(zipClose(draft->handle.release(), nullptr));
    draft->staging.move(0, draft->path);
}

void ziparc::zipfile(const QString& source, bool includepath) {
    require_source(source);
    // "docs\2024\a.txt" becomes "docs/2024/a.txt" with `includepath` and "a.txt" without. A
    // leading slash is dropped.
    const QStringList parts = QString(source).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    add_file({includepath ? parts.join(u'/') : parts.value(parts.size() - 1)}, source);
}

void ziparc::add_file(const ZipEntry& entry, const QString& source, const ZipStep& step) {
    auto draft = take_draft();
    QFile file(resolve_path(source));
    if (!file.open(QIODevice::ReadOnly)) throw cannot_read(file);

    draft->open_entry(entry, file.size());
    QByteArray block(zip_block_size, Qt::Uninitialized);
    // Zero is the end of the file and ends the loop; an error is -1, so it gets inside and is
    // caught there.
    while (const qint64 size = file.read(block.data(), block.size())) {
        if (size < 0) throw cannot_read(file);
        // Called before each block is written; an exception from it abandons the whole archive.
        if (step) step(entry);
        draft->write(QByteArrayView(block).first(size));
    }
    draft->close_entry();
    draft_ = std::move(draft);
}

void ziparc::add(const ZipEntry& entry, const QByteArray& content) {
    auto draft = take_draft();
    draft->open_entry(entry, content.size());
    draft->write(content);
    draft->close_entry();
    draft_ = std::move(draft);
}

void ziponefile(const QString& source, const QString& archive) {
    require_source(source);
    const QFileInfo file(resolve_path(source));
    // Without a name for the archive, "report.2024.txt" goes to "report.2024.zip" in the same
    // folder. An existing archive keeps its entries.
    ziparc zip(archive.isEmpty() ? file.dir().filePath(file.completeBaseName() + ".zip") : archive, ziparc::append);
    zip.zipfile(source);
    zip.zipclose();
}

}  // namespace zelmina
