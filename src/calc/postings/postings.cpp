#include "calc/postings/postings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <numeric>

#include "base/error.h"
#include "calc/postings/readings.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

thread_local int files_read_ = 0;

const Table& structure() {
    static const Table empty(posting_fields(), "проводок");
    return empty;
}

// Numbers things from 0 in the order in which they first come. The caller keeps the things.
class Numbering {
public:
    // `is_same(number)` tells whether the thing that has this number is the one asked about.
    quint32 number(quint64 hash, auto is_same) {
        if (hashes_.size() * 2 >= places_.size()) grow();
        std::size_t at = home_of(hash);
        for (; places_[at] != vacant; at = (at + 1) & (places_.size() - 1)) {
            if (hashes_[places_[at]] == hash && is_same(places_[at])) return places_[at];
        }
        hashes_.push_back(hash);
        return places_[at] = hashes_.size() - 1;
    }

    quint32 number(quint64 key) {
        return number(key, [](quint32) { return true; });
    }

    std::size_t size() const { return hashes_.size(); }

private:
    static constexpr quint32 vacant = ~0U;

    std::size_t home_of(quint64 hash) const { return (hash * 0x9e3779b97f4a7c15 >> 32) & (places_.size() - 1); }

    void grow() {
        places_.assign(std::max<std::size_t>(64, places_.size() * 4), vacant);
        for (quint32 number = 0; number < hashes_.size(); ++number) {
            std::size_t at = home_of(hashes_[number]);
            while (places_[at] != vacant) at = (at + 1) & (places_.size() - 1);
            places_[at] = number;
        }
    }

    std::vector<quint32> places_;
    std::vector<quint64> hashes_;
};

// Numbers keys below `limit` from 0 in the order in which they first come, in place, and gives how many there are.
std::size_t renumbered(std::vector<quint32>& keys, quint64 limit) {
    constexpr quint32 unseen = ~0U;
    std::vector<quint32> numbers(limit, unseen);
    quint32 next = 0;
    for (quint32& key : keys) {
        quint32& number = numbers[key];
        if (number == unseen) number = next++;
        key = number;
    }
    return next;
}

// Walks a list of rows and gives the place of each in a column: a list made of such a range is written once, where
// one of the same size would be cleared first.
class Gathered {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = quint32;
    using difference_type = std::ptrdiff_t;
    using pointer = const quint32*;
    using reference = quint32;

    Gathered(const quint32* places, const quint32* row) : places_(places), row_(row) {}

    quint32 operator*() const { return places_[*row_]; }
    Gathered& operator++() {
        ++row_;
        return *this;
    }
    Gathered operator++(int) {
        const Gathered was = *this;
        ++row_;
        return was;
    }
    difference_type operator-(const Gathered& other) const { return row_ - other.row_; }
    bool operator==(const Gathered& other) const { return row_ == other.row_; }

private:
    const quint32* places_;
    const quint32* row_;
};

// The places of `rows` among `places`.
QList<quint32> gathered(const quint32* places, const quint32* rows, std::size_t count) {
    return QList<quint32>(Gathered(places, rows), Gathered(places, rows + count));
}

bool is_same_text(const QString& left, const QString& right) {
    return left.constData() == right.constData() && left.size() == right.size();
}

}  // namespace

// Makes a column, cell by cell.
class Postings::Builder {
public:
    explicit Builder(const Field& field) : field_(&field) {}

    quint32 number_of(const Value& given) {
        const QString* text = given.get_if<QString>();
        if (!text) return number_of_stored(given.is_null() ? field_->empty_value() : field_->stored(given));
        // Equal texts of a file share their characters, so most are known by their address.
        Recent& recent = recent_[(quintptr(text->constData()) * 0x9e3779b97f4a7c15 >> 40) % recent_.size()];
        if (!recent.number || !is_same_text(recent.text, *text))
            recent = {*text, number_of_stored(field_->stored(given))};
        return *recent.number;
    }

    void add(quint32 number) { of_row_.push_back(number); }

    // A column read with the places of its values; equal values get one number.
    Stored finish(const DistinctColumn& read) {
        std::vector<quint32> numbers;
        numbers.reserve(read.values.size());
        values_.reserve(qsizetype(read.values.size()));
        for (const Value& value : read.values) numbers.push_back(number_of(value));
        if (values_.size() <= 1) return {{values_.value(0, field_->empty_value())}, {}};
        if (std::size_t(values_.size()) == read.values.size())
            return {values_, read.of_row};  // each number is its place
        return {values_, gathered(numbers.data(), read.of_row.constData(), read.of_row.size())};
    }

    Stored finish() const {
        if (values_.size() > 1) return {values_, Numbers(of_row_.begin(), of_row_.end())};
        return {{values_.value(0, field_->empty_value())}, {}};
    }

private:
    struct Recent {
        QString text;
        std::optional<quint32> number;
    };

    quint32 number_of_stored(const Value& value) {
        const quint32 number =
            numbering_.number(value.hash(), [&](quint32 known) { return values_.at(known) == value; });
        if (number == values_.size()) values_.push_back(value);
        return number;
    }

    const Field* field_;
    Numbering numbering_;
    QList<Value> values_;
    std::vector<quint32> of_row_;
    std::vector<Recent> recent_{1024};
};

Postings::Postings() {
    for (const Field& field : posting_fields()) columns_.push_back({{field.empty_value()}, {}});
}

Postings::Postings(const Table& rows) : Postings() {
    size_ = rows.size();
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        const auto given = rows.find_column(posting_fields()[position].name);
        if (!given) continue;
        Builder column(posting_fields()[position]);
        const ColumnCells& cells = rows.cells(*given);
        if (cells.is_by_values()) {
            // Each value is numbered once, when a row first names it.
            std::vector<std::optional<quint32>> numbers(cells.values().size());
            for (const quint32 place : cells.places()) {
                std::optional<quint32>& number = numbers[place];
                if (!number) number = column.number_of(cells.values()[place]);
                column.add(*number);
            }
        } else {
            for (const Value& cell : cells) column.add(column.number_of(cell));
        }
        columns_[position] = column.finish();
    }
}

Postings Postings::read(const QString& path, std::optional<int> month, const Columns& columns) {
    if (TurnoverReadings* readings = TurnoverReadings::current()) return readings->read(path, month, columns);
    return read_file(path, month, columns);
}

int Postings::files_read() {
    return files_read_;
}

Postings Postings::of_month(std::optional<int> month) const {
    if (!month) return *this;
    const QString wanted = month_text(*month);
    return filter({post::mes}, [&](ConstRow posting) { return posting[post::mes] == wanted; });
}

Postings Postings::only(const Columns& columns) const {
    if (columns.empty()) return *this;
    Postings kept = *this;
    for (const Field& field : posting_fields()) {
        if (field.name != post::mes && !contains(columns, field.name)) kept.fill(field.name, field.empty_value());
    }
    return kept;
}

Postings Postings::read_file(const QString& path, std::optional<int> month, const Columns& columns) {
    const Table file(read_dbf_fields(path));
    ++files_read_;
    // The month comes first, so that the other columns of another month's rows are not looked at.
    Columns taken = month && file.has(post::mes) ? Columns{post::mes} : Columns{};
    for (const Field& field : posting_fields()) {
        const bool is_wanted = columns.empty() || contains(columns, field.name) || field.name == post::mes;
        if (!is_wanted || !file.has(field.name) || field.name == post::soo_erro) continue;
        if (file.field(field.name).kind() != field.kind()) {
            throw Error(QString("Файл %1 повреждён: неверный тип колонки %2.").arg(path, field.name.name()));
        }
        if (!contains(taken, field.name)) taken.push_back(field.name);
    }
    if (month && !file.has(post::mes)) return {};

    const Value wanted_month = month_text(month.value_or(0));
    const auto is_of_month = [&](const Value& mes) { return mes == wanted_month; };
    std::vector<DistinctColumn> read = read_dbf_distinct(path, taken, month ? ValueTest(is_of_month) : ValueTest());
    Postings postings;
    postings.size_ = read.empty() ? 0 : read.front().of_row.size();
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::size_t position = structure().position_of(taken[i]);
        postings.columns_[position] = Builder(posting_fields()[position]).finish(read[i]);
    }
    return postings;
}

// One form after another filters, changes and sums the month's postings by the same columns. What the combinations
// of some columns are depends on the places of the values of those of them that vary alone, so the last few are kept
// with those lists of places, by which they are found again. A kept combination keeps its lists too, so that none of
// them can be changed in place, or be freed and another take its address, for as long as it is kept.
struct Postings::KeptCombinations {
    struct Kept {
        std::vector<Numbers> places;  // of the varying columns
        Combinations found;
    };
    static constexpr std::size_t most = 32;
    std::deque<Kept> kept;  // the one last asked for at the back

    // Forms filter the same postings by the same tests again. A filter that keeps the same rows of the same postings
    // gives the postings that it gave before, so that their columns, once read, are the lists by which the groupings
    // worked out from them are found again. Each keeps the postings that it filtered, whose lists cannot change or be
    // freed while it is kept.
    struct Filtered {
        Postings from;
        std::shared_ptr<const std::vector<quint32>> rows;
        Postings passed;
    };
    static constexpr std::size_t most_filtered = 16;
    std::deque<Filtered> filtered;

    // Forms sum the same postings by the same columns again, some of them over columns that they made anew. The sums
    // depend on the key's columns and the amounts alone, so each is kept with those columns as it read them, whose
    // lists cannot change or be freed while it is kept, and handed out again for columns that hold the same values
    // in the same places. Most of those lists are the reading's or the kept groupings' anyway; a press asks for some
    // fifty sums, and the repeats come from forms far apart.
    struct Summed {
        Columns key;
        std::vector<Stored> read;  // the key's columns, then the amounts
        std::size_t size = 0;
        Table sums;
    };
    static constexpr std::size_t most_summed = 64;
    std::deque<Summed> summed;

    // Postings that hold one value in each column asked about are all of one combination. A press asks so of the
    // whole month some forty times, over columns that no posting of the file fills: the places of the postings of a
    // size in that one combination are the same list each time, which is shared.
    static constexpr std::size_t most_alike = 4;
    std::deque<Numbers> alike;  // each of another size, the one last asked for at the back
};

Postings::KeptCombinations& Postings::kept_combinations() {
    static thread_local KeptCombinations kept;
    return kept;
}

void Postings::forget_kept_combinations() {
    kept_combinations().kept.clear();
    kept_combinations().filtered.clear();
    kept_combinations().summed.clear();
    kept_combinations().alike.clear();
}

const Postings::Stored& Postings::column(std::size_t position) const {
    Stored& column = columns_[position];
    if (column.kept) {
        Kept& kept = *column.kept;
        if (!kept.taken) kept.taken = gathered(column.of_row.constData(), kept.rows->data(), kept.rows->size());
        column.of_row = *kept.taken;
        column.kept.reset();
    }
    return column;
}

const Postings::Stored& Postings::column(const ColumnName& name) const {
    return column(structure().position_of(name));
}

Postings::Combinations Postings::combinations(const Columns& columns) const {
    std::vector<const Stored*> varying;
    for (const ColumnName& name : columns) {
        const Stored& column = this->column(name);
        if (!column.of_row.isEmpty()) varying.push_back(&column);
    }
    if (!TurnoverReadings::current()) return combinations_of(varying);
    if (varying.empty()) {
        std::deque<Numbers>& alike = kept_combinations().alike;
        const auto known = std::ranges::find(alike, qsizetype(size_), &Numbers::size);
        if (known == alike.end()) {
            if (alike.size() == KeptCombinations::most_alike) alike.pop_front();
            alike.push_back(combinations_of(varying).of_row);
        } else if (known + 1 != alike.end()) {
            std::rotate(known, known + 1, alike.end());
        }
        return {alike.back(), size_ == 0 ? Numbers() : Numbers{0}};
    }

    std::deque<KeptCombinations::Kept>& kept = kept_combinations().kept;
    const auto is_same = [](const Numbers& places, const Stored* column) {
        return places.constData() == column->of_row.constData() && places.size() == column->of_row.size();
    };
    const auto known = std::ranges::find_if(
        kept, [&](const KeptCombinations::Kept& one) { return std::ranges::equal(one.places, varying, is_same); });
    if (known != kept.end()) {
        KeptCombinations::Kept again = std::move(*known);
        kept.erase(known);
        return kept.emplace_back(std::move(again)).found;
    }
    KeptCombinations::Kept made{{}, combinations_of(varying)};
    for (const Stored* column : varying) made.places.push_back(column->of_row);
    if (kept.size() == KeptCombinations::most) kept.pop_front();
    return kept.emplace_back(std::move(made)).found;
}

// The positions of a row's values are the digits of one number. While every combination's number is small enough to
// index a vector, each row's is worked out where it is numbered, reading each column once. A key of more columns is
// worked out column after column: the combinations of the columns so far are numbered again, through a vector, each
// time the next column would make their numbers too large for one, and through a hash table only where those
// combinations are already so many that their pairs with the next column's values are too. Numbering the whole key at
// the end in the order in which its combinations first occur makes every such numbering on the way give the same
// result. A key of one column is numbered without being copied.
Postings::Combinations Postings::combinations_of(const std::vector<const Stored*>& varying) const {
    // A vector of this many numbers takes no more than the lists of places that it numbers.
    const quint64 dense = 2 * quint64(size_) + 1024;
    quint64 limit = 1;
    bool direct = true;
    for (const Stored* column : varying) {
        const quint64 radix = column->values.size();
        if (limit > dense / radix) direct = false;
        if (!direct) break;
        limit *= radix;
    }
    std::vector<quint32> keys;
    if (!direct) {
        keys.assign(size_, 0);
        limit = 1;
        for (const Stored* column : varying) {
            const quint64 radix = column->values.size();
            const quint32* const places = column->of_row.constData();
            if (limit > dense / radix) {
                limit = renumbered(keys, limit);
                if (limit > dense / radix) {
                    Numbering numbering;
                    for (std::size_t row = 0; row < size_; ++row)
                        keys[row] = numbering.number(keys[row] * radix + places[row]);
                    limit = numbering.size();
                    continue;
                }
            }
            for (std::size_t row = 0; row < size_; ++row) keys[row] = keys[row] * radix + places[row];
            limit *= radix;
        }
    }

    // Numbered through a vector of all keys, in the order in which they first occur.
    Combinations found{Numbers(qsizetype(size_)), {}};
    quint32* const of_row = found.of_row.data();
    const auto number_all = [&](auto key_of) {
        constexpr quint32 unseen = ~0U;
        std::vector<quint32> numbers(limit, unseen);
        quint32 next = 0;
        for (std::size_t row = 0; row < size_; ++row) {
            quint32& number = numbers[key_of(row)];
            if (number == unseen) {
                number = next++;
                found.first_rows.push_back(row);
            }
            of_row[row] = number;
        }
    };
    if (varying.empty()) {
        number_all([](std::size_t) { return quint64(0); });
    } else if (!direct) {
        number_all([&keys](std::size_t row) { return keys[row]; });
    } else if (varying.size() == 1) {
        const quint32* const places = varying.front()->of_row.constData();
        number_all([places](std::size_t row) { return quint64(places[row]); });
    } else {
        // A key of a few columns has its digits unrolled; that of more goes through them in a loop.
        const auto fixed = [&]<std::size_t width>() {
            std::array<const quint32*, width> places;
            std::array<quint64, width> radices;
            for (std::size_t digit = 0; digit < width; ++digit) {
                places[digit] = varying[digit]->of_row.constData();
                radices[digit] = varying[digit]->values.size();
            }
            number_all([places, radices](std::size_t row) {
                quint64 key = places[0][row];
                for (std::size_t digit = 1; digit < width; ++digit) key = key * radices[digit] + places[digit][row];
                return key;
            });
        };
        switch (varying.size()) {
            case 2: fixed.operator()<2>(); break;
            case 3: fixed.operator()<3>(); break;
            case 4: fixed.operator()<4>(); break;
            case 5: fixed.operator()<5>(); break;
            case 6: fixed.operator()<6>(); break;
            default: {
                struct Digit {
                    const quint32* places;
                    quint64 radix;
                };
                std::vector<Digit> digits;
                for (const Stored* column : varying)
                    digits.push_back({column->of_row.constData(), quint64(column->values.size())});
                number_all([&digits](std::size_t row) {
                    quint64 key = 0;
                    for (const Digit& digit : digits) key = key * digit.radix + digit.places[row];
                    return key;
                });
            }
        }
    }
    return found;
}

Table Postings::take(const Columns& columns, const Numbers& rows) const {
    Fields fields;
    std::vector<std::vector<Value>> cells;
    for (const ColumnName& name : columns) {
        const Stored& column = this->column(name);
        fields.push_back(structure().field(name));
        cells.emplace_back().reserve(rows.size());
        for (const quint32 row : rows) cells.back().push_back(column.values[column.at(row)]);
    }
    return Table::from_columns(std::move(fields), std::move(cells), structure().name());
}

Table Postings::summed_by(const Columns& key) const {
    if (!TurnoverReadings::current()) return sums_by(key);
    std::vector<Stored> read;
    read.reserve(key.size() + 1);
    for (const ColumnName& name : key) read.push_back(column(name));
    read.push_back(column(post::gsum));
    // A column that a form made again holds the same lists in other memory.
    const auto is_same = [](const Stored& left, const Stored& right) {
        if (left.values.size() != right.values.size() || left.of_row.size() != right.of_row.size()) return false;
        const bool same_values = left.values.constData() == right.values.constData() ||
                                 std::ranges::equal(left.values, right.values,
                                                    [](const Value& a, const Value& b) { return a.is_identical(b); });
        return same_values && (left.of_row.constData() == right.of_row.constData() || left.of_row == right.of_row);
    };
    std::deque<KeptCombinations::Summed>& summed = kept_combinations().summed;
    const auto known = std::ranges::find_if(summed, [&](const KeptCombinations::Summed& one) {
        return one.size == size_ && one.key == key && std::ranges::equal(one.read, read, is_same);
    });
    if (known != summed.end()) return known->sums;
    Table sums = sums_by(key);
    if (summed.size() == KeptCombinations::most_summed) summed.pop_front();
    summed.push_back({key, std::move(read), size_, sums});
    return sums;
}

Table Postings::sums_by(const Columns& key) const {
    const Combinations groups = combinations(key);
    const Stored& amounts = column(post::gsum);
    std::vector<Decimal> sums(groups.first_rows.size());
    // Each different amount is taken out of its cell once, and each posting adds it by its place.
    std::vector<Decimal> amount_of;
    amount_of.reserve(amounts.values.size());
    for (const Value& amount : amounts.values) amount_of.push_back(amount.as<Decimal>());
    const quint32* group_of = groups.of_row.constData();
    if (amounts.of_row.isEmpty()) {
        for (std::size_t row = 0; row < size_; ++row) sums[group_of[row]] += amount_of.front();
    } else {
        const quint32* amount_at = amounts.of_row.constData();
        for (std::size_t row = 0; row < size_; ++row) sums[group_of[row]] += amount_of[amount_at[row]];
    }

    // Sorting by the last column of the key first, and keeping that order, gives key order.
    Numbers rows = groups.first_rows;
    for (auto name = key.rbegin(); name != key.rend(); ++name) {
        const Stored& column = this->column(*name);
        if (column.of_row.isEmpty()) continue;
        std::vector<quint32> ascending(column.values.size());
        std::iota(ascending.begin(), ascending.end(), 0);
        std::ranges::sort(ascending, [&](quint32 a, quint32 b) { return column.values[a] < column.values[b]; });
        std::vector<quint32> next(column.values.size());
        for (const quint32 row : std::as_const(rows)) ++next[column.of_row[row]];
        for (quint32 start = 0; const quint32 value : ascending) start += std::exchange(next[value], start);
        Numbers sorted(rows.size());
        for (const quint32 row : std::as_const(rows)) sorted[next[column.of_row[row]]++] = row;
        rows = sorted;
    }

    Table summed = take(key + Columns{post::gsum}, rows);
    for (Row group : summed) group[post::gsum] = sums[groups.of_row[rows.at(group.index())]];
    return summed;
}

Table Postings::distinct(const Columns& columns) const {
    return take(columns, combinations(columns).first_rows);
}

Table Postings::rows(const Columns& columns) const {
    Numbers all(size_);
    std::iota(all.begin(), all.end(), 0);
    return take(columns.empty() ? structure().columns() : columns, all);
}

Postings::Kinds Postings::kinds(const Columns& columns) const {
    Combinations groups = combinations(columns);
    return {take(columns, groups.first_rows), std::move(groups.of_row)};
}

Postings::Cells Postings::cells(const ColumnName& column) const {
    return Cells(this->column(column));
}

bool Postings::may_hold(const ColumnName& column, const std::function<bool(const Value&)>& test) const {
    // The values are those of the column whichever rows a filter left it, so its rows need not be taken.
    return std::ranges::any_of(columns_[structure().position_of(column)].values, test);
}

bool Postings::any(const Columns& seen, const RowTest& test) const {
    return distinct(seen).any(test);
}

Postings Postings::filter(const Columns& seen, const RowTest& test) const {
    const Combinations groups = combinations(seen);
    const Table samples = take(seen, groups.first_rows);
    std::vector<char> passes;
    for (ConstRow sample : samples) passes.push_back(test(sample));
    if (std::ranges::count(passes, false) == 0) return *this;
    if (std::ranges::count(passes, true) == 0) return {};

    // Each row is written at the end of the kept ones, and counted only if it passes: whether it does comes at random,
    // and a branch on it would be guessed wrong half the time.
    std::vector<quint32> kept(size_);
    std::size_t count = 0;
    const quint32* const group_of = groups.of_row.constData();
    for (std::size_t row = 0; row < size_; ++row) {
        kept[count] = quint32(row);
        count += passes[group_of[row]];
    }
    if (count == 0) return {};
    kept.resize(count);

    // The same postings as their lists stand, the same rows kept.
    const auto is_same_as = [&](const Postings& other) {
        if (other.size_ != size_) return false;
        for (std::size_t position = 0; position < columns_.size(); ++position) {
            const Stored &mine = columns_[position], &theirs = other.columns_[position];
            if (mine.values.constData() != theirs.values.constData() || mine.values.size() != theirs.values.size() ||
                mine.of_row.constData() != theirs.of_row.constData() || mine.of_row.size() != theirs.of_row.size() ||
                mine.kept != theirs.kept)
                return false;
        }
        return true;
    };
    std::deque<KeptCombinations::Filtered>* const filtered =
        TurnoverReadings::current() ? &kept_combinations().filtered : nullptr;
    if (filtered) {
        const auto known = std::ranges::find_if(*filtered, [&](const KeptCombinations::Filtered& one) {
            return *one.rows == kept && is_same_as(one.from);
        });
        if (known != filtered->end()) return known->passed;
    }
    std::optional<Postings> from;
    if (filtered) from = *this;

    Postings passed = *this;
    passed.size_ = kept.size();
    // A column that an earlier filter left untaken keeps the rows of both; the columns that share those rows share them
    // again.
    const auto rows = std::make_shared<const std::vector<quint32>>(std::move(kept));
    std::vector<std::pair<const std::vector<quint32>*, std::shared_ptr<const std::vector<quint32>>>> joined;
    for (std::size_t position = 0; position < passed.columns_.size(); ++position) {
        Stored& column = passed.columns_[position];
        if (column.of_row.isEmpty()) continue;
        if (column.kept && column.kept->taken) column = this->column(position);
        if (!column.kept) {
            column.kept = std::make_shared<Kept>(Kept{rows, {}});
            continue;
        }
        const std::vector<quint32>& earlier = *column.kept->rows;
        auto known = std::ranges::find(joined, &earlier, [](const auto& pair) { return pair.first; });
        if (known == joined.end()) {
            std::vector<quint32> both;
            both.reserve(rows->size());
            for (const quint32 row : *rows) both.push_back(earlier[row]);
            known =
                joined.insert(joined.end(), {&earlier, std::make_shared<const std::vector<quint32>>(std::move(both))});
        }
        column.kept = std::make_shared<Kept>(Kept{known->second, {}});
    }
    if (filtered) {
        if (filtered->size() == KeptCombinations::most_filtered) filtered->pop_front();
        filtered->push_back({std::move(*from), rows, passed});
    }
    return passed;
}

void Postings::update(const Columns& seen, const RowChange& change) {
    update_all(seen, [&](Table& samples) {
        for (Row sample : samples) change(sample);
    });
}

void Postings::update_all(const Columns& seen, const std::function<void(Table&)>& change) {
    const Combinations groups = combinations(seen);
    const Table before = take(seen, groups.first_rows);
    Table after = before;
    change(after);
    for (std::size_t position = 0; position < seen.size(); ++position) {
        const ColumnCells& cells = after.cells(position);
        if (&cells == &before.cells(position) || cells == before.cells(position)) continue;
        Builder column(structure().field(seen[position]));
        std::vector<quint32> numbers;
        for (const Value& cell : cells) numbers.push_back(column.number_of(cell));
        for (const quint32 group : groups.of_row) column.add(numbers[group]);
        columns_[structure().position_of(seen[position])] = column.finish();
    }
}

void Postings::fill(const ColumnName& column, const Value& value) {
    columns_[structure().position_of(column)] = {{structure().field(column).stored(value)}, {}};
}

void Postings::append(const Postings& more) {
    if (more.empty()) return;
    if (empty()) {
        *this = more;
        return;
    }
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        Builder joined(posting_fields()[position]);
        for (const Postings* part : {&std::as_const(*this), &more}) {
            const Stored& column = part->column(position);
            std::vector<quint32> numbers;
            for (const Value& value : column.values) numbers.push_back(joined.number_of(value));
            for (std::size_t row = 0; row < part->size_; ++row) joined.add(numbers[column.at(row)]);
        }
        columns_[position] = joined.finish();
    }
    size_ += more.size_;
}

bool Postings::is_identical(const Postings& other) const {
    if (size_ != other.size_) return false;
    for (std::size_t position = 0; position < columns_.size(); ++position) {
        // Copies of one filtered column are the same without taking its rows.
        const bool same_rows = columns_[position].kept == other.columns_[position].kept &&
                               columns_[position].of_row.constData() == other.columns_[position].of_row.constData() &&
                               columns_[position].of_row.size() == other.columns_[position].of_row.size();
        const Stored &mine = same_rows ? columns_[position] : column(position),
                     &theirs = same_rows ? other.columns_[position] : other.column(position);
        const auto same = [](const Value& left, const Value& right) { return left.is_identical(right); };
        if (!same_rows && mine.of_row != theirs.of_row) return false;
        // Copies share their values; a column of amounts may hold as many as there are postings.
        const bool shared =
            mine.values.constData() == theirs.values.constData() && mine.values.size() == theirs.values.size();
        if (!shared && !std::ranges::equal(mine.values, theirs.values, same)) return false;
    }
    return true;
}

}  // namespace zelmina
