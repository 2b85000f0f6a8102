/*
 * Answers requests for postings out of whole-file readings, one for each path, and looks up
 * finished results by their inputs. read() compares the file's present stamp with the one stored,
 * reads the file again if the stamp or the columns do not suit, and lets the reading cut out the
 * month and columns asked for. A thread-local pointer names the object in charge, and its end also
 * drops the combinations that Postings keeps.
 */
#include "calc/postings/readings.h"

#include <QFileInfo>

#include "storage/file_system.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

thread_local TurnoverReadings* in_charge = nullptr;

// An empty list means all columns, on both sides: a reading of {a, b} covers {a, mes} but not {},
// which only a reading of everything covers. `mes` counts as present in any reading.
bool covers(const Columns& read, const Columns& asked) {
    return read.empty() || (!asked.empty() && std::ranges::all_of(asked, [&](const ColumnName& column) {
               return column == post::mes || contains(read, column);
           }));
}

// If either list is empty, that is all columns, the union must stay empty too; merging the names
// would narrow it.
Columns joined(const Columns& read, const Columns& asked) {
    if (read.empty() || asked.empty()) return {};
    Columns both = read;
    for (const ColumnName& column : asked) {
        if (!contains(both, column)) both.push_back(column);
    }
    return both;
}

}  // namespace

struct TurnoverReadings::Reading {
    struct Part {
        std::optional<int> month;
        Columns columns;
        Postings postings;
    };

    QString path;
    FileStamp stamp;
    Columns columns;  // none: all
    Postings postings;
    // What has been handed out of it. A form asks for the same month and columns as the one before, and gets the
    // same postings, so that what is worked out from them is found again without comparing them cell by cell.
    std::vector<Part> parts = {};

    Postings part(std::optional<int> month, const Columns& asked) {
        const auto known =
            std::ranges::find_if(parts, [&](const Part& part) { return part.month == month && part.columns == asked; });
        if (known != parts.end()) return known->postings;
        return parts.emplace_back(month, asked, postings.of_month(month).only(asked)).postings;
    }
};

// Only the outermost object takes charge. An inner one leaves the pointer alone, so its destructor
// returns early and the outer readings survive it.
TurnoverReadings::TurnoverReadings() : outer_(in_charge) {
    if (!outer_) in_charge = this;
}

TurnoverReadings::~TurnoverReadings() {
    if (in_charge != this) return;
    in_charge = nullptr;
    Postings::forget_kept_combinations();
}

TurnoverReadings* TurnoverReadings::current() {
    return in_charge;
}

Postings TurnoverReadings::read(const QString& path, std::optional<int> month, const Columns& columns) {
    const QString file = QFileInfo(resolve_path(path)).absoluteFilePath();
    const std::optional<FileStamp> stamp = real_files().stamp(file);
    if (!stamp) return Postings::read_file(path, month, columns);  // which says what is missing

    const auto known = std::ranges::find(readings_, file, &Reading::path);
    if (known != readings_.end() && known->stamp == *stamp && covers(known->columns, columns)) {
        return known->part(month, columns);
    }
    // A file that fails to be read leaves no reading behind.
    const bool widens = known != readings_.end() && known->stamp == *stamp;
    // The stamp was taken before the file is read, so a change made meanwhile shows as a different
    // stamp at the next request. After a change the old columns are not carried over.
    Reading read{file, *stamp, widens ? joined(known->columns, columns) : columns, {}};
    read.postings = Postings::read_file(path, std::nullopt, read.columns);
    Reading& kept = known == readings_.end() ? readings_.emplace_back(std::move(read)) : (*known = std::move(read));
    return kept.part(month, columns);
}

// The pointer leads into `results_` and lasts only until the next result is added, so remembered()
// copies from it at once.
const std::any* TurnoverReadings::result_of(const WorkedFrom& from) const {
    const auto known = std::ranges::find_if(results_, [&](const Result& kept) { return kept.from.is_identical(from); });
    return known == results_.end() ? nullptr : &known->result;
}

// Order counts in every list: the same tables given in another order are different inputs. The
// cheap comparisons come first, the postings last.
bool WorkedFrom::is_identical(const WorkedFrom& other) const {
    const auto same_tables = [](const Table& left, const Table& right) { return left.is_identical(right); };
    const auto same_values = [](const Value& left, const Value& right) { return left.is_identical(right); };
    return work == other.work && std::ranges::equal(values, other.values, same_values) &&
           std::ranges::equal(names, other.names, same_values) &&
           std::ranges::equal(tables, other.tables, same_tables) &&
           std::ranges::equal(postings, other.postings,
                              [](const Postings& left, const Postings& right) { return left.is_identical(right); });
}

}  // namespace zelmina
