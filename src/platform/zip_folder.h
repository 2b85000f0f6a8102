#pragma once

// Archives of whole folders: exchange packages, backups and updates. A path that is left empty is asked of the
// user. Declining to give it, or stopping the progress, throws Cancelled and leaves every file as it was.

#include <QStringList>
#include <optional>

#include "platform/zip.h"

namespace zelmina {

class Dialogs;

struct AddZipOptions {
    // The first-level folders and the extensions to take, in any case. Without `yes_dir` neither one filters.
    QStringList yes_dir = {};
    QStringList yes_ext = {};
    // Given the name of each file and folder; false leaves it out.
    std::function<bool(const QString&)> file_yes = {};
    bool show_progress = true;
};

// The `yes_ext` of a backup: the container and the tables, with their memo and index files.
inline const QStringList backup_extensions{"dbc", "dcx", "dct", "dbf", "fpt", "cdx", "mem"};

// Writes a new archive of the folder and returns its path, with ".ZIP" added when it had no such ending.
// When there is nothing to take it returns nothing, and no archive of that name remains.
std::optional<QString> add_zip(Dialogs& dialogs, const QString& folder, const QString& archive,
                               const AddZipOptions& options = {});

// Extracts the archive with its folders, as unzip() does, and returns the paths of the files.
QStringList ext_zip(Dialogs& dialogs, const QString& archive, const QString& destination, const ZipLimits& limits = {});

// Adds one file to the archive.
void zip_one(Dialogs& dialogs, const QString& file, const QString& archive);

// A `file_yes` that takes the files of one form, by the number that ends their names: f_127.dbf.
struct FormFiles {
    QStringView number;
    QStringView other_number = number;

    bool operator()(const QString& name) const;
};

inline constexpr FormFiles good_file{u"387"}, good_file1{u"117"}, good_file2{u"127"}, good_file3{u"121"},
    good_file4{u"130", u"120"}, good_file5{u"125"}, good_file6{u"164"}, good_file7{u"168"}, good_file8{u"169"},
    good_file10{u"110"}, good_file11{u"173"}, good_file13{u"179"}, good_file15{u"317"};

}  // namespace zelmina
