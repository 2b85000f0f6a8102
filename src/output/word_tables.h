#pragma once

#include <QString>

namespace zelmina {

// Writes the tables of a .rtf or .doc document, as one HTML table, into a file that opens as a workbook, and returns
// its path. That is the document's with the extension ".XLS", where an earlier conversion is replaced; when a file of
// the user's is there, the name gets a number.
QString wd_xl(const QString& document);

}  // namespace zelmina
