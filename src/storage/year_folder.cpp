/*
 * Puts a folder of .dbf tables behind one object by passing each call on to a FolderState, which
 * the object owns. Reads of tables go through `reading`, which runs them inside FolderState::read
 * and hands back a value that outlives it. Changes go through a Transaction, which refers to the
 * same state, so a read made inside transact() meets the state being changed.
 */
#include "storage/year_folder.h"

#include "storage/folder_state.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The result is assigned, not added to, so a second run of `work` replaces what the first one
// left. Its type needs a default value and assignment.
template <class Work>
auto reading(FolderState& state, const Work& work) {
    decltype(work()) result{};
    state.read([&] { result = work(); });
    return result;
}

}  // namespace

struct YearFolder::ExclusiveUse {
    LockFile::Held lock;
};

YearFolder::YearFolder(const QString& path) : YearFolder(path, Options{}) {}

YearFolder::YearFolder(const QString& path, const Options& options)
    : state_(std::make_unique<FolderState>(path, options)) {}

YearFolder::~YearFolder() = default;

const QString& YearFolder::path() const {
    return state_->path();
}

bool YearFolder::has(QStringView table) const {
    return reading(*state_, [&] { return state_->file_of(table, ".dbf").exists(); });
}

QStringList YearFolder::tables() const {
    QStringList tables;
    // The names are copied out first, and the filter runs after the read has ended. "kdoh.dbf"
    // gives "kdoh".
    for (const QString& name : reading(*state_, [&] { return state_->files().names(); })) {
        if (name.endsWith(u".dbf")) tables.append(name.chopped(4));
    }
    return tables;
}

Table YearFolder::structure(QStringView table) const {
    const Fields fields = reading(*state_, [&] { return state_->open(table).header().plain_fields(); });
    return Table(fields, table.toString().toLower());
}

Table YearFolder::read(QStringView table, const Selection& selection) const {
    return reading(*state_, [&] { return Transaction(*state_).read(table, selection); });
}

Catalogue YearFolder::catalogue() const {
    return reading(*state_, [&] { return state_->catalogue(); });
}

void YearFolder::at_one_moment(const std::function<void()>& work) const {
    state_->read(work);
}

void YearFolder::transact(const std::function<void(Transaction&)>& work) {
    // Holds only a reference to the state, so making it before FolderState::transact starts
    // nothing, and a nested call gets an equal one.
    Transaction transaction(*state_);
    state_->transact([&] { work(transaction); });
}

bool YearFolder::announce_station(const QString& station) {
    return state_->announce(station);
}

bool YearFolder::is_station_held_elsewhere() const {
    return state_->is_held_elsewhere();
}

bool YearFolder::is_station_at_work(const QString& station) const {
    return state_->is_at_work(station);
}

std::shared_ptr<YearFolder::ExclusiveUse> YearFolder::try_exclusive_use() {
    // The lock moves into the shared object and is held until its last owner lets go.
    LockFile::Held lock = state_->try_lock_out_others();
    return lock ? std::make_shared<ExclusiveUse>(ExclusiveUse{std::move(lock)}) : nullptr;
}

// Compares beginnings, so a longer name that starts with either file name counts too.
bool is_working_file(QStringView name) {
    return name.startsWith(LockFile::file_name, Qt::CaseInsensitive) ||
           name.startsWith(Journal::file_name, Qt::CaseInsensitive);
}

void create_year_folder(const QString& path, const std::vector<NewTable>& tables, const YearFolder::Options& options) {
    const QString folder = make_folder(path);
    // Asked before YearFolder joins the folder, so the answer is about earlier use and not about
    // this call.
    const bool was_in_use = file_exists(LockFile::path_in(folder));
    YearFolder year(folder, options);
    year.transact([&](Transaction& change) {
        for (const NewTable& table : tables) change.create(table.name, table.content, table.tags);
    });
    if (was_in_use) return;
    // `alone` lives to the end of this statement, so other stations are kept out while the lock
    // file is removed.
    if (const auto alone = year.try_exclusive_use()) real_files().remove(LockFile::path_in(folder));
}

}  // namespace zelmina
