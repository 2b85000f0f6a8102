#pragma once

// Carries the rows of a table of fixed shape to and from a plain struct.

#include <variant>

#include "table/table.h"

namespace zelmina {

template <class Record>
struct Member {
    const char16_t* column;
    std::variant<QString Record::*, int Record::*, bool Record::*, QDate Record::*> pointer;

    Value of(const Record& record) const {
        return std::visit([&](auto member) { return Value(record.*member); }, pointer);
    }
};

template <class Record>
using Members = std::vector<Member<Record>>;

// A member whose column is absent, null or of another type (as in a folder of an older version) keeps its default.
template <class Record>
Record read_record(ConstRow row, const Members<Record>& members) {
    Record record;
    for (const auto& member : members) {
        const ColumnName column(member.column);
        if (!row.has(column) || row.value(column).kind() != member.of(record).kind()) continue;
        std::visit([&]<class T>(T Record::*pointer) { record.*pointer = row.value(column).as<T>(); }, member.pointer);
    }
    return record;
}

template <class Record>
std::vector<Record> read_records(const Table& rows, const Members<Record>& members) {
    std::vector<Record> records;
    for (ConstRow row : rows) records.push_back(read_record(row, members));
    return records;
}

// Members whose columns the row lacks are passed over.
template <class Record>
void write_record(Row row, const Record& record, const Members<Record>& members) {
    for (const auto& member : members) {
        if (const ColumnName column(member.column); row.has(column)) row.set(column, member.of(record));
    }
}

}  // namespace zelmina
