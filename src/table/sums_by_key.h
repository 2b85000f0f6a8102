#pragma once

#include <limits>
#include <span>
#include <unordered_map>

#include "table/table.h"

namespace zelmina {

// Sums of amounts by a key of a few cells, for work that adds hundreds of thousands of amounts under far fewer keys
// and needs no row for each of them. Each column of the key keeps each of its different values once, as a number,
// so that an addition costs a look-up of each cell of its key and the additions of its amounts:
//
//     SumsByKey tally({text_field(col::chet, 9), text_field(kodbk, 20)}, {amount_field(accepted)});
//     for (...) tally.add({account, code}, {amount});
//     const Table sums = tally.sums();
//
// sums() is what sum_by() of a table of all the additions gives in the key's columns and the amounts.
class SumsByKey {
public:
    SumsByKey(Fields key, Fields amounts);

    // The cells as their fields store them: a text is cut to its width and loses its trailing blanks, an amount is
    // rounded to its decimals; a cell that does not fit throws, as it would in a table.
    void add(std::span<const Value> key, std::span<const Decimal> amounts);
    void add(std::initializer_list<Value> key, std::initializer_list<Decimal> amounts) {
        add(std::span(key.begin(), key.size()), std::span(amounts.begin(), amounts.size()));
    }

    // The same for a caller that adds many times under keys of few different cells, which it numbers once each: the
    // number of a cell in a column of the key, and an addition under the numbers of its key's cells.
    std::uint32_t number(std::size_t column, const Value& cell) { return number_of(column, cell); }
    void add_numbered(std::span<const std::uint32_t> key, std::span<const Decimal> amounts);

    std::size_t additions() const { return additions_; }
    bool empty() const { return additions_ == 0; }

    // A row for each key, in key order: the key's columns, then the sums.
    Table sums() const;

    // The same sums for a caller that reads them as amounts: a row for each key with the key's columns alone, in the
    // same order, and the sums of each row one after the other, as their fields store them, without a value made of
    // each. Sum `column` of row `row` is sums[row * amounts + column], amounts being the number of amount fields.
    struct Amounts {
        Table keys;
        std::vector<Decimal> sums;
    };
    Amounts amounts() const;

private:
    struct ValueHash {
        std::size_t operator()(const Value& value) const { return value.hash(); }
    };
    struct Identical {
        bool operator()(const Value& left, const Value& right) const { return left.is_identical(right); }
    };
    // The different values of one column of the key, numbered as they first come.
    struct Distinct {
        std::unordered_map<Value, std::uint32_t, ValueHash, Identical> numbers;
        std::vector<Value> values;
    };

    std::uint32_t number_of(std::size_t column, const Value& value);
    // The key's columns in key order, each kept by its values; `take` is handed the totals of each group in that
    // order, before they are stored.
    template <class Take>
    std::vector<ColumnCells> in_key_order(Take take) const;
    std::size_t group_of(std::span<const std::uint32_t> key);

    Fields key_fields_, amount_fields_;
    std::vector<Distinct> distinct_;   // for each column of the key
    std::vector<std::uint32_t> keys_;  // each group's numbers, one group after the other
    std::vector<Decimal> totals_;      // each group's sums, likewise
    struct Slot {
        std::uint32_t group = std::numeric_limits<std::uint32_t>::max();  // none
        std::uint32_t tag = 0;                                            // the upper half of the key's hash
    };
    std::vector<Slot> slots_;                            // an open hash table of group numbers
    std::vector<std::uint32_t> numbered_;                // the key of the addition in hand
    std::size_t groups_ = 0, additions_ = 0, last_ = 0;  // the group of the last addition
};

}  // namespace zelmina
