#pragma once

#include <QStringList>
#include <chrono>

#include "storage/catalogue.h"
#include "storage/selection.h"

namespace zelmina {

class FileSystem;
class FolderState;
class Transaction;

// The tables of one year, shared by several stations. Tables are named without ".dbf", in any case.
//
// Every change is a transaction: all of it or none, across tables, whichever station dies when; a reader never
// sees half of one. Rows come in physical order. A missing or damaged table, a full disk and a lock that does
// not come throw an Error that names the file; none of them reads as "no rows".
//
//     folder.transact([&](Transaction& change) {
//         change.replace(u"kdoh_127", {.organisations = {{org_id}}, .month = month}, rows);
//         change.append(u"protocol", entry);
//     });
class YearFolder {
public:
    struct Options {
        bool read_only = false;  // last year's folder
        std::chrono::milliseconds lock_wait = std::chrono::seconds(20);
        FileSystem* files = nullptr;  // the real one unless a test gives its own
        bool durable = true;          // false does not wait for the disk: for folders that are thrown away
    };

    // Joins the stations that use the folder, and undoes what a dead one left half done.
    // Throws when another station has the folder to itself.
    explicit YearFolder(const QString& path);
    YearFolder(const QString& path, const Options& options);
    ~YearFolder();

    const QString& path() const;

    bool has(QStringView table) const;
    // The .dbf tables of the folder, in lower case and in order.
    QStringList tables() const;

    // The table's columns, without rows.
    Table structure(QStringView table) const;
    // Inside transact(), sees what the transaction has changed so far.
    Table read(QStringView table, const Selection& selection = {}) const;

    // The tables that the container lists; none when the folder has no container.
    Catalogue catalogue() const;

    // Runs `work` while no other station commits, so that all it reads, or copies as files, is of one moment.
    // It cannot start a transaction, and runs again if a read-only folder gets its first writer meanwhile.
    void at_one_moment(const std::function<void()>& work) const;

    // Runs `work` while no other station writes, and makes its changes lasting; when it throws, none is made.
    // A call from inside `work` joins the running transaction; when it throws, only its own changes are undone.
    // The user is never asked anything from here.
    void transact(const std::function<void(Transaction&)>& work);

    // Marks the folder as in use by this station (a name that others know it by) for as long as this object lives.
    // Throws when the folder cannot be written. False when another process holds the name already: a second copy
    // of the program of the same station and client, which the others cannot tell from the first.
    bool announce_station(const QString& station);
    // Whether the name announced here was held by another process, so that this object holds none.
    bool is_station_held_elsewhere() const;
    // Whether that station has announced itself and its process is still alive. Another station that uses the folder
    // without announcing itself does not count.
    bool is_station_at_work(const QString& station) const;

    // Keeps other stations out for as long as the result lives. Empty when one of them has the folder open.
    struct ExclusiveUse;
    std::shared_ptr<ExclusiveUse> try_exclusive_use();

private:
    std::unique_ptr<FolderState> state_;
};

// Rows are written by column name. Columns that the rows lack are left empty, and auto-increment columns are
// numbered by the table when the row does not give them (or gives 0). A call that throws has changed no row.
class Transaction {
public:
    Table read(QStringView table, const Selection& selection = {}) const;

    // Deletes the selected records and writes `rows` in place, reusing deleted records before the table grows.
    // The rows keep their order among themselves. A reused record keeps its cells of `kept` (those that the table
    // has, and the rows do not give); a record added after the last has them empty, or numbered when they count on
    // their own.
    void replace(QStringView table, const Selection& selection, const Table& rows, const Columns& kept = {});

    // After the last record. Returns the rows as stored, with their auto-increment numbers.
    Table append(QStringView table, const Table& rows);

    // Both return the number of selected records. With Selection::with_deleted and with_record_numbers,
    // `change` may also set or clear `record_deleted`. It sees the selection's columns, and must not move records.
    std::size_t update(QStringView table, const Selection& selection, const RowChange& change);
    std::size_t erase(QStringView table, const Selection& selection);

    // Makes the table anew, or for the first time, with the fields and rows of `content`; auto-increment
    // columns go on from their largest number.
    // The container lists it if it did before, or if a column's name is longer than ten letters.
    void create(QStringView table, const Table& content);
    // The same, and the container lists it with these tags.
    void create(QStringView table, const Table& content, const IndexTags& tags);
    // Drops the deleted records for good.
    void pack(QStringView table);
    void drop(QStringView table);

    // Whole files of the folder, for restoring a backup or installing a new container. Nothing is checked, and the
    // files that they replace may be damaged. Working files are passed over.
    void put_file(const QString& name, const QByteArray& content);
    // The same with the content of the file at `source`, outside the folder. It is read when the change is saved,
    // and then costs about what copying the file does: the file that it replaces is not copied into the journal.
    // The copy keeps the time of modification of its source.
    void copy_file(const QString& name, const QString& source);
    void remove_file(const QString& name);

private:
    friend class YearFolder;
    explicit Transaction(FolderState& state) : state_(state) {}

    FolderState& state_;
};

// Whether this is the name of the lock file or the journal. They belong to the stations at work, not to the data.
bool is_working_file(QStringView name);

struct NewTable {
    QString name;
    Table content;
    IndexTags tags = {};
};

// Makes the folder, its container and these tables. The same tables give the same bytes on any day.
void create_year_folder(const QString& path, const std::vector<NewTable>& tables,
                        const YearFolder::Options& options = {});

}  // namespace zelmina
