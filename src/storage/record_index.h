#pragma once

#include <set>

#include "storage/dbf_file.h"

namespace zelmina {

// Whose record it is. A part is missing where the cell is null or the table lacks the column.
struct Owner {
    std::optional<Decimal> organisation;
    std::optional<Decimal> month;
    std::optional<QString> inn;  // without its trailing blanks

    friend bool operator==(const Owner&, const Owner&) = default;
    friend bool operator<(const Owner& left, const Owner& right) {
        return std::tie(left.organisation, left.month, left.inn) < std::tie(right.organisation, right.month, right.inn);
    }
};

// Reads the owners of a table's records.
class OwnerColumns {
public:
    explicit OwnerColumns(const DbfFile& table);
    Owner of(Record record, const char* bytes) const;

private:
    const DbfFile& table_;
    const DbfField* organisation_;
    const DbfField* month_;
    const DbfField* inn_;
};

inline bool names_owners(const Selection& selection) {
    return selection.organisations || selection.month || selection.inns;
}
// Which owners a selection names. The organisations are looked up, not scanned, so that a selection of a thousand
// costs a record little more than one of ten.
class SelectedOwners {
public:
    explicit SelectedOwners(const Selection& selection);
    bool contains(const Owner& owner) const;

private:
    std::optional<Decimal> month_;
    bool other_months_ = false;
    std::optional<std::vector<Decimal>> organisations_;  // ascending
    std::optional<std::vector<QString>> inns_;           // ascending, without trailing blanks
};

// Where the records of each organisation's month lie (and of each INN, in a table that has one), and which records
// are deleted. Made by one scan of the table.
class RecordIndex {
public:
    explicit RecordIndex(const DbfFile& table);
    RecordIndex(const RecordIndex&) = delete;

    // The live records of the selection's organisations and month, in physical order.
    Records find(const Selection& selection) const;
    // Up to `count` deleted records, the first ones.
    Records reusable(std::size_t count) const;

    // Follows the table: what these records hold now.
    void note_written(const DbfFile& table, const Records& records, QByteArrayView bytes);
    void note_deleted(const Records& records);

private:
    void place(Record record, std::set<Record>& group);

    std::map<Owner, std::set<Record>> live_;
    std::set<Record> deleted_;
    std::vector<std::set<Record>*> group_of_;  // by record
};

}  // namespace zelmina
