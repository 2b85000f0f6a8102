#include "storage/row_reader.h"

#include <QFileInfo>
#include <cstring>
#include <exception>
#include <span>

#include "storage/dbf_cell.h"

namespace zelmina {
namespace {

// A condition is tried on this many rows at a time, so that the rejected ones never pile up.
constexpr std::size_t batch_size = 1024;

// A slot or a place that names nothing.
constexpr quint32 vacant_place = ~0U;

std::uint64_t word_at(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

std::uint64_t half_at(const char* bytes) {
    std::uint32_t half;
    std::memcpy(&half, bytes, 4);
    return half;
}

// The bytes of a cell folded into a number, as few loads as its width allows: words are taken whole, the last one
// overlapping the one before, and so are half words of a narrow cell. It tells two cells apart only when they are
// no wider than a word.
[[gnu::always_inline]] inline std::uint64_t folded(const char* bytes, std::size_t width) {
    if (width >= 8) return word_at(bytes + width - 8);
    if (width >= 4) return half_at(bytes) << 32 | half_at(bytes + width - 4);
    if (width == 0) return 0;
    return std::uint64_t(quint8(bytes[0])) << 16 | std::uint64_t(quint8(bytes[width / 2])) << 8 |
           quint8(bytes[width - 1]);
}

[[gnu::always_inline]] inline bool is_same_cell(const char* left, const char* right, std::size_t width) {
    for (std::size_t at = 0; at + 8 < width; at += 8) {
        if (word_at(left + at) != word_at(right + at)) return false;
    }
    return folded(left, width) == folded(right, width);
}

// The bytes of a cell, hashed a word at a time. A product mixes a word's bits only upwards, so the hash is mixed down
// again at the end: codes that differ in their last digits alone must not share the bits of a slot.
std::uint64_t hash_of(const char* cell, std::size_t width) {
    std::uint64_t hash = 0x9e3779b97f4a7c15;
    for (std::size_t at = 0; at + 8 < width; at += 8) hash = (hash ^ word_at(cell + at)) * 0xff51afd7ed558ccd;
    hash = (hash ^ folded(cell, width) ^ width) * 0xc4ceb9fe1a85ec53;
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccd;
    return hash ^ (hash >> 33);
}

// The live records of a block that are read, with their bytes.
using Live = std::vector<std::pair<Record, const char*>>;

// The places of a column's different cells, as they come. A cell is known by the bytes of its field as they stand,
// padding and all, and by its null flag: the cells of a field have one width, so they are compared and hashed a word
// at a time, and a cell that has come before costs no allocation. Postings come in runs of the same account or code,
// so the cell before is tried first. The bytes of a memo name its block, so they too tell its text.
class DistinctCells {
public:
    DistinctCells(const DbfFile& table, const DbfField& field)
        : table_(table), field_(field), width_(std::size_t(field.width)), nullable_(field.null_mask != 0) {}

    const DbfField& field() const { return field_; }

    quint32 place_of(Record record, const char* bytes) {
        const bool null = nullable_ && is_null(field_, bytes);
        if (!nulls_.empty() && nulls_[last_] == null && is_same_cell(last_cell(), bytes + field_.offset, width_)) {
            return last_;
        }
        return last_ = look_up(record, bytes, null);
    }

    // The places of these records' cells, one after another from `places`.
    void place(std::span<const Live::value_type> live, quint32* places) {
        if (nullable_) {
            for (const auto& [record, bytes] : live) *places++ = place_of(record, bytes);
            return;
        }
        // The comparison is compiled for each width of a code or an account, and unrolled.
        const auto fixed = [&]<std::size_t... widths>(std::index_sequence<widths...>) {
            return ((width_ == widths + 1 &&
                     (place_run(live, places, std::integral_constant<std::size_t, widths + 1>()), true)) ||
                    ...);
        };
        if (!fixed(std::make_index_sequence<24>())) place_run(live, places, width_);
    }

    const Value& value(quint32 place) const { return values_[place]; }
    std::vector<Value> values() && { return std::move(values_); }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 place = vacant_place;
    };

    const char* last_cell() const { return kept_.data() + last_ * width_; }

    // Of a field without nulls.
    void place_run(std::span<const Live::value_type> live, quint32* places, auto width) {
        quint32 last = last_;
        const char* last_cell = nulls_.empty() ? nullptr : this->last_cell();
        for (const auto& [record, bytes] : live) {
            if (!last_cell || !is_same_cell(last_cell, bytes + field_.offset, width)) {
                last_ = last = look_up(record, bytes, false);
                last_cell = this->last_cell();
            }
            *places++ = last;
        }
    }

    [[gnu::noinline]] quint32 look_up(Record record, const char* bytes, bool null) {
        const char* cell = bytes + field_.offset;
        const std::uint64_t hash = hash_of(cell, width_) ^ null;
        if (nulls_.size() * 2 >= slots_.size()) grow();
        // A slot keeps part of the hash, so that a search looks at the cell of a likely match only.
        std::size_t at = slot_of(hash);
        for (; slots_[at].place != vacant_place; at = (at + 1) & (slots_.size() - 1)) {
            const quint32 place = slots_[at].place;
            if (slots_[at].hash == quint32(hash) && nulls_[place] == null &&
                is_same_cell(kept_.data() + place * width_, cell, width_)) {
                return place;
            }
        }
        // Decoded first, so that a cell that cannot be read leaves no place behind.
        values_.push_back(table_.cell(field_, record, bytes));
        const auto place = quint32(nulls_.size());
        kept_.append(cell, width_);
        nulls_.push_back(null);
        hashes_.push_back(hash);
        slots_[at] = {quint32(hash), place};
        return place;
    }

    std::size_t slot_of(std::uint64_t hash) const { return (hash >> 32) & (slots_.size() - 1); }

    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 4), Slot{});
        for (quint32 place = 0; place < hashes_.size(); ++place) {
            std::size_t at = slot_of(hashes_[place]);
            while (slots_[at].place != vacant_place) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = {quint32(hashes_[place]), place};
        }
    }

    const DbfFile& table_;
    const DbfField& field_;
    std::size_t width_;
    bool nullable_;
    std::string kept_;         // the bytes of each place's cell, one after another
    std::vector<char> nulls_;  // of each place
    std::vector<std::uint64_t> hashes_;
    std::vector<Slot> slots_;
    std::vector<Value> values_;
    quint32 last_ = 0;
};

using Places = std::vector<quint32>;

// The values of a column that these places name, each once, and the places among them.
ColumnCells only_placed(std::vector<Value> values, Places places) {
    std::vector<quint32> renumbered(values.size(), vacant_place);
    std::vector<Value> placed;
    for (quint32& place : places) {
        quint32& number = renumbered[place];
        if (number == vacant_place) {
            number = quint32(placed.size());
            placed.push_back(std::move(values[place]));
        }
        place = number;
    }
    return {std::move(placed), std::move(places)};
}

// The rows of a table as they are read. Each column of the file keeps each different cell's value once and the place
// of each row's among them (see table/column_cells.h), so that a large file costs four bytes for each cell.
class RowCollector {
public:
    RowCollector(const DbfFile& table, const Selection& selection, std::size_t expected)
        : table_(table), selection_(selection), name_(QFileInfo(table.file().path()).completeBaseName().toLower()) {
        if (selection.columns.empty()) {
            for (const DbfField& field : table.header().fields) choose(field);
        }
        for (const ColumnName& column : selection.columns) {
            if (const DbfField* field = table.header().find(column)) choose(*field);
        }
        // The deleted marks are placed among {false, true}; the record numbers are made from the records at the end.
        const std::size_t placed = sources_.size() + (selection.with_record_numbers ? 1 : 0);
        if (selection.with_record_numbers) {
            fields_.insert(fields_.end(), {integer_field(record_number), logical_field(record_deleted)});
        }
        kept_.resize(placed);
        batch_.resize(placed);
        if (selection.where) return;
        for (Places& places : kept_) places.reserve(expected);
    }

    // The records of one block. A condition is tried on whole batches.
    void add(std::span<const Live::value_type> live) {
        if (!selection_.where) return take(live, kept_, kept_records_);
        while (!live.empty()) {
            const auto part = live.first(std::min(live.size(), batch_size - batch_records_.size()));
            take(part, batch_, batch_records_);
            if (batch_records_.size() == batch_size) sift_batch();
            live = live.subspan(part.size());
        }
    }

    RowsRead finish() {
        sift_batch();
        std::vector<ColumnCells> columns;
        for (std::size_t position = 0; position < sources_.size(); ++position) {
            std::vector<Value> values = std::move(sources_[position]).values();
            // A condition leaves behind the values of the rows that it rejected.
            columns.push_back(selection_.where ? only_placed(std::move(values), std::move(kept_[position]))
                                               : ColumnCells(std::move(values), std::move(kept_[position])));
        }
        if (selection_.with_record_numbers) add_record_columns(columns, kept_records_, kept_.back());
        return {table_of(std::move(columns), kept_records_.size()), std::move(kept_records_)};
    }

private:
    // Column by column, so that each column's cell before stays at hand. A cell that cannot be read fails the read as
    // the first of them in the order of the records would.
    void take(std::span<const Live::value_type> live, std::vector<Places>& columns, Records& records) {
        std::size_t failed_at = live.size();
        std::exception_ptr failure;
        for (std::size_t position = 0; position < sources_.size(); ++position) {
            Places& places = columns[position];
            const std::size_t before = places.size();
            places.resize(before + live.size());
            try {
                sources_[position].place(live, places.data() + before);
            } catch (...) {
                const std::exception_ptr thrown = std::current_exception();
                const std::size_t at = first_unreadable(sources_[position], live);
                if (at < failed_at) failure = thrown;
                failed_at = std::min(failed_at, at);
            }
        }
        if (failure) std::rethrow_exception(failure);
        if (selection_.with_record_numbers) {
            for (const auto& [record, bytes] : live) columns.back().push_back(*bytes == DbfHeader::deleted_mark);
        }
        for (const auto& [record, bytes] : live) records.push_back(record);
    }

    // Where a column's cells failed: the reading is failing, so the work of trying them one by one is not wasted.
    static std::size_t first_unreadable(DistinctCells& source, std::span<const Live::value_type> live) {
        for (std::size_t at = 0; at < live.size(); ++at) {
            try {
                source.place_of(live[at].first, live[at].second);
            } catch (...) {
                return at;
            }
        }
        return live.size();
    }

    void choose(const DbfField& field) {
        if (std::ranges::any_of(sources_, [&](const DistinctCells& source) { return &source.field() == &field; }))
            return;
        sources_.emplace_back(table_, field);
        fields_.push_back(field);
    }

    static void add_record_columns(std::vector<ColumnCells>& columns, const Records& records, Places deleted) {
        std::vector<Value> numbers;
        numbers.reserve(records.size());
        for (const Record record : records) numbers.emplace_back(Decimal(record + 1));
        columns.emplace_back(std::move(numbers));
        columns.emplace_back(std::vector<Value>{false, true}, std::move(deleted));
    }

    Table table_of(std::vector<ColumnCells> columns, std::size_t size) const {
        Table rows = Table::from_columns(fields_, std::move(columns), name_);
        while (rows.size() < size) rows.append();  // rows count even when the file has none of the columns
        return rows;
    }

    // The batch is tried as a table of its own, with a value for each cell.
    void sift_batch() {
        if (batch_records_.empty()) return;
        std::vector<ColumnCells> columns;
        for (std::size_t position = 0; position < sources_.size(); ++position) {
            std::vector<Value> cells;
            cells.reserve(batch_records_.size());
            for (const quint32 place : batch_[position]) cells.push_back(sources_[position].value(place));
            columns.emplace_back(std::move(cells));
        }
        if (selection_.with_record_numbers) add_record_columns(columns, batch_records_, batch_.back());
        const Table rows = table_of(std::move(columns), batch_records_.size());
        for (ConstRow row : rows) {
            if (!selection_.where(row)) continue;
            for (std::size_t position = 0; position < kept_.size(); ++position) {
                kept_[position].push_back(batch_[position][row.index()]);
            }
            kept_records_.push_back(batch_records_[row.index()]);
        }
        for (Places& places : batch_) places.clear();
        batch_records_.clear();
    }

    const DbfFile& table_;
    const Selection& selection_;
    QString name_;
    Fields fields_;
    std::vector<DistinctCells> sources_;
    std::vector<Places> kept_, batch_;  // of each source, and the deleted marks
    Records kept_records_, batch_records_;
};

// The records that pass all of a selection but its condition.
class Candidates {
public:
    Candidates(const DbfFile& table, const Selection& selection, const RecordIndex* index)
        : table_(table), selection_(selection) {
        if (selection.organisations) require_number(col::org_id);
        if (selection.month) require_number(col::month_n);
        if (selection.inns && !table.field(col::inn).is_text()) {
            throw table.file().damaged(QString("колонка %1 не символьная").arg(col::inn.name()));
        }
        if (index && names_owners(selection) && !selection.with_deleted) indexed_ = index->find(selection);
    }

    std::size_t at_most() const { return indexed_ ? indexed_->size() : table_.header().count; }

    void visit(const DbfFile::Visitor& visitor) const {
        const OwnerColumns owners(table_);
        const SelectedOwners selected(selection_);
        // The records themselves have the last word, also over the index.
        const auto check = [&](Record record, const char* bytes) {
            if (*bytes == DbfHeader::deleted_mark && !selection_.with_deleted) return;
            if (!names_owners(selection_) || selected.contains(owners.of(record, bytes))) visitor(record, bytes);
        };
        indexed_ ? table_.visit(*indexed_, check) : table_.visit(check);
    }

    // The same, the records of each block at a time.
    void visit_blocks(const std::function<void(const Live&)>& work) const {
        const OwnerColumns owners(table_);
        const SelectedOwners selected(selection_);
        const int size = table_.header().record_size;
        Live live;
        const auto block = [&](Record first, const char* bytes, Record count) {
            live.clear();
            for (Record record = first; record < first + count; ++record, bytes += size) {
                if (*bytes == DbfHeader::deleted_mark && !selection_.with_deleted) continue;
                if (!names_owners(selection_) || selected.contains(owners.of(record, bytes)))
                    live.emplace_back(record, bytes);
            }
            if (!live.empty()) work(live);
        };
        indexed_ ? table_.visit_blocks(*indexed_, block) : table_.visit_blocks(block);
    }

private:
    void require_number(const ColumnName& column) const {
        if (!table_.field(column).is_numeric()) {
            throw table_.file().damaged(QString("колонка %1 не числовая").arg(column.name()));
        }
    }

    const DbfFile& table_;
    const Selection& selection_;
    std::optional<Records> indexed_;
};

RowsRead collect(const DbfFile& table, const Selection& selection, const Records& records) {
    RowCollector collector(table, selection, records.size());
    const int size = table.header().record_size;
    Live live;
    table.visit_blocks(records, [&](Record first, const char* bytes, Record count) {
        live.clear();
        for (Record record = first; record < first + count; ++record, bytes += size) live.emplace_back(record, bytes);
        collector.add(live);
    });
    return collector.finish();
}

}  // namespace

RowsRead read_rows(const DbfFile& table, const Selection& selection, const RecordIndex* index) {
    if (selection.where && !selection.tested.empty()) {
        Selection narrow = selection, unconditional = selection;
        narrow.columns = std::exchange(narrow.tested, {});
        unconditional.where = {};
        return collect(table, unconditional, read_rows(table, narrow, index).records);
    }
    const Candidates candidates(table, selection, index);
    RowCollector collector(table, selection, candidates.at_most());
    candidates.visit_blocks([&](const Live& live) { collector.add(live); });
    return collector.finish();
}

std::vector<DistinctColumn> read_distinct(const DbfFile& table, const Columns& columns, const ValueTest& first_passes) {
    std::vector<DistinctCells> cells;
    for (const ColumnName& column : columns) cells.emplace_back(table, table.field(column));
    // Each place is written where it belongs, and the lists are cut to the records read at the end.
    std::vector<QList<quint32>> places(columns.size());
    for (QList<quint32>& column : places) column.resize(qsizetype(table.header().count));
    std::size_t read = 0;
    std::vector<quint32> first_places;
    std::vector<char> passes;  // by the place of the first column's value

    // Column by column through each block, so that one column's places stay at hand.
    Live live;
    const int size = table.header().record_size;
    table.visit_blocks([&](Record first, const char* bytes, Record count) {
        live.clear();
        for (Record record = first; record < first + count; ++record, bytes += size) {
            if (*bytes != DbfHeader::deleted_mark) live.emplace_back(record, bytes);
        }
        if (first_passes) {
            first_places.resize(live.size());
            cells[0].place(live, first_places.data());
            quint32* const kept = places[0].data() + read;
            std::size_t passed = 0;
            for (std::size_t at = 0; at < live.size(); ++at) {
                const quint32 place = first_places[at];
                if (place == passes.size()) passes.push_back(first_passes(cells[0].value(place)));
                if (!passes[place]) continue;
                kept[passed] = place;
                live[passed++] = live[at];
            }
            live.resize(passed);
        }
        for (std::size_t position = first_passes ? 1 : 0; position < cells.size(); ++position) {
            cells[position].place(live, places[position].data() + read);
        }
        read += live.size();
    });

    std::vector<DistinctColumn> distinct;
    for (std::size_t position = 0; position < cells.size(); ++position) {
        places[position].resize(qsizetype(read));
        distinct.push_back({std::move(cells[position]).values(), std::move(places[position])});
    }
    return distinct;
}

Records select_records(const DbfFile& table, const Selection& selection, const RecordIndex* index) {
    if (selection.where) return read_rows(table, selection, index).records;
    Records records;
    Candidates(table, selection, index).visit([&](Record record, const char*) { records.push_back(record); });
    return records;
}

Table read_records(const DbfFile& table, const Records& records, const Columns& columns) {
    return collect(table, {.columns = columns}, records).rows;
}

}  // namespace zelmina
