#pragma once

// A workbook of one sheet of plain cells, as another program exports one: texts and numbers, no styles, no
// formulas. It goes straight into its zip, so making it needs no office.
//
//     write_plain_workbook(path, u"Расходы"_s, {{u"Наименование"_s, u"Сумма"_s}, {u"Связь"_s, 12.5_dec}}, {40, 14});

#include <QString>
#include <vector>

#include "table/value.h"

namespace zelmina {

// Rows from the first; a null cell is left out, a date or a logical is written as its text.
using PlainRows = std::vector<std::vector<Value>>;

// As .xlsx. `widths` are those of the first columns, in characters.
void write_plain_workbook(const QString& path, const QString& sheet_name, const PlainRows& rows,
                          const std::vector<double>& widths = {});

}  // namespace zelmina
