/*
 * Holds replacements of table rows until they are saved, and shows readers the tables as if they
 * had been written. replace() only adds to a list; over() and report() replay that list in order
 * on rows that the caller has loaded, and write() replays it on a transaction, followed by the
 * works and then the files. The order of the list matters, because a later change may erase rows
 * that an earlier one added.
 */
#include "calc/postings/staged_rows.h"

#include "calc/columns.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

bool selects(const Selection& selection, ConstRow row) {
    return (!selection.organisations || std::ranges::count(*selection.organisations, row[col::org_id]) > 0) &&
           (!selection.month || row[col::month_n] == *selection.month) && (!selection.where || selection.where(row));
}

// The `where` of a selection needs a row to look at, so it is left to the caller.
bool takes(const Selection& selection, int org_id, int month) {
    return (!selection.organisations || std::ranges::count(*selection.organisations, org_id) > 0) &&
           (!selection.month || *selection.month == month);
}

}  // namespace

Table StagedRows::over(QStringView table, Table saved, const Selection& selection) const {
    for (const Change& change : changes_) {
        if (change.table != table) continue;
        // The change's own selection decides what is erased, the reader's which of the new rows
        // are added. A change without rows therefore only deletes.
        saved.erase_if([&](ConstRow row) { return selects(change.selection, row); });
        saved.append(change.rows.filter([&](ConstRow row) { return selects(selection, row); }));
    }
    return saved;
}

void StagedRows::replace(QStringView table, const Selection& selection, const Table& rows) {
    changes_.push_back({table.toString(), selection, rows});
}

void StagedRows::replace_on_save(QStringView table, int org_id, ReplacedReport other) {
    replaced_[{table.toString(), org_id}].push_back(std::move(other));
}

std::optional<Calculation> StagedRows::report(QStringView table, int org_id, int month, const RowTest& belongs,
                                              Table loaded) const {
    const Selection own{.organisations = {{org_id}}, .month = month, .where = belongs};
    bool staged = false;
    for (const Change& change : changes_) {
        if (change.table != table || !takes(change.selection, org_id, month)) continue;
        staged = true;
        // takes() has already matched the organisation and month of the one report in `loaded`, so
        // only `where` is left to test.
        loaded.erase_if([&](ConstRow row) { return !change.selection.where || change.selection.where(row); });
        loaded.append(change.rows.filter([&](ConstRow row) { return selects(own, row); }));
    }
    // A staged change without rows still counts and can give an empty calculation; nullopt means
    // that no staged change concerns this report.
    if (!staged) return std::nullopt;
    Calculation calculation = Calculation::of(std::move(loaded));
    if (const auto other = replaced_.find({table.toString(), org_id}); other != replaced_.end()) {
        calculation.replaced = other->second;
    }
    return calculation;
}

void StagedRows::write_works(Transaction& change) const {
    // Each work also gets these staged rows, so that it can read them while it writes.
    for (const Work& work : works_) work(change, *this);
}

void StagedRows::write_files(Transaction& change) const {
    for (const auto& [name, source] : files_) change.copy_file(name, source);
}

void StagedRows::write(Transaction& change) const {
    for (const Change& staged : changes_) change.replace(staged.table, staged.selection, staged.rows);
    write_works(change);
    write_files(change);
}

}  // namespace zelmina
