/*
 * Cuts the data rows out of a sheet and returns them as a table of text columns n1, n2 and so on,
 * with warnings for the user. A reading from a file first picks a visible sheet and takes its
 * cells and formula errors; the rest works on that block alone. There the start key word is
 * sought, the rows down to it are dropped, and the end key word is sought in what remains. A
 * missing key word ends the reading with an exception, whereas cut-off data and formula errors
 * only add warnings.
 */
#include "app/foreign/sheet_reading.h"

#include <QFileInfo>

#include "base/error.h"
#include "base/text.h"
#include "platform/cell_names.h"

namespace zelmina {
namespace {

constexpr int default_last_row = 2000;

// Numbers get two decimals and are padded on the left to a common width, so they line up as text;
// other values are cut to the column width.
QString cell_text(const Value& value) {
    if (const auto* number = value.get_if<Decimal>()) return number->to_string(2).rightJustified(number_text_width);
    if (value.is_empty()) return {};
    return value.to_string().left(cell_text_width);
}

// What the search compares: a number as it would be typed.
QString searched_text(const CellBlock& cells, int row, int column) {
    // Rows may differ in length and the searches step over a full rectangle, so a position outside
    // a row counts as an empty cell.
    if (row < 0 || row >= int(cells.size()) || column < 0 || column >= int(cells[row].size())) return {};
    const Value& value = cells[row][column];
    if (const auto* number = value.get_if<Decimal>()) return number->to_string();
    return value.is_empty() ? QString() : value.to_string();
}

enum class Match { part, whole };

// A whole match trims the cell but not the key, so a key with outer spaces can match only as a
// part. An empty key is part of every text, which is why the callers turn it away first.
bool matches(const QString& text, const QString& key, Match match) {
    if (match == Match::whole) return text.trimmed().compare(key, Qt::CaseInsensitive) == 0;
    return text.contains(key, Qt::CaseInsensitive);
}

int width_of(const CellBlock& cells) {
    std::size_t width = 0;
    for (const auto& row : cells) width = std::max(width, row.size());
    return int(width);
}

// Row by row over the columns [first, last] (0-based; last < 0 for all), from the cell after the range's first.
int search(const CellBlock& cells, const QString& key, int first, int last, Match match) {
    const int rows = int(cells.size());
    int width = 0;
    for (const auto& row : cells) width = std::max(width, int(row.size()));
    // At least one column remains even for an empty block, which keeps the divisor below above
    // zero.
    if (last < 0) last = std::max(width - 1, first);
    const int columns = last - first + 1;
    const long cells_in_range = long(rows) * columns;
    // Counting from 1 and wrapping puts the first cell last: in 3 rows of 2 columns, step 1 looks
    // at row 0, column 1, and step 6 comes back to row 0, column 0. The result is a row counted
    // from 1, leaving 0 for not found.
    for (long step = 1; step <= cells_in_range; ++step) {
        const long at = step % cells_in_range;
        const int row = int(at / columns), column = first + int(at % columns);
        if (matches(searched_text(cells, row, column), key, match)) return row + 1;
    }
    return 0;
}

// Column by column over the whole sheet, from the cell below row 1 of the column (1-based; 0 as 1), by any part of
// a cell; that cell comes last.
int search_by_columns(const CellBlock& cells, const QString& key, int column) {
    if (key.isEmpty()) return 0;
    const int rows = int(cells.size()), first_column = std::max(column, 1);
    // The width is stretched to the wanted column, so the starting point lies inside the range
    // even when the sheet is narrower. With 10 rows and column 3, first is 20 and step 1 looks at
    // 21: the second row of the third column. After the last column the search wraps to the first.
    const long cells_in_sheet = long(rows) * std::max(width_of(cells), first_column);
    const long first = long(first_column - 1) * rows;
    for (long step = 1; step <= cells_in_sheet; ++step) {
        const long at = (first + step) % cells_in_sheet;
        const int row = int(at % rows);
        if (matches(searched_text(cells, row, int(at / rows)), key, Match::part)) return row + 1;
    }
    return 0;
}

// "n1", "n2" ...: the names of the intermediate table's columns.
std::vector<Value> name_row(int width) {
    std::vector<Value> names;
    for (int n = 1; n <= width; ++n) names.emplace_back(u"n"_s + QString::number(n));
    return names;
}

// Dropping more rows than there are gives an empty block.
CellBlock rows_from(const CellBlock& cells, int first) {
    return CellBlock(cells.begin() + std::min<std::size_t>(first, cells.size()), cells.end());
}

}  // namespace

// Goes from narrow to wide, and the first stage with a hit decides: the given column, then that
// column with its right neighbour, then the whole sheet. There a cell equal to the key is
// preferred to an earlier one that merely contains it. Column 0 goes straight to the whole sheet.
int find_key(const CellBlock& cells, const QString& key, int column) {
    if (key.isEmpty()) return 0;
    if (column > 0) {
        if (const int row = search(cells, key, column - 1, column - 1, Match::part)) return row;
        if (const int row = search(cells, key, column - 1, column, Match::part)) return row;
    }
    if (const int row = search(cells, key, 0, -1, Match::whole)) return row;
    return search(cells, key, 0, -1, Match::part);
}

// Row numbers for messages and for matching the error ranges are worked out from the top of the
// block, so the block must begin at row 1 and column 1 of the sheet.
SheetReading read_cells(const CellBlock& cells, const CellRanges& errors, const SheetLayout& layout,
                        const ReadingOptions& options, const QString& where) {
    const auto find = [&](const CellBlock& in, const QString& key, int column) {
        return options.key_search == KeySearch::by_columns ? search_by_columns(in, key, column)
                                                           : find_key(in, key, column);
    };
    // Top rows are dropped only when a start key word is to be sought; without one the data begin
    // at the block's first row.
    const int removed = options.removes_top_rows && !layout.start_key.isEmpty() ? layout.rows_removed : 0;
    const CellBlock searched = rows_from(cells, removed);
    const int start = find(searched, layout.start_key, layout.start_column);
    if (start == 0 && !layout.start_key.isEmpty()) {
        throw KeyWordMissing(u"Ключевое слово начала не найдено\n«%1», %2"_s.arg(layout.start_key, where),
                             KeyWordMissing::Which::start);
    }
    // The row found counts from 1, so dropping that many rows takes the key word's row away too.
    const CellBlock data = rows_from(searched, start);

    // The end key word is sought with the row of column names above the data, as the sheet stands once the rows
    // down to the start key word's have given way to it: the search reaches that row's first cell last, and so the
    // first data row early. The end key word's row is then the data row before the row found.
    int last_row = layout.last_row > 0 ? layout.last_row : default_last_row;
    // The last row is counted with the row of column names as row 1, not from the top of the
    // sheet: 50 allows 49 data rows, and the default allows 1999.
    int data_rows = last_row - 1;
    if (!layout.end_key.isEmpty()) {
        CellBlock named = data;
        named.insert(named.begin(), name_row(std::min(options.columns, width_of(cells))));
        const int end = find(named, layout.end_key, layout.end_column);
        if (end == 0) {
            throw KeyWordMissing(u"Ключевое слово конца не найдено\n«%1», %2"_s.arg(layout.end_key, where),
                                 KeyWordMissing::Which::end);
        }
        // A key word in the 11th data row is found in row 12 of the named block, so 11 rows are
        // read and the key word's own row is the last of them.
        data_rows = end - 1;
    }

    SheetReading reading;
    // With 3 rows removed and the key word in row 5 of the rest, the data begin in sheet row 9.
    const int first_sheet_row = removed + start + 1;
    // Compared before the count is cut to the rows present, since afterwards it could no longer
    // exceed the limit. Starting at row 9 with 49 rows allowed, the warning names rows 9-57.
    if (layout.end_key.isEmpty() && int(data.size()) > data_rows) {
        reading.warnings << u"%1: прочитаны строки %2-%3, ниже есть еще данные. Задайте в настройках ключевое слово "
                            u"конца или номер последней строки."_s.arg(where)
                                .arg(first_sheet_row)
                                .arg(first_sheet_row + data_rows - 1);
    }
    data_rows = std::min(data_rows, int(data.size()));
    // Taken from the whole block, not from the data alone, so a wide heading above the key word
    // still counts towards the number of columns.
    const int width = std::min(options.columns, width_of(cells));

    Fields fields;
    for (int n = 1; n <= width; ++n)
        fields.push_back(text_field(ColumnName(u"n"_s + QString::number(n)), cell_text_width));
    // Filled with empty values beforehand, so the cells that a short row lacks stay empty.
    std::vector<std::vector<Value>> columns(width, std::vector<Value>(data_rows));
    for (int row = 0; row < data_rows; ++row) {
        const int filled = std::min(width, int(data[row].size()));
        for (int column = 0; column < filled; ++column) columns[column][row] = cell_text(data[row][column]);
    }
    reading.cells = Table::from_columns(std::move(fields), std::move(columns));

    QStringList unread;
    const int last_sheet_row = first_sheet_row + data_rows - 1;
    for (const CellRange& range : errors) {
        // Each error range is clipped to the rows and columns read: one over rows 5 to 14, with
        // data from row 9, reports 9 to 14. Errors elsewhere on the sheet are not mentioned.
        for (int row = std::max(range.row, first_sheet_row); row < range.row + range.rows && row <= last_sheet_row;
             ++row) {
            for (int column = range.column; column < range.column + range.columns && column <= width; ++column) {
                unread << cell_name(row, column);
            }
        }
    }
    if (!unread.isEmpty()) {
        reading.warnings << u"%1: не прочитаны ячейки %2, в них ошибка формулы; они взяты пустыми."_s.arg(
            where, unread.join(u", "));
    }
    return reading;
}

SheetReading read_sheet(const QString& path, const SheetLayout& layout, const ReadingOptions& options) {
    if (!QFileInfo(path).isFile()) throw Error(u"Нет файла %1"_s.arg(path));
    const Workbook book = Workbook::open(path);
    // Sheet numbers in a layout count visible sheets only: if the first of three is hidden, number
    // 2 means the third.
    std::vector<int> visible;
    for (int number = 1; number <= book.sheet_count(); ++number) {
        if (!book.sheet(number).is_hidden()) visible.push_back(number);
    }
    // Without a sheet number the sheet that the workbook opens on is read, as its author left it.
    int wanted = layout.sheet;
    // The active sheet's number in the book is turned into its place among the visible ones; if it
    // is hidden, the first visible sheet is taken.
    if (wanted <= 0) {
        const auto active = std::ranges::find(visible, book.active_sheet());
        wanted = active == visible.end() ? 1 : int(active - visible.begin()) + 1;
    }
    // This also stops a book with no visible sheet, where wanted is at least 1 and the list is
    // empty.
    if (wanted > int(visible.size())) throw Error(u"В файле %1 нет листа %2"_s.arg(path).arg(wanted));
    const Sheet sheet = book.sheet(visible[wanted - 1]);
    const CellRange used = sheet.used_range();
    const QString where = u"лист «%1» файла %2"_s.arg(sheet.name(), path);
    return read_cells(sheet.read(used), sheet.error_cells(used), layout, options, where);
}

}  // namespace zelmina
