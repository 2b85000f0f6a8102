#pragma once

// The pages of the import window.

#include "exchange/import/report_import.h"
#include "ui/exchange/page_frame.h"

namespace zelmina {

// "Список форм" has its column "Сохранить" once something was read.
void show_import_list(Grid& grid, ImportList& list, bool after_reading);

// A page for each table that was read, and then the status of the sender's forms. They look at the import, and must
// be removed before it reads again.
void add_preview_pages(PageFrame& frame, ReportImport& import);

// The filter of the switch "0.00".
RowTest rows_with_figures(const PreviewPage& page);

}  // namespace zelmina
