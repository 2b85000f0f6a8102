#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "ui/grid/conditions.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

// The header's role that gives a column's `note`.
inline constexpr int header_note_role = Qt::UserRole;

// A table seen through filters, a sort and units, none of which alters its rows.
// A "line" is a position on the screen and a "row" a position in the table.
class GridModel : public QAbstractTableModel {
public:
    struct Sort {
        int column;
        Qt::SortOrder order;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Drops the user's sort and filters. A column that the table lacks is left out.
    void set_content(Table rows, GridColumns columns);
    // These choose and order the lines anew.
    void set_rows(Table rows);
    void set_base_filter(RowTest filter);
    void set_default_order(std::optional<KeyOf> order);
    void set_view(Table rows, RowTest filter, std::optional<KeyOf> order);
    void set_filters(std::vector<ColumnFilter> filters);
    void set_sort(std::optional<Sort> sort);
    void set_units(GridUnits units);
    // These leave every line where it is.
    void update_rows(Table rows);
    void set_search(std::optional<Search> search);
    void set_row_style(std::function<RowStyle(ConstRow)> style);
    void set_header_icon(int column, const QIcon& icon);
    void set_header_colour(int column, const QColor& colour);
    void set_bold(int column, bool bold);
    void set_wraps(int column, bool wraps, int most_lines);
    void set_read_only(bool read_only) { read_only_ = read_only; }

    const Table& rows() const { return rows_; }
    const GridColumns& columns() const { return columns_; }
    const std::vector<std::size_t>& shown_rows() const { return shown_; }
    const std::vector<ColumnFilter>& filters() const { return filters_; }
    const std::optional<Sort>& sort_state() const { return sort_; }
    GridUnits units() const { return units_; }

    ConstRow row_at(int line) const { return rows_[shown_[line]]; }
    std::optional<int> line_of(std::size_t row) const;
    Value::Kind kind(int column) const;
    // In the units shown; null in a blocked cell.
    Value value(ConstRow row, int column) const;
    // As it is held, in roubles whatever the units; null in a blocked cell.
    Value held_value(ConstRow row, int column) const;
    QString mask(ConstRow row, int column) const;
    QString text(ConstRow row, int column) const;
    bool is_editable(const QModelIndex& cell) const;
    bool is_found(const QModelIndex& cell) const;
    // Over the lines shown, without the total lines.
    Decimal sum(int column) const;

    int rowCount(const QModelIndex& = {}) const override { return int(shown_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(columns_.size()); }
    QVariant data(const QModelIndex& cell, int role) const override;
    QVariant headerData(int column, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& cell) const override;

private:
    std::vector<std::size_t> arranged() const;
    void rearrange();
    void repaint();
    bool is_scaled(ConstRow row, int column) const {
        const GridColumn& described = columns_[column];
        return units_.thousands && described.in_units && !(described.out_of_units && described.out_of_units(row));
    }
    bool is_blocked(ConstRow row, int column) const;
    QVariant appearance(const QModelIndex& cell, int role) const;
    QVariant text_colour(ConstRow row, int column) const;

    Table rows_;
    GridColumns columns_;
    std::vector<std::size_t> shown_;
    RowTest base_filter_;
    std::optional<KeyOf> default_order_;
    std::vector<ColumnFilter> filters_;
    std::optional<Sort> sort_;
    GridUnits units_;
    std::optional<Search> search_;
    std::function<RowStyle(ConstRow)> row_style_;
    std::map<int, QIcon> header_icons_;
    bool read_only_ = false;
};

}  // namespace zelmina
