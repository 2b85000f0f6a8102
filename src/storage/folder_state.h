#pragma once

#include <mutex>

#include "storage/container.h"
#include "storage/journal.h"
#include "storage/lock_file.h"
#include "storage/record_index.h"
#include "storage/year_folder.h"

namespace zelmina {

// One station's hold on a year folder: its turns to read and to write, the changes of its running transaction,
// and what it remembers of the tables between turns.
class FolderState {
public:
    FolderState(const QString& path, const YearFolder::Options& options);

    const QString& path() const { return path_; }

    void read(const std::function<void()>& work);
    void transact(const std::function<void()>& work);
    LockFile::Held try_lock_out_others();
    bool announce(const QString& station);
    bool is_held_elsewhere();
    bool is_at_work(const QString& station);

    // The rest is for `work`.

    StagedFolder& files() { return turn_->files; }
    // The file with the given suffix; throws for a name that is a path.
    StagedFile& file_of(QStringView table, const char* suffix);
    DbfFile open(QStringView table);
    // A file that is about to be replaced or removed: what is known of its content is dropped.
    StagedFile& whole_file(const QString& name);
    // The file of the folder becomes a copy of the one at `source`.
    void copy_in(const QString& name, const QString& source);

    // Scans the table unless the index that the station has is still true.
    RecordIndex& index(const DbfFile& table);
    // Never scans.
    RecordIndex* known_index(const DbfFile& table);
    // When the selection gains from one.
    const RecordIndex* index_for(const DbfFile& table, const Selection& selection);
    void forget_index(const StagedFile& file) {
        indexes_.erase(file.path());
        whole_tables_.erase(file.path());
    }
    // The table's live records, whole: read once and handed out again while the stored file is unchanged.
    Table whole_table(const DbfFile& table);

    Catalogue catalogue();
    std::optional<CatalogueEntry> entry(QStringView table);
    void set_entry(QStringView table, std::optional<CatalogueEntry> entry);

private:
    struct Turn {
        StagedFolder files;
        bool writing = false;
        CatalogueChanges catalogue_changes = {};
    };

    // Tells one stored state of a file from another: stations announce their changes, other programs leave a stamp.
    struct Version {
        quint64 announced = 0;
        FileStamp stamp;

        bool operator==(const Version&) const = default;
    };

    template <class T>
    struct Remembered {
        Version version;
        std::unique_ptr<T> value;
    };

    void join_to_read();
    void join_to_write();
    void use_locks(std::shared_ptr<LockFile> locks);
    bool may_write() const { return locks_ && locks_->role() == LockFile::Role::writer; }
    void forget_all();
    void read_in_turn(const std::function<void()>& work);
    void recover();
    void undoable(const std::function<void()>& work);
    void commit();
    Version version_of(const QString& path, const FileStamp& stamp) const;
    const Catalogue& stored_catalogue();

    QString path_;
    YearFolder::Options options_;
    FileSystem& file_system_;
    Journal journal_;
    std::recursive_mutex one_thread_;
    std::shared_ptr<LockFile> locks_;  // none in a read-only folder where no station has written
    QString station_;                  // announced, and held in each lock file that the folder gets
    LockFile::Held station_held_;
    std::optional<Turn> turn_;
    std::map<QString, Remembered<RecordIndex>> indexes_;  // by path
    std::map<QString, Remembered<Table>> whole_tables_;   // by path
    Remembered<Catalogue> catalogue_;
};

}  // namespace zelmina
