/*
 * Adds up amounts by key in memory. add() turns each key value into a number within its column,
 * finds or makes the group for that row of numbers, and adds the amounts to the group's totals.
 * Group g owns the g-th run of keys_ and of totals_, and slots_ is an open-addressed hash table
 * that leads from a key to g. sums() turns the numbers back into values and hands the rows to
 * Table::sum_by.
 */
#include "table/tally.h"

#include <cassert>
#include <limits>

namespace zelmina {
namespace {

constexpr std::uint32_t no_group = std::numeric_limits<std::uint32_t>::max();

std::size_t hash_of(std::span<const std::uint32_t> numbers) {
    std::uint64_t hash = 0x9e3779b97f4a7c15;
    for (const std::uint32_t number : numbers) hash = (hash ^ number) * 0xff51afd7ed558ccd;
    // Folds the high half into the low one, since group_of() keeps only the low bits through its
    // masks.
    return hash ^ hash >> 32;
}

}  // namespace

Tally::Tally(Fields key, Fields amounts)
    : key_fields_(std::move(key)),
      amount_fields_(std::move(amounts)),
      distinct_(key_fields_.size()),
      slots_(64, no_group),
      numbered_(key_fields_.size()) {}

std::uint32_t Tally::number_of(std::size_t column, const Value& value) {
    Distinct& distinct = distinct_[column];
    // The next number is the size of values before the push, so values[number] gives the value
    // back: the third different value gets 2.
    const auto [found, added] = distinct.numbers.try_emplace(value, std::uint32_t(distinct.values.size()));
    if (added) distinct.values.push_back(value);
    return found->second;
}

std::size_t Tally::group_of(std::span<const std::uint32_t> key) {
    const std::size_t width = key.size(), groups = groups_;
    // At least half of the slots stay free, so each probe meets a free one and ends: with 64
    // slots, the call that finds 32 groups doubles them to 128. The size stays a power of two,
    // which the masks need.
    if ((groups + 1) * 2 > slots_.size()) {
        std::vector<std::uint32_t> grown(slots_.size() * 2, no_group);
        for (std::uint32_t group = 0; group < groups; ++group) {
            std::size_t at = hash_of(std::span(keys_).subspan(group * width, width)) & (grown.size() - 1);
            while (grown[at] != no_group) at = (at + 1) & (grown.size() - 1);
            grown[at] = group;
        }
        slots_ = std::move(grown);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash_of(key) & mask;
    while (slots_[at] != no_group) {
        if (std::ranges::equal(std::span(keys_).subspan(slots_[at] * width, width), key)) return slots_[at];
        at = (at + 1) & mask;
    }
    slots_[at] = std::uint32_t(groups);
    keys_.insert(keys_.end(), key.begin(), key.end());
    totals_.resize(totals_.size() + amount_fields_.size());
    return groups_++;
}

void Tally::add(std::span<const Value> key, std::span<const Decimal> amounts) {
    assert(key.size() == key_fields_.size() && amounts.size() == amount_fields_.size());
    for (std::size_t column = 0; column < key.size(); ++column) numbered_[column] = number_of(column, key[column]);
    const std::size_t group = group_of(numbered_);
    // Taken after group_of(), which may move totals_ when it adds a group.
    Decimal* totals = totals_.data() + group * amount_fields_.size();
    for (std::size_t column = 0; column < amounts.size(); ++column) {
        // A zero is skipped, yet the row has already made its group, so a key with only zeros
        // still reaches sum_by.
        if (!amounts[column].is_zero()) {
            totals[column] += amount_fields_[column].stored(amounts[column]).as<Decimal>();
        }
    }
    ++additions_;
}

Table Tally::sums() const {
    const std::size_t width = key_fields_.size(), groups = groups_;
    std::vector<std::vector<Value>> columns(width + amount_fields_.size());
    for (std::size_t column = 0; column < width; ++column) {
        // Each different value is stored once, and the groups share it.
        std::vector<Value> stored;
        stored.reserve(distinct_[column].values.size());
        for (const Value& value : distinct_[column].values) stored.push_back(key_fields_[column].stored(value));
        columns[column].reserve(groups);
        for (std::size_t group = 0; group < groups; ++group) {
            // With three key fields, column 1 of group 2 is at 2 * 3 + 1 = 7.
            columns[column].push_back(stored[keys_[group * width + column]]);
        }
    }
    for (std::size_t column = 0; column < amount_fields_.size(); ++column) {
        std::vector<Value>& cells = columns[width + column];
        cells.reserve(groups);
        for (std::size_t group = 0; group < groups; ++group) {
            cells.push_back(amount_fields_[column].stored(totals_[group * amount_fields_.size() + column]));
        }
    }
    Columns key, summed;
    Fields fields = key_fields_;
    for (const Field& field : key_fields_) key.push_back(field.name);
    for (const Field& field : amount_fields_) {
        summed.push_back(field.name);
        fields.push_back(field);
    }
    // Values that differ only until they are stored come together here, and the groups come in key order.
    return Table::from_columns(std::move(fields), std::move(columns)).sum_by(key, summed);
}

}  // namespace zelmina
