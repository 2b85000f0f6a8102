/*
 * Single tables are read and written here by path, without a year folder's transaction. The
 * readers open the table for reading and hand DbfFile a function that opens the memo file on
 * demand; two of them need only the header. write_dbf builds table and memos as staged content
 * first and then swaps the finished files in, memos before table.
 */
#include "storage/dbf.h"

#include <QFileInfo>

#include "storage/new_file.h"
#include "storage/paths.h"
#include "storage/row_reader.h"

namespace zelmina {
namespace {

StagedFile open_stored(const QString& path) {
    return {path, real_files().open(path, FileSystem::Access::read)};
}

// The memo file takes its table's base name and the case of its extension: "PRIM2.DBF" gives
// "PRIM2.FPT" and "zebase.dbc" gives "zebase.dct". A mixed-case extension such as "Dbf" gives the
// lower-case one.
QString memo_path(const QString& table_path) {
    const QFileInfo table(table_path);
    const QString suffix = table.suffix().toLower() == u"dbc" ? ".dct" : ".fpt";
    return resolve_path(table.path(),
                        table.completeBaseName() + (table.suffix().isUpper() ? suffix.toUpper() : suffix));
}

void fill(NewFile& target, const StagedFile& content) {
    // Each run of staged bytes goes to the offset it was staged for.
    for (const auto& [offset, bytes] : content.patch()->runs) target.file().write(offset, bytes);
}

}  // namespace

Table read_dbf(const QString& path, const Selection& selection, CodePage when_unmarked) {
    StagedFile file = open_stored(resolve_path(path));
    // Declared outside the function that fills it, because DbfFile gets a reference to it and
    // needs it for as long as it reads.
    std::optional<StagedFile> memos;
    const auto open_memos = [&]() -> StagedFile& { return memos.emplace(open_stored(memo_path(file.path()))); };
    return read_rows(DbfFile(file, open_memos, when_unmarked), selection).rows;
}

std::vector<DistinctColumn> read_dbf_distinct(const QString& path, const Columns& columns,
                                              const ValueTest& first_passes, CodePage when_unmarked) {
    StagedFile file = open_stored(resolve_path(path));
    std::optional<StagedFile> memos;
    const auto open_memos = [&]() -> StagedFile& { return memos.emplace(open_stored(memo_path(file.path()))); };
    return read_distinct(DbfFile(file, open_memos, when_unmarked), columns, first_passes);
}

Fields read_dbf_fields(const QString& path) {
    return DbfHeader::read(open_stored(resolve_path(path))).plain_fields();
}

// Looks for the first record not marked deleted in blocks of 64, so a long table is seldom read
// far: 150 records make blocks of 64, 64 and 22. When all are deleted or there are none, the
// result has no rows.
Table read_dbf_first(const QString& path, const Columns& columns) {
    StagedFile file = open_stored(resolve_path(path));
    std::optional<StagedFile> memos;
    const auto open_memos = [&]() -> StagedFile& { return memos.emplace(open_stored(memo_path(file.path()))); };
    const DbfFile table(file, open_memos);
    constexpr Record at_once = 64;
    for (Record first = 0; first < table.header().count; first += at_once) {
        std::optional<Record> live;
        table.visit(consecutive(first, std::min(at_once, table.header().count - first)),
                    [&](Record record, const char* bytes) {
                        // The visit goes through the whole block, so `live` is set only once to
                        // keep the first match.
                        if (!live && *bytes != DbfHeader::deleted_mark) live = record;
                    });
        if (live) return read_records(table, {*live}, columns);
    }
    return read_records(table, {}, columns);
}

std::size_t read_dbf_count(const QString& path) {
    // This is the header's count, which includes records marked deleted.
    return DbfHeader::read(open_stored(resolve_path(path))).count;
}

void write_dbf(const QString& path, const Table& rows, CodePage page) {
    StagedFile file(resolve_path(path)), memos(memo_path(file.path()));
    DbfFile::create(
        file, [&]() -> StagedFile& { return memos; }, rows, page, Membership::free_table);

    NewFile new_table(file.path());
    fill(new_table, file);
    // Without a memo file one swap is enough, and nothing has to be undone if it fails.
    if (!memos.exists()) return new_table.replace_target();

    // Two files cannot be renamed at once: both are complete before either moves, and the memos can go back.
    new_table.file().sync();
    // Kept in memory until the table is swapped; empty when there was no memo file before.
    const auto old_memos = file_exists(memos.path()) ? std::optional(read_file(memos.path())) : std::nullopt;
    NewFile new_memos(memos.path());
    fill(new_memos, memos);
    new_memos.replace_target();
    try {
        new_table.replace_target();
    } catch (const Error&) {
        // The old table is still in place, so its own memos must return to it; if it had none, the
        // new memo file is removed. The caller still gets the error.
        old_memos ? write_file(memos.path(), *old_memos) : real_files().remove(memos.path());
        throw;
    }
}

}  // namespace zelmina
