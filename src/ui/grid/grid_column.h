#pragma once

#include <QColor>

#include "table/table.h"

namespace zelmina {

// Colours that mean the same in every grid.
namespace colour {
inline constexpr QColor computed{234, 234, 223};
inline constexpr QColor error{247, 139, 136};
inline constexpr QColor warning{255, 255, 139};
inline constexpr QColor found{128, 255, 128};
}  // namespace colour

struct GridChoice {
    Value value;  // what the cell takes
    QString text = {};
};

inline bool always(ConstRow) {
    return true;
}

// How a grid shows one column of its table. Logical columns are check boxes, with null as a blank cell.
struct GridColumn {
    ColumnName column;
    QString caption;
    int width = 0;          // in pixels; 0 fits the content. Numbers and codes widen their column rather than be cut.
    QString mask = {};      // see cell_text.h
    bool frozen = false;    // the leading run of such columns stays in place while the grid is frozen
    bool in_units = false;  // an amount that follows Grid::set_units()
    RowTest out_of_units = {};  // the rows where it does not: they count people
    bool underlined = false;    // tells that a double click offers a choice
    // A result that nobody types into: its amount columns are as wide as the widest figure among them, not as the
    // widest amount that their fields can hold.
    bool fits_figures = false;
    // A text longer than the column breaks into lines at its width, and its row grows to hold them all, or as many as
    // `most_lines` where it is given: the last of them then ends with "…", and the tooltip holds the whole text.
    bool wraps = false;
    int most_lines = 0;
    // A list of codes in a cell has room for so many accounts; a longer one is cut after a whole code.
    int codes_in_view = 3;
    QColor header_colour = {};
    bool bold = false;    // its cells stand out, as those that a filter of the rows looks at
    QString note = {};    // a smaller line under the caption, of what the caption alone does not tell
    bool secret = false;  // a password: shown and typed as asterisks

    RowTest editable = {};  // none: read-only; `always` for every row
    RowTest blocked = {};   // the cell has no meaning in this row and shows a dash
    std::function<QString(ConstRow)> mask_of = {};
    std::function<QColor(ConstRow)> colour = {};   // the background; an invalid colour is the usual one
    std::function<Value(ConstRow)> computed = {};  // shown, read-only, in place of a column of the table
    std::vector<GridChoice> choices = {};          // the cell is edited with a drop-down list
};

using GridColumns = std::vector<GridColumn>;

// Every column of the table under its own name.
GridColumns plain_columns(const Table& table);

// Amounts in thousands are rounded for the eye and cannot be edited.
struct GridUnits {
    bool thousands = false;
    int decimals = 2;

    friend bool operator==(const GridUnits&, const GridUnits&) = default;
};

// A cell that the user changed.
struct GridEdit {
    std::size_t row;  // in the table, whatever the sort and the filters
    ColumnName column;
    Value value;                             // as the field stores it
    std::optional<std::size_t> choice = {};  // which of the column's choices it was
};

// A row set apart from the others, such as the one being edited elsewhere or a deleted one.
struct RowStyle {
    QColor text = {};
    bool bold = false;
    bool struck_out = false;
    bool italic = false;
};

}  // namespace zelmina
