#pragma once

// Reads a saved .xls back with python3-xlrd, and a PDF with Ghostscript, which share no code with what wrote them.

#include "support/tables.h"

namespace zelmina {

// A line for each row, its cells parted by "|", without the empty ones at its end. A number is written "#12.5", so
// that a text which looks like one is told apart; "*" comes before a bold cell, and around the bold part of one.
Lines xls_lines(const QString& path, int sheet = 1);

// A line for each merged range of a saved .xls, by rows: the text of its first cell and its first and last columns,
// "Итого|1|3".
Lines merged_cells(const QString& path, int sheet = 1);

// A line for each page of a workbook as the office prints it to PDF, read back by Ghostscript: the page's lines,
// trimmed and without the empty ones, parted by "|".
Lines printed_pages(const QString& path);

// A printed table read by the numbers of its columns: the line that numbers them ("#1|#2|…", empty when there is
// none), and what the line whose second cell is `code` prints under the column numbered `number` (empty when either
// is not there).
struct NumberedColumns {
    std::string numbers;
    QString under(const Lines& printed, const QString& code, int number) const;
};
NumberedColumns numbered_columns(const Lines& printed);

}  // namespace zelmina
