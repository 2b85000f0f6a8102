/*
 * Groups a table's live records by owner and keeps the deleted ones apart, so that a selection
 * finds its records without reading the table. The constructor fills the groups in one scan; after
 * that note_written() and note_deleted() must be told of each change, or find() and reusable()
 * answer for an older state. All three move records through place(), which looks up in group_of_
 * the group that has a record now.
 */
#include "storage/record_index.h"

#include "base/text.h"

namespace zelmina {

OwnerColumns::OwnerColumns(const DbfFile& table)
    : table_(table),
      organisation_(table.header().find(col::org_id)),
      month_(table.header().find(col::month_n)),
      inn_(table.header().find(col::inn)) {}

Owner OwnerColumns::of(Record record, const char* bytes) const {
    const auto number = [&](const DbfField* field) -> std::optional<Decimal> {
        if (!field || !field->is_numeric()) return std::nullopt;
        const Value value = table_.cell(*field, record, bytes);
        return value.is_null() ? std::nullopt : std::optional(value.as<Decimal>());
    };
    std::optional<QString> inn;
    if (inn_ && inn_->is_text()) {
        const Value value = table_.cell(*inn_, record, bytes);
        if (!value.is_null()) inn = rtrim(value.as<QString>());
    }
    return {number(organisation_), number(month_), std::move(inn)};
}

SelectedOwners::SelectedOwners(const Selection& selection) {
    if (selection.month) month_ = Decimal(*selection.month);
    other_months_ = selection.other_months;
    if (selection.inns) {
        inns_.emplace();
        for (const QString& inn : *selection.inns) inns_->push_back(rtrim(inn));
        std::ranges::sort(*inns_);
    }
    // A missing list admits every organisation, while an empty one admits none.
    if (!selection.organisations) return;
    organisations_.emplace(selection.organisations->begin(), selection.organisations->end());
    std::ranges::sort(*organisations_);
}

bool SelectedOwners::contains(const Owner& owner) const {
    // With month 5 selected, an owner of month 6 or of no month is rejected, but passes when
    // other_months_ is set; month 5 does the opposite.
    if (month_ && (owner.month != month_) != other_months_) return false;
    if (inns_ && !(owner.inn && std::ranges::binary_search(*inns_, *owner.inn))) return false;
    return !organisations_ || (owner.organisation && std::ranges::binary_search(*organisations_, *owner.organisation));
}

RecordIndex::RecordIndex(const DbfFile& table) {
    const OwnerColumns owners(table);
    table.visit([&](Record record, const char* bytes) {
        place(record, *bytes == DbfHeader::deleted_mark ? deleted_ : live_[owners.of(record, bytes)]);
    });
}

void RecordIndex::place(Record record, std::set<Record>& group) {
    // A new record must follow the last known one directly, since at() throws on a gap.
    if (record == group_of_.size()) group_of_.push_back(nullptr);
    // These pointers last because std::map does not move its elements and no group is removed,
    // even an emptied one.
    std::set<Record>*& present = group_of_.at(record);
    if (present == &group) return;
    if (present) present->erase(record);
    group.insert(group.end(), record);
    present = &group;
}

Records RecordIndex::find(const Selection& selection) const {
    Records found;
    const SelectedOwners selected(selection);
    const auto take = [&](const auto& group) {
        if (selected.contains(group.first)) found.insert(found.end(), group.second.begin(), group.second.end());
    };
    if (selection.organisations) {
        // The set drops repeated organisations, whose records would otherwise be found twice.
        for (const int id : std::set(selection.organisations->begin(), selection.organisations->end())) {
            // A missing month and INN sort before present ones, so this is the organisation's
            // first group.
            auto group = live_.lower_bound({id});
            while (group != live_.end() && group->first.organisation == Decimal(id)) take(*group++);
        }
    } else {
        std::ranges::for_each(live_, take);
    }
    // Groups come in the order of owners: {0, 3} followed by {1} must become 0, 1, 3.
    std::ranges::sort(found);
    return found;
}

Records RecordIndex::reusable(std::size_t count) const {
    return {deleted_.begin(), std::next(deleted_.begin(), std::min(count, deleted_.size()))};
}

void RecordIndex::note_written(const DbfFile& table, const Records& records, QByteArrayView bytes) {
    const OwnerColumns owners(table);
    // `bytes` holds the records back to back, in the order of `records`, each record_size long.
    for (const char* next = bytes.data(); const Record record : records) {
        place(record, *next == DbfHeader::deleted_mark ? deleted_ : live_[owners.of(record, next)]);
        next += table.header().record_size;
    }
}

void RecordIndex::note_deleted(const Records& records) {
    for (const Record record : records) place(record, deleted_);
}

}  // namespace zelmina
