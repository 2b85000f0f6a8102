/*
 * Each test gets its own copy of a working folder, so it can change files without touching another
 * test's. A prototype per edition is written on first use, and the constructors copy from it and
 * then adjust the copy.
 */
#include "support/folders.h"

#include <filesystem>

#include "app/folder_paths.h"
#include "base/error.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

std::filesystem::path path_of(const QTemporaryDir& folder) {
    if (!folder.isValid()) throw Error(folder.errorString());
    return QDir(folder.path()).filesystemPath();
}

// Written once for each test program, and only copied after that.
template <Edition edition>
const QTemporaryDir& prototype() {
    // The constructor body can use `folder` although it is declared below, since members are made
    // before the body runs.
    static const struct Prototype {
        Prototype() { write_data(QString::fromStdString(path_of(folder)), edition); }
        QTemporaryDir folder;
    } prototype;
    return prototype.folder;
}

}  // namespace

TestFolder::TestFolder(Edition edition, const QString& role_folder) {
    const QTemporaryDir& source = edition == Edition::demo ? prototype<Edition::demo>() : prototype<Edition::starter>();
    // An empty `role_folder`, as StarterFolder passes, copies the whole prototype.
    std::filesystem::copy(path_of(source) / role_folder.toStdString(), path_of(folder_),
                          std::filesystem::copy_options::recursive);
    write_installation_record(path());
}

DemoFolder::DemoFolder(demo::Role role) : TestFolder(Edition::demo, demo::folder_of(role)) {
    // The copied row is set to last year's folder inside this copy, not the prototype's.
    YearFolder(year_path(), {.durable = false}).transact([&](Transaction& change) {
        change.update(u"membase", {}, [&](Row row) { row[TextColumn(u"puthpg_bas")] = folder_text(last_year_path()); });
    });
}

}  // namespace zelmina
