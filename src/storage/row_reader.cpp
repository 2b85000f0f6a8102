#include "storage/row_reader.h"

#include <QFileInfo>
#include <cstring>

#include "storage/dbf_cell.h"

namespace zelmina {
namespace {

using Cells = std::vector<Value>;

// A condition is tried on this many rows at a time, so that the rejected ones never pile up.
constexpr std::size_t batch_size = 1024;

// The texts that a column has shown, by their bytes. It is a cache: a text takes the place of another one.
class SharedTexts {
public:
    explicit SharedTexts(std::size_t rows) : places_(std::bit_ceil(std::min<std::size_t>(rows * 2 + 1, 8192))) {}

    const QString& text(std::string_view bytes, CodePage page) {
        Place& place = places_[std::hash<std::string_view>{}(bytes) & (places_.size() - 1)];
        if (place.bytes != bytes) {
            place.bytes = bytes;
            place.text = decode(bytes, page);
        }
        return place.text;
    }

private:
    struct Place {
        std::string bytes;
        QString text;
    };
    std::vector<Place> places_;
};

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

    void add(Record record, const char* bytes) {
        auto cells = (selection_.where ? batch_ : kept_).begin();
        for (auto& [field, texts] : sources_) {
            if (field->type == FieldType::text && !is_null(*field, bytes)) {
                cells++->emplace_back(texts.text(unpadded(*field, bytes), table_.header().page));
            } else {
                cells++->push_back(table_.cell(*field, record, bytes));
            }
        }
        if (selection_.with_record_numbers) {
            cells[0].emplace_back(Decimal(record + 1));
            cells[1].emplace_back(*bytes == DbfHeader::deleted_mark);
        }
        (selection_.where ? batch_records_ : kept_records_).push_back(record);
        if (batch_records_.size() == batch_size) sift_batch();
    }

    RowsRead finish() {
        sift_batch();
        return {table_of(std::move(kept_), kept_records_.size()), std::move(kept_records_)};
    }

private:
    struct Source {
        const DbfField* field;
        SharedTexts texts;
    };

    void choose(const DbfField& field, std::size_t expected) {
        if (std::ranges::count(sources_, &field, &Source::field) > 0) return;
        sources_.push_back({&field, SharedTexts(field.type == FieldType::text ? expected : 0)});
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

// The places of a column's different bytes, as they come. The bytes are kept in one block, so that a cell that has
// come before costs a hash and a comparison.
class DistinctCells {
public:
    DistinctCells(const DbfFile& table, const DbfField& field) : table_(table), field_(field) {}

    quint32 place_of(Record record, const char* bytes) {
        const bool null = is_null(field_, bytes);
        const std::string_view cell = null ? std::string_view() : unpadded(field_, bytes);
        // Postings come in runs of the same account or code.
        if (!entries_.empty() && is_same(entries_[last_], cell, null)) return last_;
        const std::uint64_t hash = hash_of(cell) ^ null;

        if (entries_.size() * 2 >= slots_.size()) grow();
        // A slot keeps part of the hash, so that a search looks at the entry of a likely match only.
        std::size_t at = slot_of(hash);
        for (; slots_[at].place != vacant; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].hash == quint32(hash) && is_same(entries_[slots_[at].place], cell, null)) {
                return last_ = slots_[at].place;
            }
        }
        entries_.push_back({kept_.size(), quint32(cell.size()), null});
        kept_.append(cell);
        values_.push_back(table_.cell(field_, record, bytes));
        slots_[at] = {quint32(hash), quint32(entries_.size() - 1)};
        hashes_.push_back(hash);
        return last_ = slots_[at].place;
    }

    const Value& value(quint32 place) const { return values_[place]; }
    std::vector<Value> values() && { return std::move(values_); }

private:
    static constexpr quint32 vacant = ~0U;

    struct Slot {
        quint32 hash = 0;
        quint32 place = vacant;
    };
    struct Entry {
        std::size_t offset;
        quint32 size;
        bool null;
    };

    bool is_same(const Entry& entry, std::string_view cell, bool null) const {
        if (entry.null != null || entry.size != cell.size()) return false;
        const char* kept = kept_.data() + entry.offset;
        std::size_t at = 0;
        for (; at + 8 <= cell.size(); at += 8) {
            if (word_at(kept + at) != word_at(cell.data() + at)) return false;
        }
        for (; at < cell.size(); ++at) {
            if (kept[at] != cell[at]) return false;
        }
        return true;
    }

    static std::uint64_t word_at(const char* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        return word;
    }

    // Cells are short: words are taken whole, the last one overlapping the one before.
    static std::uint64_t hash_of(std::string_view bytes) {
        const char* data = bytes.data();
        const std::size_t size = bytes.size();
        std::uint64_t hash = 0x9e3779b97f4a7c15 * (size + 1);
        if (size >= 8) {
            for (std::size_t at = 0; at + 8 < size; at += 8) hash = (hash ^ word_at(data + at)) * 0xff51afd7ed558ccd;
            hash ^= word_at(data + size - 8);
        } else {
            std::uint64_t rest = 0;
            for (std::size_t at = 0; at < size; ++at) rest |= std::uint64_t(quint8(data[at])) << (8 * at);
            hash ^= rest;
        }
        hash ^= hash >> 33;
        hash *= 0xc4ceb9fe1a85ec53;
        return hash ^ (hash >> 33);
    }

    std::size_t slot_of(std::uint64_t hash) const { return (hash >> 32) & (slots_.size() - 1); }

    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 4), Slot{});
        for (quint32 place = 0; place < entries_.size(); ++place) {
            std::size_t at = slot_of(hashes_[place]);
            while (slots_[at].place != vacant) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = {quint32(hashes_[place]), place};
        }
    }

    const DbfFile& table_;
    const DbfField& field_;
    std::string kept_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> hashes_;  // of the entries
    std::vector<Slot> slots_;
    std::vector<Value> values_;
    quint32 last_ = 0;
};

RowsRead collect(const DbfFile& table, const Selection& selection, const Records& records) {
    RowCollector collector(table, selection, records.size());
    table.visit(records, [&](Record record, const char* bytes) { collector.add(record, bytes); });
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
    candidates.visit([&](Record record, const char* bytes) { collector.add(record, bytes); });
    return collector.finish();
}

std::vector<DistinctColumn> read_distinct(const DbfFile& table, const Columns& columns, const ValueTest& first_passes) {
    std::vector<DistinctCells> cells;
    for (const ColumnName& column : columns) cells.emplace_back(table, table.field(column));
    std::vector<QList<quint32>> places(columns.size());
    for (auto& column : places) column.reserve(table.header().count);
    std::vector<char> passes;  // by the place of the first column's value

    // Column by column through each block, so that one column's places stay at hand.
    std::vector<std::pair<Record, const char*>> live;
    const int size = table.header().record_size;
    table.visit_blocks([&](Record first, const char* bytes, Record count) {
        live.clear();
        for (Record record = first; record < first + count; ++record, bytes += size) {
            if (*bytes == DbfHeader::deleted_mark) continue;
            if (first_passes) {
                const quint32 place = cells[0].place_of(record, bytes);
                if (place == passes.size()) passes.push_back(first_passes(cells[0].value(place)));
                if (!passes[place]) continue;
                places[0].push_back(place);
            }
            live.emplace_back(record, bytes);
        }
        for (std::size_t position = first_passes ? 1 : 0; position < cells.size(); ++position) {
            DistinctCells& column = cells[position];
            QList<quint32>& column_places = places[position];
            for (const auto& [record, bytes] : live) column_places.push_back(column.place_of(record, bytes));
        }
    });

    std::vector<DistinctColumn> read;
    for (std::size_t position = 0; position < cells.size(); ++position) {
        read.push_back({std::move(cells[position]).values(), std::move(places[position])});
    }
    return read;
}

Records select_records(const DbfFile& table, const Selection& selection, const RecordIndex* index) {
    if (selection.where) return read_rows(table, selection, index).records;
    Records records;
    Candidates(table, selection, index).visit([&](Record record, const char*) { records.push_back(record); });
    return records;
}

Table read_records(const DbfFile& table, const Records& records) {
    return collect(table, {}, records).rows;
}

}  // namespace zelmina
