#include "calc/postings/readings.h"

#include <QFileInfo>

#include "storage/file_system.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

thread_local TurnoverReadings* in_charge = nullptr;

bool covers(const Columns& read, const Columns& asked) {
    return read.empty() || (!asked.empty() && std::ranges::all_of(asked, [&](const ColumnName& column) {
               return column == post::mes || contains(read, column);
           }));
}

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
    QString path;
    FileStamp stamp;
    Columns columns;  // none: all
    Postings postings;
};

TurnoverReadings::TurnoverReadings() : outer_(in_charge) {
    if (!outer_) in_charge = this;
}

TurnoverReadings::~TurnoverReadings() {
    if (in_charge == this) in_charge = nullptr;
}

TurnoverReadings* TurnoverReadings::current() {
    return in_charge;
}

Postings TurnoverReadings::read(const QString& path, std::optional<int> month, const Columns& columns) {
    const QString file = QFileInfo(resolve_path(path)).absoluteFilePath();
    const std::optional<FileStamp> stamp = real_files().stamp(file);
    if (!stamp) return Postings::read_file(path, month, columns);  // which says what is missing

    auto reading = std::ranges::find(readings_, file, &Reading::path);
    if (reading == readings_.end()) {
        reading = readings_.insert(readings_.end(), {file, *stamp, columns, {}});
    } else if (reading->stamp != *stamp || !covers(reading->columns, columns)) {
        *reading = {file, *stamp, reading->stamp == *stamp ? joined(reading->columns, columns) : columns, {}};
    } else {
        return reading->postings.of_month(month).only(columns);
    }
    reading->postings = Postings::read_file(file, std::nullopt, reading->columns);
    return reading->postings.of_month(month).only(columns);
}

}  // namespace zelmina
