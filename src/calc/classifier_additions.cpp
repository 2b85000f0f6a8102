/*
 * Gathers rows and marks while a calculation runs and writes them to one classifier table when the
 * save calls the function from on_save. That function holds a copy of the object, so what is added
 * afterwards does not reach it.
 */
#include "calc/classifier_additions.h"

#include "storage/year_folder.h"

namespace zelmina {

ClassifierAdditions::ClassifierAdditions(QString table, KeyOf key) : table_(std::move(table)), key_(std::move(key)) {}

void ClassifierAdditions::add(const Table& rows) {
    if (!rows.empty()) given_.push_back(rows);
}

void ClassifierAdditions::mark(KeyOf key, std::set<Key> keys, RowChange change) {
    marks_.push_back({std::move(key), std::move(keys), std::move(change)});
}

void ClassifierAdditions::write(Transaction& change) const {
    if (empty()) return;
    const Table present = change.read(table_);
    std::set<Key> known;
    for (const ConstRow row : present) known.insert(key_(row));

    Table added = present.structure();
    for (const Table& rows : given_) {
        for (const ConstRow row : rows) {
            // The insert fails for a key of the table or of an earlier given row, which skips
            // duplicates.
            if (known.insert(key_(row)).second) added.append(row);
        }
    }
    if (!added.empty()) change.append(table_, added);
    // Made after the append, so that the marks reach the new rows too.
    for (const Mark& mark : marks_) {
        change.update(table_, {}, [&](Row row) {
            if (mark.keys.contains(mark.key(row))) mark.change(row);
        });
    }
}

std::function<void(Transaction&)> ClassifierAdditions::on_save() const {
    return [additions = *this](Transaction& change) { additions.write(change); };
}

}  // namespace zelmina
