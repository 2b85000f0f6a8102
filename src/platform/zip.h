#pragma once

// ZIP archives. Data moves in blocks, entry names are kept in code page 866, and a failure is never silent:
// it throws an Error that names the file, and leaves no half-written archive and no half-extracted one.

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"

namespace zelmina {

class ZipError : public Error {
public:
    static constexpr auto alertheader = "ZIP-архив";  // the title of its message box
    explicit ZipError(const QString& message) : Error(message, alertheader) {}
};

struct ZipEntry {
    enum Attribute : quint16 { read_only = 0x01, hidden = 0x02, folder = 0x10, archived = 0x20 };

    QString name;         // folders are parted by "/"
    QDateTime time = {};  // local, kept to two seconds; an entry may have none
    quint16 attributes = 0;
    quint64 size = 0;  // only read, never given

    bool is_folder() const { return attributes & folder || name.endsWith(u'/') || name.endsWith(u'\\'); }
};

inline constexpr int zip_block_size = 65'536;

// Called before each block of an entry; it may throw to stop the work.
using ZipStep = std::function<void(const ZipEntry&)>;

// Writing.

// An archive being written. It takes its place at zipclose(); until then, and after any failure, the file at the
// path is as it was. The same entries always give the same bytes.
//
//     ziparc archive(path, ziparc::replace);
//     archive.add({"sub/a.dbf", time}, bytes);
//     archive.zipclose();
class ziparc {
public:
    enum Mode { replace, append };  // either one creates an archive that is missing

    ziparc() noexcept;
    ziparc(const QString& path, Mode mode);
    ~ziparc();

    // Closes the archive that is still open.
    void zipopen(const QString& path, Mode mode = append);
    void zipclose();

    // Adds a file without its time, under its own name or, with `includepath`, under its path.
    void zipfile(const QString& source, bool includepath = false);
    void add_file(const ZipEntry& entry, const QString& source, const ZipStep& step = {});
    void add(const ZipEntry& entry, const QByteArray& content = {});

private:
    struct Draft;
    std::unique_ptr<Draft> take_draft();

    std::unique_ptr<Draft> draft_;
};

// Adds one file to an archive, by default the one beside it: f_160.xls goes into f_160.zip.
void ziponefile(const QString& source, const QString& archive = {});

// Reading. A missing or damaged archive throws; it never reads as an empty one.

struct ZipLimits {
    quint64 entry_size = 2ULL << 30;  // no table is larger
    quint64 all_size = 64ULL << 30;
    std::size_t entries = 100'000;

    // For an archive that somebody else has sent.
    static constexpr ZipLimits from_outside() { return {256 << 20, 1 << 30, 2'000}; }
};

struct UnzipOptions {
    bool includepath = true;  // false: every file goes straight into the destination
    ZipLimits limits = {};
    ZipStep step = {};
};

std::vector<ZipEntry> zip_list(const QString& archive);
quint64 all_size(const std::vector<ZipEntry>& entries);

// Extracts every entry below the destination (by default the archive's folder), replacing files of the same names
// in any case, and returns the paths of the files. Nothing is replaced until every entry has been read and checked.
// A drive letter is dropped from a name; a name that leads out of the destination refuses the whole archive.
QStringList unzip(const QString& archive, const QString& destination = {}, const UnzipOptions& options = {});

// Gives the files extracted from the archive, into `destination` or by default beside it, the times stored in it;
// those that are absent are passed over.
void zip_list_m(const QString& archive, const QString& destination = {});

// The version stamp of the program file in an update: "2018030504:15zelm181.exe". Empty when there is none.
QString zip_program_version(const QString& archive);

}  // namespace zelmina
