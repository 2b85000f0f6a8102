#pragma once

// Reports of other programs: workbooks of Парус, 1С, Криста and the tax service, Word documents, and Keysystems
// text files, read through the chosen form's import maps into the form's export layout. The form and the
// organisation are the import's target; the user chooses the file.

#include "exchange/import/reader.h"

namespace zelmina {

// Both read as the choices' variant says.
std::optional<ImportedFile> read_mapped_workbook(const ReadRequest& request);
std::optional<ImportedFile> read_keysystems_text(const ReadRequest& request);
// A Криста XML file read against the form's description `cnd_` + code + ".xml" of the year folder; the page
// tables that `fil_kris` binds to the form become its rows through its Криста map.
std::optional<ImportedFile> read_krista_file(const ReadRequest& request);

// The code of the form's description: the base table's own, or one of the kind of support (1, 2 or 3; 0 for
// any other) for the forms that Криста keeps apart by it: "g_268" with kind 1 is "168B", "K_387M" is "387".
QString krista_description_code(QStringView base, int kind);

// The corrections of the rows that a map gave, before they are shaped into the export layout and after.
void correct_read_rows(Table& rows, const QString& form_number, const QString& alias, const QString& way,
                       ImportVariant variant);
void correct_shaped_rows(Table& rows, const QString& alias, int type, ImportVariant variant);

}  // namespace zelmina
