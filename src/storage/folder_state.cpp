/*
 * Runs work on a year folder in turns under its locks, and decides what remembered from earlier
 * turns still holds. A reading turn joins a lock file, mends an interrupted commit if it may, and
 * opens the staged files for the work. A transaction gathers its changes as patches, which are
 * written through the journal once the outer work returns. turn_ exists only during a turn, and
 * the calls meant for `work` rely on it. Remembered content is used only while its version
 * matches.
 */
#include "storage/folder_state.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "storage/paths.h"
#include "storage/row_reader.h"

namespace zelmina {
namespace {

// Case and outer blanks do not tell tables apart: " Orders " gives "orders", which serves both as
// file name and as catalogue key.
QString key_of(QStringView table) {
    return table.trimmed().toString().toLower();
}

}  // namespace

FolderState::FolderState(const QString& path, const YearFolder::Options& options)
    : path_(resolve_path(path)),
      options_(options),
      file_system_(options.files ? *options.files : real_files()),
      journal_(file_system_, path_, options.durable) {
    if (!QFileInfo(path_).isDir()) throw Error(QString("Не найдена папка базы данных %1.").arg(path_));
    // An empty turn joins the lock file and mends an interrupted commit, so trouble with either
    // shows on opening.
    read([] {});
}

void FolderState::join_to_read() {
    if (locks_ && locks_->is_current(file_system_)) return;
    if (!options_.read_only) {
        try {
            return join_to_write();
        } catch (const Error&) {
            // A user without the right to write still reads, and is told the reason on trying to write.
        }
    }
    use_locks(LockFile::join(file_system_, path_, LockFile::Role::reader, options_.lock_wait));
}

void FolderState::join_to_write() {
    if (options_.read_only) throw Error(QString("База данных %1 открыта только для чтения.").arg(path_));
    if (may_write() && locks_->is_current(file_system_)) return;
    use_locks(LockFile::join(file_system_, path_, LockFile::Role::writer, options_.lock_wait));
}

// Changes made under another lock file, or under none, were not announced in this one.
void FolderState::use_locks(std::shared_ptr<LockFile> locks) {
    if (locks == locks_) return;
    forget_all();
    station_held_.reset();
    locks_ = std::move(locks);
    if (!station_.isEmpty() && may_write()) station_held_ = locks_->hold_station(station_);
}

// The name is kept even when false is returned, so use_locks tries to hold it again in the next
// lock file.
bool FolderState::announce(const QString& station) {
    const std::lock_guard thread_lock(one_thread_);
    join_to_write();
    station_ = station;
    station_held_.reset();  // after the new lock it would end that lock too, being of the same file
    station_held_ = locks_->hold_station(station_);
    return station_held_ != nullptr;
}

bool FolderState::is_held_elsewhere() {
    const std::lock_guard thread_lock(one_thread_);
    return !station_.isEmpty() && !station_held_;
}

// Without a lock file no station of this program is at work, since each keeps one while it has the folder open.
bool FolderState::is_at_work(const QString& station) {
    const std::lock_guard thread_lock(one_thread_);
    if (station.compare(station_, Qt::CaseInsensitive) == 0) return true;
    if (!turn_) join_to_read();  // a running transaction keeps the lock file that it has
    return locks_ && locks_->is_station_at_work(station);
}

void FolderState::forget_all() {
    indexes_.clear();
    whole_tables_.clear();
    catalogue_ = {};
}

// The mutex is recursive, so `work` may read again and then stays inside the running turn. The
// outer work itself may run more than once, so its results must not pile up from one run to the
// next.
void FolderState::read(const std::function<void()>& work) {
    const std::lock_guard thread_lock(one_thread_);
    if (turn_) return work();
    join_to_read();
    read_in_turn(work);
    // Without a lock file nobody could be kept waiting; if the first writer has come meanwhile, read again.
    if (!locks_ && file_system_.stamp(LockFile::path_in(path_))) read(work);
}

void FolderState::read_in_turn(const std::function<void()>& work) {
    LockFile::Held reading = locks_ ? locks_->lock_for_reading() : nullptr;
    bool interrupted = journal_.is_left_behind();
    // Checked again after each mending, since another station may commit and die before the
    // reading lock is back. That lock is given up first, or this station would ask for the commit
    // lock while still holding its own.
    for (; interrupted && may_write(); interrupted = journal_.is_left_behind()) {
        reading.reset();
        recover();
        reading = locks_->lock_for_reading();
    }
    turn_.emplace(StagedFolder(file_system_, path_));
    // Declared after the reading lock, so the turn ends before the lock is released, also when
    // `work` throws.
    const auto end_turn = qScopeGuard([&] { turn_.reset(); });
    if (interrupted) {
        // A station that may not mend the files sees them as they will be when mended.
        forget_all();
        files().set_patches(journal_.read());
    }
    work();
}

// A journal that is there while no station commits was left by one that died.
void FolderState::recover() {
    const auto committing = locks_->lock_for_commit();
    // Another station may have mended the files while this one waited for the lock.
    if (!journal_.is_left_behind()) return;
    const Patches undo = journal_.read();
    // Announced before the files change: should this station die midway, the others no longer
    // trust what they remember of them.
    for (const auto& [name, patch] : undo) locks_->note_change(name);
    journal_.roll_back(undo);
}

void FolderState::transact(const std::function<void()>& work) {
    const std::lock_guard thread_lock(one_thread_);
    // A transaction inside another is a step of it. If it fails and the outer work catches the
    // error, only the step is undone and the rest can still be committed.
    if (turn_ && turn_->writing) return undoable(work);
    if (turn_) throw Error(QString("Базу данных %1 нельзя изменять во время её чтения.").arg(path_));

    join_to_write();
    const auto writing = locks_->lock_for_transaction();
    if (journal_.is_left_behind()) recover();
    journal_.remove_replaced();
    turn_.emplace(StagedFolder(file_system_, path_), true);
    const auto end_turn = qScopeGuard([&] { turn_.reset(); });
    undoable([&] {
        work();
        commit();
    });
}

void FolderState::undoable(const std::function<void()>& work) {
    const Patches patches = files().patches();
    const CatalogueChanges catalogue_changes = turn_->catalogue_changes;
    try {
        work();
    } catch (...) {
        // Must run before the old patches are put back, while the current ones still name the
        // files that the failed work touched. Their indexes have followed the undone changes, so
        // they are dropped and made anew when next needed.
        for (const auto& [name, patch] : files().patches()) {
            indexes_.erase(path_ + u'/' + name);
            whole_tables_.erase(path_ + u'/' + name);
        }
        catalogue_ = {};
        files().set_patches(patches);
        turn_->catalogue_changes = catalogue_changes;
        throw;
    }
}

void FolderState::commit() {
    // Turns the catalogue changes into patches of the container, so it must come before the
    // patches are collected.
    if (!turn_->catalogue_changes.empty()) change_container(files(), turn_->catalogue_changes);
    const Patches patches = files().patches();
    if (patches.empty()) return;

    const auto committing = locks_->lock_for_commit();
    for (const auto& [name, patch] : patches) locks_->note_change(name);
    journal_.commit(patches);

    // The indexes have followed the changes, so they are true of the new files; the whole tables have not.
    for (const auto& [name, patch] : patches) {
        whole_tables_.erase(path_ + u'/' + name);
        const auto index = indexes_.find(path_ + u'/' + name);
        if (index == indexes_.end()) continue;
        try {
            // The announcement and the write have both changed the version; without the new one
            // known_index would throw away a true index.
            index->second.version = version_of(index->first, file_system_.stamp(index->first).value_or(FileStamp{}));
        } catch (const Error&) {
            indexes_.erase(index);  // the changes are made all the same, and must not be reported as failed
        }
    }
}

LockFile::Held FolderState::try_lock_out_others() {
    const std::lock_guard thread_lock(one_thread_);
    if (!turn_ || !may_write()) join_to_write();
    return locks_->try_lock_out_others();
}

StagedFile& FolderState::file_of(QStringView table, const char* suffix) {
    if (is_blank(table) || table.contains(u'/') || table.contains(u'\\') || table.contains(u'\0')) {
        throw Error(QString("Недопустимое имя файла базы данных «%1».").arg(table));
    }
    return files().file(key_of(table) + suffix);
}

void FolderState::copy_in(const QString& name, const QString& source) {
    whole_file(name).copy(source, file_system_.open(source, FileSystem::Access::read));
}

StagedFile& FolderState::whole_file(const QString& name) {
    StagedFile& file = file_of(name, "");
    forget_index(file);
    if (key_of(name).startsWith(u"zebase.")) catalogue_ = {};
    // Changes pending against the old container must not be written into the one that replaces it.
    if (key_of(name) == container_name) turn_->catalogue_changes.clear();
    return file;
}

DbfFile FolderState::open(QStringView table) {
    DbfFile opened(file_of(table, ".dbf"), [&]() -> StagedFile& { return file_of(table, ".fpt"); });
    // The header cuts names to ten letters, so a name of ten may be the start of a longer one. A
    // name of nine is whole and needs no look at the catalogue.
    const auto may_be_cut = [](const Field& field) { return field.name.view().size() >= DbfHeader::max_name_length; };
    if (std::ranges::any_of(opened.header().fields, may_be_cut)) {
        if (const auto listed = entry(table)) opened.take_long_names(listed->fields);
    }
    return opened;
}

FolderState::Version FolderState::version_of(const QString& path, const FileStamp& stamp) const {
    // The lock file knows files by name alone: in "/data/year/orders.dbf" the folder takes ten
    // characters, so the name starts at 11. Without a lock file the stamp alone decides.
    return {locks_ ? locks_->version(path.sliced(path_.size() + 1)) : 0, stamp};
}

RecordIndex* FolderState::known_index(const DbfFile& table) {
    const StagedFile& file = table.file();
    const auto index = indexes_.find(file.path());
    if (index == indexes_.end()) return nullptr;
    if (index->second.version == version_of(file.path(), file.stamp())) return index->second.value.get();
    indexes_.erase(index);
    return nullptr;
}

Table FolderState::whole_table(const DbfFile& table) {
    const StagedFile& file = table.file();
    if (file.patch()) return read_rows(table, {}).rows;  // changed in this transaction
    const Version version = version_of(file.path(), file.stamp());
    Remembered<Table>& kept = whole_tables_[file.path()];
    if (!kept.value || !(kept.version == version)) {
        kept = {version, std::make_unique<Table>(read_rows(table, {}).rows)};
    }
    return *kept.value;
}

RecordIndex& FolderState::index(const DbfFile& table) {
    if (RecordIndex* known = known_index(table)) return *known;
    const StagedFile& file = table.file();
    // The version is taken before the scan, as braces are evaluated from left to right. A write
    // during the scan then makes the index look outdated, not true.
    Remembered<RecordIndex> made{version_of(file.path(), file.stamp()), std::make_unique<RecordIndex>(table)};
    return *(indexes_[file.path()] = std::move(made)).value;
}

const RecordIndex* FolderState::index_for(const DbfFile& table, const Selection& selection) {
    return names_owners(selection) && !selection.with_deleted ? &index(table) : nullptr;
}

const Catalogue& FolderState::stored_catalogue() {
    const StagedFile& file = files().file(container_name);
    const Version version = version_of(file.path(), file.stamp());
    if (!catalogue_.value || catalogue_.version != version) {
        catalogue_ = {version, std::make_unique<Catalogue>(read_container(files()))};
    }
    return *catalogue_.value;
}

Catalogue FolderState::catalogue() {
    Catalogue catalogue = stored_catalogue();
    for (const auto& [table, entry] : turn_->catalogue_changes) {
        catalogue.erase(table);
        // A change without an entry stands for a removed table, which stays erased.
        if (entry) catalogue[table] = *entry;
    }
    return catalogue;
}

std::optional<CatalogueEntry> FolderState::entry(QStringView table) {
    const auto changed = turn_->catalogue_changes.find(key_of(table));
    // A pending change answers first, and an empty one hides the stored entry of a removed table.
    if (changed != turn_->catalogue_changes.end()) return changed->second;
    const Catalogue& stored = stored_catalogue();
    const auto found = stored.find(key_of(table));
    return found == stored.end() ? std::nullopt : std::optional(found->second);
}

void FolderState::set_entry(QStringView table, std::optional<CatalogueEntry> changed) {
    // The comparison is with the pending entry where there is one: after A was changed to B,
    // setting B again adds nothing, while setting A is recorded in place of B.
    if (changed != entry(table)) turn_->catalogue_changes[key_of(table)] = std::move(changed);
}

}  // namespace zelmina
