/*
 * Presents a table through shown_, a list of row numbers that arranged() builds from the filters
 * and orders, so the table's own rows are never moved. Setters that can change which lines appear
 * end in rearrange(), which resets the model only when that list differs; the rest store their
 * setting and at most signal a repaint. A cell's figure passes from held_value() through value(),
 * which scales it to the units, to text(). Filters, search and sum() therefore work on the scaled
 * figure, while the user's sort works on the held one.
 */
#include "ui/grid/grid_model.h"

#include <QFont>

#include "base/error.h"
#include "ui/common/icons.h"
#include "ui/grid/cell_text.h"

namespace zelmina {
namespace {

constexpr QColor faint{150, 150, 150};
constexpr QColor filtered_header{255, 226, 160};

// Each key is worked out once, before sorting, and only keys are compared. Rows with equal keys
// keep their incoming order in both directions, because descending swaps the operands: keys 2, 1,
// 2 for rows 5, 6, 7 give 5, 7, 6.
template <class KeyOfRow>
void sort_rows(std::vector<std::size_t>& rows, const KeyOfRow& key_of, Qt::SortOrder order) {
    std::vector<std::pair<decltype(key_of(0)), std::size_t>> keyed;
    for (std::size_t row : rows) keyed.emplace_back(key_of(row), row);
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& left, const auto& right) {
        return order == Qt::AscendingOrder ? left.first < right.first : right.first < left.first;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

// A long text is ordered by its beginning, as an index keeps it: names that share it stay in their listed order.
Value sort_key(Value value) {
    constexpr qsizetype compared_characters = 100;
    if (const QString* text = value.get_if<QString>(); text && text->size() > compared_characters) {
        return text->left(compared_characters);
    }
    return value;
}

// A QVariant holding an invalid colour would itself count as valid, so the view would not fall
// back to its own colour.
QVariant if_valid(const QColor& colour) {
    return colour.isValid() ? QVariant(colour) : QVariant();
}

}  // namespace

GridColumns plain_columns(const Table& table) {
    GridColumns columns;
    for (const Field& field : table.fields()) columns.push_back({field.name, field.name.name()});
    return columns;
}

void GridModel::set_content(Table rows, GridColumns columns) {
    // Must run before `rows` is moved from. Columns after a dropped one move down by one number.
    std::erase_if(columns, [&](const GridColumn& column) { return !column.computed && !rows.has(column.column); });
    beginResetModel();
    rows_ = std::move(rows);
    columns_ = std::move(columns);
    // Filters, sort, search and icons refer to columns by number, which means nothing among the
    // new columns. The base filter, default order, row style and units stay and apply to the new
    // table.
    filters_.clear();
    sort_.reset();
    search_.reset();
    header_icons_.clear();
    shown_ = arranged();
    endResetModel();
}

void GridModel::set_rows(Table rows) {
    rows_ = std::move(rows);
    rearrange();
}

void GridModel::set_base_filter(RowTest filter) {
    base_filter_ = std::move(filter);
    rearrange();
}

void GridModel::set_default_order(std::optional<KeyOf> order) {
    default_order_ = std::move(order);
    rearrange();
}

// Stores the filter and the order first, so that the lines are arranged once and the new filter
// never runs on the old rows.
void GridModel::set_view(Table rows, RowTest filter, std::optional<KeyOf> order) {
    base_filter_ = std::move(filter);
    default_order_ = std::move(order);
    set_rows(std::move(rows));
}

void GridModel::set_filters(std::vector<ColumnFilter> filters) {
    filters_ = std::move(filters);
    rearrange();
}

void GridModel::set_sort(std::optional<Sort> sort) {
    sort_ = sort;
    rearrange();
}

// A filter tests the scaled figure, so a change of units can change the lines: an amount of 2000
// is tested as 2 once thousands are on.
void GridModel::set_units(GridUnits units) {
    units_ = units;
    rearrange();
}

void GridModel::update_rows(Table rows) {
    // With a different row count the numbers in shown_ could point past the table's end, so the
    // lines are chosen anew. Otherwise a row keeps its line even if its new values would no longer
    // pass a filter or would sort elsewhere.
    if (rows.size() != rows_.size()) return set_rows(std::move(rows));
    rows_ = std::move(rows);
    repaint();
}

void GridModel::set_search(std::optional<Search> search) {
    search_ = std::move(search);
    repaint();
}

void GridModel::set_row_style(std::function<RowStyle(ConstRow)> style) {
    row_style_ = std::move(style);
    repaint();
}

// The icon is hidden while the grid is sorted by this column, as the sort's arrow takes its place.
void GridModel::set_header_icon(int column, const QIcon& icon) {
    header_icons_[column] = icon;
    repaint();
}

void GridModel::set_header_colour(int column, const QColor& colour) {
    if (column < 0 || std::exchange(columns_[column].header_colour, colour) == colour) return;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::set_bold(int column, bool bold) {
    // The test for no lines comes last, so that the flag is stored even then; without the test the
    // range would end at line -1.
    if (column < 0 || std::exchange(columns_[column].bold, bold) == bold || shown_.empty()) return;
    Q_EMIT dataChanged(index(0, column), index(int(shown_.size()) - 1, column), {Qt::FontRole});
}

void GridModel::set_wraps(int column, bool wraps, int most_lines) {
    if (column < 0) return;
    GridColumn& described = columns_[column];
    const bool is_same = described.wraps == wraps && described.most_lines == most_lines;
    described.wraps = wraps;
    described.most_lines = most_lines;
    if (is_same || shown_.empty()) return;
    Q_EMIT dataChanged(index(0, column), index(int(shown_.size()) - 1, column), {Qt::DisplayRole});
}

// The user's sort runs over the default order and is stable, so ties fall in the default order.
// Rows 0, 1, 2 with default keys 3, 1, 2 become 1, 2, 0; sorting those by keys A, B, A then gives
// 2, 0, 1.
std::vector<std::size_t> GridModel::arranged() const {
    std::vector<std::size_t> shown;
    for (ConstRow row : rows_) {
        const auto passes = [&](const ColumnFilter& filter) { return filter.passes(value(row, filter.column)); };
        if ((!base_filter_ || base_filter_(row)) && std::ranges::all_of(filters_, passes)) shown.push_back(row.index());
    }
    if (default_order_) {
        const auto key = [this](std::size_t row) { return (*default_order_)(rows_[row]); };
        sort_rows(shown, key, Qt::AscendingOrder);
    }
    if (sort_) {
        // Amounts shown in thousands are ordered by their roubles, not by the rounded figure.
        const auto key = [this](std::size_t row) { return sort_key(held_value(rows_[row], sort_->column)); };
        sort_rows(shown, key, sort_->order);
    }
    return shown;
}

void GridModel::rearrange() {
    std::vector<std::size_t> shown = arranged();
    // A reset makes the view drop its selection and current cell, so it is spared when the lines
    // are the same. The repaint below is still needed, as values, units or header marks may have
    // changed.
    if (shown != shown_) {
        beginResetModel();
        shown_ = std::move(shown);
        endResetModel();
    }
    repaint();
}

void GridModel::repaint() {
    if (columns_.empty()) return;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (!shown_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::optional<int> GridModel::line_of(std::size_t row) const {
    const auto found = std::ranges::find(shown_, row);
    return found == shown_.end() ? std::nullopt : std::optional(int(found - shown_.begin()));
}

Value::Kind GridModel::kind(int column) const {
    const GridColumn& described = columns_[column];
    if (!described.computed) return rows_.field(described.column).kind();
    // A computed column has no field to declare its kind, so the table's first row, shown or not,
    // decides for the whole column. Its function should give the same kind for each row.
    return rows_.empty() ? Value::Kind::text : described.computed(rows_.front()).kind();
}

bool GridModel::is_blocked(ConstRow row, int column) const {
    return columns_[column].blocked && columns_[column].blocked(row);
}

Value GridModel::held_value(ConstRow row, int column) const {
    if (is_blocked(row, column)) return {};
    const GridColumn& described = columns_[column];
    return described.computed ? described.computed(row) : row.value(described.column);
}

// With thousands on and one decimal, 1234500 becomes 1234.5. A value that is not a Decimal passes
// unchanged.
Value GridModel::value(ConstRow row, int column) const {
    const Value held = held_value(row, column);
    const Decimal* amount = held.get_if<Decimal>();
    return amount && is_scaled(row, column) ? Value((*amount / 1000).rounded(units_.decimals)) : held;
}

QString GridModel::mask(ConstRow row, int column) const {
    // A scaled cell ignores the column's own mask, which was made for the full amount. Two
    // decimals give "9 999 999 999 999.99".
    if (is_scaled(row, column)) {
        const QString whole = u"9 999 999 999 999"_s;
        return units_.decimals > 0 ? whole + u'.' + QString(units_.decimals, u'9') : whole;
    }
    return columns_[column].mask_of ? columns_[column].mask_of(row) : columns_[column].mask;
}

QString GridModel::text(ConstRow row, int column) const {
    if (is_blocked(row, column)) return u"-"_s;
    const GridColumn& described = columns_[column];
    // One asterisk stands for each character, so the length of the value still shows.
    if (described.secret) return {value(row, column).to_string().size(), u'*'};
    const int decimals = described.computed ? 2 : rows_.field(described.column).decimals;
    return cell_text(value(row, column), mask(row, column), decimals);
}

bool GridModel::is_editable(const QModelIndex& cell) const try {
    if (read_only_ || !cell.isValid()) return false;
    const GridColumn& column = columns_[cell.column()];
    const ConstRow row = row_at(cell.row());
    // A column without an `editable` rule takes no entry. Nor does a scaled cell, which shows a
    // rounded figure in thousands while the table holds the full amount.
    if (column.computed || !column.editable || is_scaled(row, cell.column()) || is_blocked(row, cell.column()))
        return false;
    // A null logical cell is drawn without a box, so there is nothing to tick.
    if (kind(cell.column()) == Value::Kind::logical && row.value(column.column).is_null()) return false;
    return column.editable(row);
} catch (const Error&) {
    return false;  // a cell whose rule fails takes no entry
}

bool GridModel::is_found(const QModelIndex& cell) const {
    return search_ && search_->matches(cell.column(), value(row_at(cell.row()), cell.column()));
}

// Adds the figures as shown, after rounding: two lines of 1400 in thousands without decimals add
// up to 2, not 3.
Decimal GridModel::sum(int column) const {
    Decimal total;
    for (std::size_t index : shown_) {
        const ConstRow row = rows_[index];
        if (row.get(col::calc_mark) != true) total += value(row, column).as<Decimal>();
    }
    return total;
}

QVariant GridModel::text_colour(ConstRow row, int column) const {
    // A valid colour from the row's style wins over the faint one for empty numbers.
    if (const QColor styled = row_style_ ? row_style_(row).text : QColor(); styled.isValid()) return styled;
    return kind(column) == Value::Kind::number && value(row, column).is_empty() ? QVariant(faint) : QVariant();
}

// An Error must not leave a paint event, where it would end the program with the user's work unsaved.
QVariant GridModel::data(const QModelIndex& cell, int role) const {
    // set_rows() replaces the table before shown_, so until rearrange() is done a line may name a
    // row past the new table's end.
    if (!cell.isValid() || shown_[cell.row()] >= rows_.size()) return {};
    try {
        return appearance(cell, role);
    } catch (const Error& error) {
        // Each role is asked for separately, so a failing colour rule marks the cell but leaves
        // its text readable, while a failing value shows the message in place of the text.
        if (role == Qt::BackgroundRole) return colour::error;
        return role == Qt::DisplayRole ? error.message() : QVariant();
    }
}

QVariant GridModel::appearance(const QModelIndex& cell, int role) const {
    const ConstRow row = row_at(cell.row());
    const int column = cell.column();
    // A blocked logical cell is not a box, so it falls through to text() and shows a centred "-".
    const bool is_box = kind(column) == Value::Kind::logical && !is_blocked(row, column);
    switch (role) {
        case Qt::DisplayRole: return is_box ? QVariant() : text(row, column);
        case Qt::CheckStateRole:
            if (!is_box || value(row, column).is_null()) return {};
            return value(row, column).as<bool>() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (is_blocked(row, column)) return int(Qt::AlignCenter);
            return int(Qt::AlignVCenter | (kind(column) == Value::Kind::number ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::BackgroundRole:
            if (is_found(cell)) return colour::found;
            return columns_[column].colour ? if_valid(columns_[column].colour(row)) : QVariant();
        case Qt::ForegroundRole: return text_colour(row, column);
        case Qt::FontRole: {
            const RowStyle style = row_style_ ? row_style_(row) : RowStyle();
            // Only the attributes set here override the view's font; its family and size remain.
            QFont font;
            if (style.bold || columns_[column].bold) font.setBold(true);
            if (style.italic) font.setItalic(true);
            if (style.struck_out) font.setStrikeOut(true);
            return font;
        }
        default: return {};
    }
}

QVariant GridModel::headerData(int column, Qt::Orientation orientation, int role) const {
    // GridHeader asks for column -1 when the pointer is beyond the last column, and gets an empty
    // answer.
    if (orientation != Qt::Horizontal || column < 0 || column >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole: return columns_[column].caption;
        case header_note_role: return columns_[column].note;
        case Qt::BackgroundRole:
            // The filter's colour hides the column's own until the filter is removed.
            if (std::ranges::count(filters_, column, &ColumnFilter::column) > 0) return filtered_header;
            return if_valid(columns_[column].header_colour);
        case Qt::DecorationRole:
            if (sort_ && sort_->column == column) {
                return icon(sort_->order == Qt::AscendingOrder ? Glyph::ascending : Glyph::descending);
            }
            return header_icons_.contains(column) ? header_icons_.at(column) : QIcon();
        case Qt::FontRole: {
            QFont font;
            font.setUnderline(columns_[column].underlined);
            return font;
        }
        default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& cell) const {
    // A logical cell is never marked as editable, so the view opens no text editor over its box,
    // even where is_editable() is true.
    const bool typed = is_editable(cell) && kind(cell.column()) != Value::Kind::logical;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (typed ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

}  // namespace zelmina
