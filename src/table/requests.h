#pragma once

// The requests of Dialogs that carry rows.

#include "table/table.h"

namespace zelmina {

struct ListedColumn {
    ColumnName column;
    QString caption;
    int width = 0;  // in pixels; 0 fits the content
};

// Rows that the user is shown. The title says what follows from them.
struct Listing {
    QString title;
    Table rows;
    std::vector<ListedColumn> columns = {};  // none: all, under their own names
    RowTest in_error = {};                   // the rows shown in red
};

// Asks the user for codes from a dictionary.
struct PickRequest {
    QString form_voc;                // the dictionary's key in the form list: "FVoc_Dohod"
    Table report = {};               // the rows whose codes are marked beforehand
    QString replaced_code = {};      // when given, one code is chosen to take its place
    RowTest filter = {};             // the dictionary rows that are offered
    std::optional<Table> rows = {};  // offered in place of the dictionary's own
};

}  // namespace zelmina
