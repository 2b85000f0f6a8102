#include "storage/row_reader.h"

#include <QFileInfo>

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
        // The records themselves have the last word, also over the index.
        const auto check = [&](Record record, const char* bytes) {
            if (*bytes == DbfHeader::deleted_mark && !selection_.with_deleted) return;
            if (!names_owners(selection_) || is_selected(owners.of(record, bytes), selection_)) visitor(record, bytes);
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
