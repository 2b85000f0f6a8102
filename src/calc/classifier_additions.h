#pragma once

// Rows that a calculation adds to a classifier, made lasting by the save of its report.
//
// Whether a row is new is decided inside the save's transaction, while no other station writes, on the classifier as
// it is then: two stations that calculate at once and save one after the other add a code once. The calculation
// itself changes nothing.
//
//     ClassifierAdditions additions(u"dop_cl", {col::ved, col::rasd, col::cst, col::vid});
//     additions.add(received);
//     additions.mark({col::ved}, codes, [](Row row) { row[show_flag] = true; });
//     calculation.on_save = additions.on_save();

#include <functional>
#include <set>

#include "table/table.h"

namespace zelmina {

class Transaction;

class ClassifierAdditions {
public:
    // `key` tells the classifier's rows apart: a row is added where none has its key.
    ClassifierAdditions(QString table, KeyOf key);

    // Rows to add, with any of the classifier's columns; the others stay empty. Of rows of one key the first counts.
    void add(const Table& rows);
    // `change` is made to the classifier's rows, old and added, whose `key` is one of `keys`.
    void mark(KeyOf key, std::set<Key> keys, RowChange change);

    bool empty() const { return given_.empty() && marks_.empty(); }

    // Adds the rows that are still missing and makes the marks, in the save's transaction.
    void write(Transaction& change) const;
    std::function<void(Transaction&)> on_save() const;

private:
    struct Mark {
        KeyOf key;
        std::set<Key> keys;
        RowChange change;
    };

    QString table_;
    KeyOf key_;
    std::vector<Table> given_;
    std::vector<Mark> marks_;
};

}  // namespace zelmina
