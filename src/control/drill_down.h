#pragma once

#include "control/result.h"

namespace zelmina {

// The three levels at which a result over several organisations is read: its totals, one of their lines for every
// organisation, and the whole formula for one of these. Rows are named by their position in the result.
class DrillDown {
public:
    enum class Level { list, line, organisation };

    DrillDown(const ControlResult& result, QString title);

    const Table& rows() const { return rows_; }
    bool has_levels() const { return several_; }
    Level level() const { return level_; }
    const RowTest& filter() const { return filter_; }
    const QString& title() const { return title_; }

    // From a line's organisations to the one of this row; from anywhere else to the organisations of its line.
    void go_down(std::size_t row);
    // To the list. Returns the row from which it was left.
    std::size_t go_back();

private:
    Table rows_;
    bool several_;
    QString list_title_, title_;
    Level level_ = Level::list;
    RowTest filter_;
    std::size_t left_at_ = 0;
};

}  // namespace zelmina
