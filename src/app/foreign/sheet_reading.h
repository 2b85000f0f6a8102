#pragma once

// Reads one sheet of a foreign workbook into an intermediate table of text columns `n1`, `n2` ...: the rows
// between the start key word and the end key word (or a last row), both found by text search. The whole used
// range crosses from the office in one block and is searched in memory; the file is never changed.

#include <QStringList>

#include "base/error.h"
#include "platform/workbook.h"
#include "table/table.h"

namespace zelmina {

struct SheetLayout {
    QString start_key = {};  // the data begin in the row after it; empty: in the first row
    int start_column = 0;    // searched first; 0: none
    QString end_key = {};    // the data end with its row, which is read too; empty: at the last row
    int end_column = 0;
    int sheet = 0;         // among the visible sheets; 0: the one the workbook opens on
    int last_row = 0;      // without an end key word, counted from the start key word's row; 0 is 2000
    int rows_removed = 0;  // dropped before the start key word is sought, when there is one
};

// How a key word is sought: as `find_key` does, or as the register window does, in one search of the whole sheet
// column by column, from the cell below the first of the key word's column, that first cell last.
enum class KeySearch { column_first, by_columns };

// What tells the readings apart.
struct ReadingOptions {
    int columns = 200;
    bool removes_top_rows = true;
    KeySearch key_search = KeySearch::column_first;
};

struct SheetReading {
    Table cells;           // text columns n1 ... up to the options' columns; amounts as "1234.50" right-aligned in 20
    QStringList warnings;  // cells that could not be read, rows that were left out
};

// The file holds no such key word: a diagnostic reading, without key words, shows what it holds.
class KeyWordMissing : public Error {
public:
    enum class Which { start, end };
    KeyWordMissing(const QString& message, Which which) : Error(message), which(which) {}

    Which which;
};

constexpr int cell_text_width = 234;
// A number cell is stored as its text with two decimals, right-aligned in this many characters.
constexpr int number_text_width = 20;

// Throws, naming the file, when the file cannot be opened, a key word is not found or the sheet is absent.
SheetReading read_sheet(const QString& path, const SheetLayout& layout, const ReadingOptions& options = {});

// The same over cells already read (the used range from A1), for tests and for callers that hold the block.
// `errors` are the cells whose values could not be read; `where` names the sheet in messages.
SheetReading read_cells(const CellBlock& cells, const CellRanges& errors, const SheetLayout& layout,
                        const ReadingOptions& options, const QString& where);

// The row (from 1) of the first cell that holds the key word, 0 when none does. Sought first in the column, then
// in it and the next, then in the whole sheet by whole content and by part; case is ignored, and each search
// looks at the first cell of its range last.
int find_key(const CellBlock& cells, const QString& key, int column);

}  // namespace zelmina
