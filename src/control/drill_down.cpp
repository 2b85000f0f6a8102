/*
 * Keeps the level at which a control result is being read, with the title and the row filter that
 * belong to it. Rows are never removed: each step only replaces the filter, so an index stays
 * valid at every level.
 */
#include "control/drill_down.h"

namespace zelmina {
namespace {

RowTest shares(ConstRow chosen, const Columns& columns) {
    // The key is copied out of the row, as the test is stored and called after `chosen` is gone.
    return [columns, key = chosen.key(columns)](ConstRow row) { return row.key(columns) == key; };
}

}  // namespace

using namespace control_col;

DrillDown::DrillDown(const ControlResult& result, QString title)
    : rows_(result.rows), several_(result.vsego), list_title_(std::move(title)) {
    // Sets the first title and filter.
    go_back();
}

void DrillDown::go_down(std::size_t index) {
    const ConstRow row = rows_[index];
    const QString formula = row[nfo].trimmed();
    if (level_ == Level::line) {
        level_ = Level::organisation;
        title_ = "Контрольные суммы по формуле " + formula + " для организации: " + row[korg].trimmed();
        filter_ = [is_own = shares(row, {nn, col::inn})](ConstRow one) {
            return is_own(one) && !is_separator_row(one);
        };
        return;
    }
    // Remembered only on leaving the list, so going back from any depth returns to that row.
    if (level_ == Level::list) left_at_ = index;
    level_ = Level::line;
    title_ = "Контрольные суммы по формулe " + formula + " для организаций. ";
    filter_ = shares(row, {nn, nstr, ngr});
}

std::size_t DrillDown::go_back() {
    level_ = Level::list;
    title_ = list_title_;
    // A result for one organisation has no total rows to pick out, so its filter stays empty.
    filter_ = several_ ? is_over_all_organisations : RowTest();
    return left_at_;
}

}  // namespace zelmina
