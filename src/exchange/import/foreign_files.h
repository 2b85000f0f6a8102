#pragma once

// Reports of other programs: workbooks of Парус, 1С, Криста and the tax service, Word documents, and Keysystems
// text files, read through the chosen form's import maps into the form's export layout. The form and the
// organisation are the import's target; the user chooses the file.

#include "exchange/import/reader.h"

namespace zelmina {

// Both read as the choices' variant says.
std::optional<ImportedFile> read_mapped_workbook(const ReadRequest& request);
std::optional<ImportedFile> read_keysystems_text(const ReadRequest& request);

// The corrections of the rows that a map gave, before they are shaped into the export layout and after.
void correct_read_rows(Table& rows, const QString& form_number, const QString& alias, const QString& way,
                       ImportVariant variant);
void correct_shaped_rows(Table& rows, const QString& alias, int type, ImportVariant variant);

}  // namespace zelmina
