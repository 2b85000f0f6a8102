#include "storage/row_reader.h"

#include <QFileInfo>
#include <cstring>
#include <exception>
#include <span>

#include "storage/dbf_cell.h"

namespace zelmina {
namespace {

using Cells = std::vector<Value>;

// A condition is tried on this many rows at a time, so that the rejected ones never pile up.
constexpr std::size_t batch_size = 1024;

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

// The texts that a column has shown, by their bytes. It is a cache: each text has two places, and a new one takes the
// first, whose text moves to the second in place of the one there.
class SharedTexts {
public:
    explicit SharedTexts(std::size_t rows) : places_(std::bit_ceil(std::min<std::size_t>(rows * 2 + 1, 8192))) {}

    const QString& text(std::string_view bytes, CodePage page) {
        const std::uint64_t hash = hash_of(bytes.data(), bytes.size());
        Place& first = places_[hash & (places_.size() - 1)];
        if (first.bytes == bytes) return first.text;
        Place& second = places_[(hash >> 32) & (places_.size() - 1)];
        if (second.bytes == bytes) return second.text;
        if (&second != &first) std::swap(second, first);
        first.bytes = bytes;
        first.text = decode(bytes, page);
        return first.text;
    }

private:
    struct Place {
        std::string bytes;
        QString text;
    };
    std::vector<Place> places_;
};

// A copy of the value at the end: the copy of a text or a number is made inline, where copying any value goes through
// all its kinds.
[[gnu::always_inline]] inline void push_copy(Cells& cells, const Value& value) {
    if (const QString* text = value.get_if<QString>()) {
        cells.emplace_back(*text);
    } else if (const Decimal* number = value.get_if<Decimal>()) {
        cells.emplace_back(*number);
    } else {
        cells.push_back(value);
    }
}

// The live records of a block that are read, with their bytes.
using Live = std::vector<std::pair<Record, const char*>>;

class RowCollector {
public:
    RowCollector(const DbfFile& table, const Selection& selection, std::size_t expected)
        : table_(table), selection_(selection), name_(QFileInfo(table.file().path()).completeBaseName().toLower()) {
        if (selection.columns.empty()) {
            for (const DbfField& field : table.header().fields) choose(field, expected);
        }
        for (const ColumnName& column : selection.columns) {
            if (const DbfField* field = table.header().find(column)) choose(*field, expected);
        }
        if (selection.with_record_numbers) {
            fields_.insert(fields_.end(), {integer_field(record_number), logical_field(record_deleted)});
        }
        kept_.resize(fields_.size());
        batch_.resize(fields_.size());
        if (selection.where) return;
        for (Cells& cells : kept_) cells.reserve(expected);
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
        return {table_of(std::move(kept_), kept_records_.size()), std::move(kept_records_)};
    }

private:
    // A column of the file. Records come in runs of the same account or code, so a cell whose bytes and null flag are
    // those of the record before is given that record's value without being decoded again; the bytes are kept, since
    // the records are read a block at a time.
    class Source {
    public:
        Source(const DbfField& field, std::size_t expected)
            : field_(&field),
              texts_(field.type == FieldType::text ? expected : 0),
              last_bytes_(std::size_t(field.width), '\0') {}

        const DbfField* field() const { return field_; }

        // The cells of these records, at the end of `cells`.
        void append(const DbfFile& table, std::span<const Live::value_type> live, Cells& cells) {
            // The comparison is compiled for each width of a code or an account, and unrolled.
            const auto fixed = [&]<std::size_t... widths>(std::index_sequence<widths...>) {
                return ((last_bytes_.size() == widths + 1 &&
                         (append_run(table, live, cells, std::integral_constant<std::size_t, widths + 1>()), true)) ||
                        ...);
            };
            if (!fixed(std::make_index_sequence<24>())) append_run(table, live, cells, last_bytes_.size());
        }

    private:
        // Everything that copies a cell is inlined here: a cell like the one before costs a comparison and a copy.
        [[gnu::flatten]] void append_run(const DbfFile& table, std::span<const Live::value_type> live, Cells& cells,
                                         auto width) {
            for (const auto& [record, bytes] : live) {
                const bool null = is_null(*field_, bytes);
                if (!has_last_ || null != last_null_ ||
                    !is_same_cell(last_bytes_.data(), bytes + field_->offset, width)) {
                    renew(table, record, bytes, null);
                }
                push_copy(cells, last_);
            }
        }

        [[gnu::noinline]] void renew(const DbfFile& table, Record record, const char* bytes, bool null) {
            if (field_->type == FieldType::text && !null) {
                last_ = texts_.text(unpadded(*field_, bytes), table.header().page);
            } else {
                last_ = table.cell(*field_, record, bytes);
            }
            // A memo is read from its block, which the bytes only name.
            has_last_ = field_->type != FieldType::memo;
            last_null_ = null;
            std::memcpy(last_bytes_.data(), bytes + field_->offset, last_bytes_.size());
        }

        const DbfField* field_;
        SharedTexts texts_;
        std::string last_bytes_;
        bool last_null_ = false, has_last_ = false;
        Value last_;
    };

    // Column by column, so that each column's cell before stays at hand. A cell that cannot be read fails the read as
    // the first of them in the order of the records would.
    void take(std::span<const Live::value_type> live, std::vector<Cells>& columns, Records& records) {
        std::size_t failed_at = live.size();
        std::exception_ptr failure;
        for (std::size_t position = 0; position < sources_.size(); ++position) {
            Cells& cells = columns[position];
            const std::size_t before = cells.size();
            try {
                sources_[position].append(table_, live, cells);
            } catch (...) {
                if (cells.size() - before < failed_at) failure = std::current_exception();
                failed_at = std::min(failed_at, cells.size() - before);
            }
        }
        if (failure) std::rethrow_exception(failure);
        if (selection_.with_record_numbers) {
            for (const auto& [record, bytes] : live) {
                columns[sources_.size()].emplace_back(Decimal(record + 1));
                columns[sources_.size() + 1].emplace_back(*bytes == DbfHeader::deleted_mark);
            }
        }
        for (const auto& [record, bytes] : live) records.push_back(record);
    }

    void choose(const DbfField& field, std::size_t expected) {
        if (std::ranges::any_of(sources_, [&](const Source& source) { return source.field() == &field; })) return;
        sources_.emplace_back(field, expected);
        fields_.push_back(field);
    }

    Table table_of(std::vector<Cells> columns, std::size_t size) const {
        Table rows = Table::from_columns(fields_, std::move(columns), name_);
        while (rows.size() < size) rows.append();  // rows count even when the file has none of the columns
        return rows;
    }

    void sift_batch() {
        if (batch_records_.empty()) return;
        const Table rows = table_of(std::exchange(batch_, std::vector<Cells>(fields_.size())), batch_records_.size());
        for (ConstRow row : rows) {
            if (!selection_.where(row)) continue;
            for (std::size_t position = 0; Cells & cells : kept_) cells.push_back(row.value(position++));
            kept_records_.push_back(batch_records_[row.index()]);
        }
        batch_records_.clear();
    }

    const DbfFile& table_;
    const Selection& selection_;
    QString name_;
    Fields fields_;
    std::vector<Source> sources_;
    std::vector<Cells> kept_, batch_;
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

// The places of a column's different cells, as they come. A cell is known by the bytes of its field as they stand,
// padding and all, and by its null flag: the cells of a field have one width, so they are compared and hashed a word
// at a time, and a cell that has come before costs no allocation. Postings come in runs of the same account or code,
// so the cell before is tried first.
class DistinctCells {
public:
    DistinctCells(const DbfFile& table, const DbfField& field)
        : table_(table), field_(field), width_(std::size_t(field.width)), nullable_(field.null_mask != 0) {}

    quint32 place_of(Record record, const char* bytes) {
        const bool null = nullable_ && is_null(field_, bytes);
        if (!nulls_.empty() && nulls_[last_] == null && is_same_cell(last_cell(), bytes + field_.offset, width_)) {
            return last_;
        }
        return last_ = look_up(record, bytes, null);
    }

    // The places of these records' cells, one after another from `places`.
    void place(const Live& live, quint32* places) {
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
    static constexpr quint32 vacant = ~0U;

    struct Slot {
        quint32 hash = 0;
        quint32 place = vacant;
    };

    const char* last_cell() const { return kept_.data() + last_ * width_; }

    // Of a field without nulls.
    void place_run(const Live& live, quint32* places, auto width) {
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
        for (; slots_[at].place != vacant; at = (at + 1) & (slots_.size() - 1)) {
            const quint32 place = slots_[at].place;
            if (slots_[at].hash == quint32(hash) && nulls_[place] == null &&
                is_same_cell(kept_.data() + place * width_, cell, width_)) {
                return place;
            }
        }
        const auto place = quint32(nulls_.size());
        kept_.append(cell, width_);
        nulls_.push_back(null);
        hashes_.push_back(hash);
        values_.push_back(table_.cell(field_, record, bytes));
        slots_[at] = {quint32(hash), place};
        return place;
    }

    std::size_t slot_of(std::uint64_t hash) const { return (hash >> 32) & (slots_.size() - 1); }

    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 4), Slot{});
        for (quint32 place = 0; place < hashes_.size(); ++place) {
            std::size_t at = slot_of(hashes_[place]);
            while (slots_[at].place != vacant) at = (at + 1) & (slots_.size() - 1);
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
