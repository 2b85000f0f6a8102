#include "table/sums_by_key.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <numeric>
#include <ranges>

namespace zelmina {
namespace {

constexpr std::uint32_t no_group = std::numeric_limits<std::uint32_t>::max();

std::size_t hash_of(std::span<const std::uint32_t> numbers) {
    std::uint64_t hash = 0x9e3779b97f4a7c15;
    for (const std::uint32_t number : numbers) hash = (hash ^ number) * 0xff51afd7ed558ccd;
    return hash ^ hash >> 32;
}

// Groups and their numbers, each number below `span`, put in the order of the numbers, those alike in the order of the
// groups. Many are sorted by their digits, the last digit first, each pass keeping the order of the one before.
void sort_by_number(std::vector<std::pair<std::uint64_t, std::uint32_t>>& numbered, std::uint64_t span) {
    constexpr int digit = 11;
    constexpr std::uint64_t mask = (1U << digit) - 1;
    if (numbered.size() < 4096) {
        std::ranges::sort(numbered);
        return;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> next(numbered.size());
    for (int shift = 0; shift < int(std::bit_width(span - 1)); shift += digit) {
        std::vector<std::uint32_t> starts(mask + 2);
        for (const auto& [number, group] : numbered) ++starts[(number >> shift & mask) + 1];
        for (std::size_t at = 1; at < starts.size(); ++at) starts[at] += starts[at - 1];
        for (const auto& one : numbered) next[starts[one.first >> shift & mask]++] = one;
        numbered.swap(next);
    }
}

}  // namespace

SumsByKey::SumsByKey(Fields key, Fields amounts)
    : key_fields_(std::move(key)),
      amount_fields_(std::move(amounts)),
      distinct_(key_fields_.size()),
      slots_(64),
      numbered_(key_fields_.size()) {}

std::uint32_t SumsByKey::number_of(std::size_t column, const Value& value) {
    Distinct& distinct = distinct_[column];
    const auto [found, added] = distinct.numbers.try_emplace(value, std::uint32_t(distinct.values.size()));
    if (added) distinct.values.push_back(value);
    return found->second;
}

// Additions mostly come in runs of one key, a counterparty's postings one after another, so the group of the last
// one is tried first. A slot keeps part of its group's hash beside its number, so that a probe reads a key only where
// the hashes agree.
std::size_t SumsByKey::group_of(std::span<const std::uint32_t> key) {
    const std::size_t width = key.size(), groups = groups_;
    const auto is_key_of = [&](std::size_t group) {
        const std::uint32_t* cells = keys_.data() + group * width;
        for (std::size_t column = 0; column < width; ++column) {
            if (cells[column] != key[column]) return false;
        }
        return true;
    };
    if (groups > 0 && is_key_of(last_)) return last_;
    if ((groups + 1) * 2 > slots_.size()) {
        std::vector<Slot> grown(slots_.size() * 2);
        for (std::uint32_t group = 0; group < groups; ++group) {
            const std::size_t hash = hash_of(std::span(keys_).subspan(group * width, width));
            std::size_t at = hash & (grown.size() - 1);
            while (grown[at].group != no_group) at = (at + 1) & (grown.size() - 1);
            grown[at] = {group, std::uint32_t(hash >> 32)};
        }
        slots_ = std::move(grown);
    }
    const std::size_t mask = slots_.size() - 1, hash = hash_of(key);
    const auto tag = std::uint32_t(hash >> 32);
    std::size_t at = hash & mask;
    for (; slots_[at].group != no_group; at = (at + 1) & mask) {
        if (slots_[at].tag == tag && is_key_of(slots_[at].group)) return last_ = slots_[at].group;
    }
    slots_[at] = {std::uint32_t(groups), tag};
    keys_.insert(keys_.end(), key.begin(), key.end());
    totals_.resize(totals_.size() + amount_fields_.size());
    last_ = groups;
    return groups_++;
}

void SumsByKey::add(std::span<const Value> key, std::span<const Decimal> amounts) {
    assert(key.size() == key_fields_.size());
    for (std::size_t column = 0; column < key.size(); ++column) numbered_[column] = number_of(column, key[column]);
    add_numbered(numbered_, amounts);
}

void SumsByKey::add_numbered(std::span<const std::uint32_t> key, std::span<const Decimal> amounts) {
    assert(key.size() == key_fields_.size() && amounts.size() == amount_fields_.size());
    const std::size_t group = group_of(key);
    Decimal* totals = totals_.data() + group * amount_fields_.size();
    for (std::size_t column = 0; column < amounts.size(); ++column) {
        if (!amounts[column].is_zero()) {
            totals[column] += amount_fields_[column].stored_amount(amounts[column]);
        }
    }
    ++additions_;
}

// The key of a group is put in order, and told from the others, by what its cells are once stored: each column's
// stored values are found equal and put in order once, among the different ones, as Table::sum_by() does with the
// cells of the rows, and the groups are then ordered by those places.
template <class Take>
std::vector<ColumnCells> SumsByKey::in_key_order(Take take) const {
    const std::size_t width = key_fields_.size(), summed = amount_fields_.size();
    // For each column: the different stored values and the place in order of each, and for each different given
    // value the one that it is stored as.
    std::vector<std::vector<Value>> stored(width);
    std::vector<std::vector<std::uint32_t>> stored_as(width), place_of(width);
    for (std::size_t column = 0; column < width; ++column) {
        // The given values are all different. Mostly each is stored as it stands, and then so are the stored ones,
        // each in the place of its given one; only a column whose field changes some of them is numbered again.
        const std::vector<Value>& given = distinct_[column].values;
        std::vector<Value> kept;
        kept.reserve(given.size());
        bool as_given = true;
        for (const Value& value : given) {
            kept.push_back(key_fields_[column].stored(value));
            as_given = as_given && kept.back().is_identical(value);
        }
        if (as_given) {
            stored[column] = std::move(kept);
            stored_as[column].resize(given.size());
            std::iota(stored_as[column].begin(), stored_as[column].end(), 0);
        } else {
            std::unordered_map<Value, std::uint32_t, ValueHash, Identical> numbers;
            for (Value& value : kept) {
                const auto [found, added] = numbers.try_emplace(value, std::uint32_t(stored[column].size()));
                if (added) stored[column].push_back(std::move(value));
                stored_as[column].push_back(found->second);
            }
        }
        const std::vector<Value>& values = stored[column];
        std::vector<std::uint32_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::sort(order, [&](std::uint32_t left, std::uint32_t right) { return values[left] < values[right]; });
        std::vector<std::uint32_t>& place = place_of[column];
        place.resize(values.size());
        for (std::size_t at = 0, next = 0; at < order.size(); ++at) {
            if (at > 0 && values[order[at - 1]] < values[order[at]]) ++next;
            place[order[at]] = std::uint32_t(next);
        }
    }

    // Groups whose keys are stored alike are one. Where each column stores its different values as different ones,
    // as it mostly does, the groups are those of the additions, numbered alike, and in the same order.
    const bool stored_apart = std::ranges::all_of(std::views::iota(std::size_t(0), width), [&](std::size_t column) {
        return stored[column].size() == distinct_[column].values.size();
    });
    SumsByKey merged({}, amount_fields_);
    if (!stored_apart) {
        merged.key_fields_ = key_fields_;
        merged.numbered_.resize(width);
        for (std::size_t group = 0; group < groups_; ++group) {
            for (std::size_t column = 0; column < width; ++column) {
                merged.numbered_[column] = stored_as[column][keys_[group * width + column]];
            }
            const std::size_t into = merged.group_of(merged.numbered_);
            for (std::size_t column = 0; column < summed; ++column) {
                merged.totals_[into * summed + column] += totals_[group * summed + column];
            }
        }
    }
    const std::size_t groups = stored_apart ? groups_ : merged.groups_;
    const std::vector<std::uint32_t>& keys = stored_apart ? keys_ : merged.keys_;
    const std::vector<Decimal>& totals = stored_apart ? totals_ : merged.totals_;
    // The stored number of a group's cell in a column: its own where the column stores apart, else the merged one's.
    const auto cell_of = [&](std::size_t group, std::size_t column) {
        const std::uint32_t number = keys[group * width + column];
        return stored_apart ? stored_as[column][number] : number;
    };

    // In key order, and in the order that the groups first came where their keys order alike. While the places of a
    // key fit one whole number as its digits, the groups are ordered by that number.
    std::vector<std::uint32_t> order(groups);
    std::iota(order.begin(), order.end(), 0);
    bool fits = true;
    std::uint64_t span = 1;
    for (std::size_t column = 0; column < width && fits; ++column) {
        const std::uint64_t places = stored[column].size() + 1;
        fits = span <= std::numeric_limits<std::uint64_t>::max() / places;
        span *= places;
    }
    if (fits) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> by_number(groups);
        for (std::size_t group = 0; group < groups; ++group) {
            std::uint64_t number = 0;
            for (std::size_t column = 0; column < width; ++column) {
                number = number * (stored[column].size() + 1) + place_of[column][cell_of(group, column)];
            }
            by_number[group] = {number, std::uint32_t(group)};
        }
        sort_by_number(by_number, span);
        std::ranges::transform(by_number, order.begin(), [](const auto& numbered) { return numbered.second; });
    } else {
        std::vector<std::uint32_t> places(groups * width);
        for (std::size_t group = 0; group < groups; ++group) {
            for (std::size_t column = 0; column < width; ++column) {
                places[group * width + column] = place_of[column][cell_of(group, column)];
            }
        }
        std::ranges::stable_sort(order, [&](std::uint32_t left, std::uint32_t right) {
            const auto* a = places.data() + left * width;
            const auto* b = places.data() + right * width;
            return std::lexicographical_compare(a, a + width, b, b + width);
        });
    }

    // The key's columns are kept by their values, as a table read from a file is: each different value once, and the
    // place of each group's, so that no value is copied for each group.
    std::vector<std::vector<std::uint32_t>> places(width);
    for (std::vector<std::uint32_t>& column : places) column.reserve(order.size());
    // The groups are taken in key order, far from the order in which they came: where they are many, the key and the
    // sums of a group a few places on are asked of the memory while this one is written.
    constexpr std::size_t ahead = 16;
    for (std::size_t at = 0; at < order.size(); ++at) {
        if (at + ahead < order.size()) {
            __builtin_prefetch(keys.data() + std::size_t(order[at + ahead]) * width);
            __builtin_prefetch(totals.data() + std::size_t(order[at + ahead]) * summed);
        }
        const std::uint32_t group = order[at];
        for (std::size_t column = 0; column < width; ++column) places[column].push_back(cell_of(group, column));
        take(totals.data() + group * summed);
    }
    std::vector<ColumnCells> columns;
    columns.reserve(width + summed);
    for (std::size_t column = 0; column < width; ++column) {
        columns.emplace_back(std::move(stored[column]), std::move(places[column]));
    }
    return columns;
}

Table SumsByKey::sums() const {
    const std::size_t summed = amount_fields_.size();
    std::vector<std::vector<Value>> sums(summed);
    for (std::vector<Value>& cells : sums) cells.reserve(groups_);
    // Many sums are zero, where a debt or an obligation moves in one column of several: each column's zero is
    // stored once, as any other sum would be.
    std::vector<Value> zeros;
    for (const Field& field : amount_fields_) zeros.push_back(field.stored(Decimal()));
    std::vector<ColumnCells> columns = in_key_order([&](const Decimal* totals) {
        for (std::size_t column = 0; column < summed; ++column) {
            const Decimal& total = totals[column];
            sums[column].push_back(total.is_zero() ? zeros[column]
                                                   : Value(amount_fields_[column].stored_amount(total)));
        }
    });
    for (std::vector<Value>& cells : sums) columns.emplace_back(std::move(cells));
    Fields fields = key_fields_;
    fields.insert(fields.end(), amount_fields_.begin(), amount_fields_.end());
    return Table::from_columns(std::move(fields), std::move(columns));
}

SumsByKey::Amounts SumsByKey::amounts() const {
    const std::size_t summed = amount_fields_.size();
    std::vector<Decimal> sums, zeros;
    sums.reserve(groups_ * summed);
    for (const Field& field : amount_fields_) zeros.push_back(field.stored_amount(Decimal()));
    std::vector<ColumnCells> columns = in_key_order([&](const Decimal* totals) {
        for (std::size_t column = 0; column < summed; ++column) {
            const Decimal& total = totals[column];
            sums.push_back(total.is_zero() ? zeros[column] : amount_fields_[column].stored_amount(total));
        }
    });
    return {Table::from_columns(key_fields_, std::move(columns)), std::move(sums)};
}

}  // namespace zelmina
