#pragma once

// 0503169 as other programs write it: what the import of its two parts shares.

#include "table/table.h"

namespace zelmina {
class YearFolder;
}

namespace zelmina::f169 {

// Every imported row is a detail line of the part and the side, marked as freshly imported.
void as_imported_line(Row row, int part, const QString& side);

// Blanks and the control characters that accounting programs leave in a text: 0, 1, the tab, the line ends, 28 to
// 31, 127, and the bytes 152 and 160 of their code page (U+0098 and the no-break blank).
QString without_stray_characters(QStringView text);

// An accounting program writes the code and the account in one field when it has only one: without any account the
// code's field holds the code and then the account; with accounts whose first has no code, the account's field holds
// the code first; else every code is padded with "0" to 20, none becoming twenty "0". The administrator of a code
// read so is unknown: "000".
void split_code_and_account(Table& rows);

// The treasury's text names no section: the chart's single section of the account where it gives one, else an income
// code's, an expense kind's, or else that of the sources.
void sections_by_chart_or_code(Table& rows, const YearFolder& folder);

}  // namespace zelmina::f169
