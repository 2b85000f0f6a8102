#pragma once

// Saved reports as export tables, which every format starts from.

#include "table/table.h"

namespace zelmina {

class creport;

// Under what name an organisation's rows leave.
struct ExportLabel {
    int org_id = 0;
    QString inn, org_name, plat_mark;
};

enum class ExportRows {
    as_saved,
    summed,  // the lines of organisations with one label are added up
};

// `saved` are rows of the loaded report, as saved_rows() gives them. The result has the columns of export_structure()
// and a blank `mdk`. Rows without amounts, and those of organisations without a label, are left out.
Table export_table(const creport& report, const Table& saved, const std::vector<ExportLabel>& labels,
                   ExportRows mode = ExportRows::as_saved);

}  // namespace zelmina
