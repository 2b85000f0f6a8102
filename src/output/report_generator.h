#pragma once

// What the report generator makes of any table.

#include "base/dialogs.h"
#include "platform/workbook.h"
#include "table/table.h"

namespace zelmina {

struct GeneratorData {
    Table rows;  // a field `klient` is never shown
    QString title;
    QStringList captions = {};  // of the fields in their order; a field without one goes by its name
};

// Every field under its caption, with widths and formats chosen from the values.
Workbook quick_report(const GeneratorData& data, Dialogs& dialogs);

// A layout for e_report::read_layout() that shows every field, for the user to complete.
Workbook first_layout(const GeneratorData& data);

// The names of the fields and the rows under them, unformatted.
Workbook bare_workbook(const Table& rows);

// "Символьный тип": numbers become texts with two decimals, and zeros empty ones.
Table numbers_as_text(const Table& rows);

// A file that the desktop opens as a new workbook, not yet saved anywhere. It lasts until the program ends.
QString save_for_viewing(const Workbook& book);

}  // namespace zelmina
