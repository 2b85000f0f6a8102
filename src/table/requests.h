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
    RowTest starts_at = {};                  // the cursor starts on the first row that passes
};

// Asks the user for codes from a dictionary. The answer has the ticked rows, with all columns of the dictionary
// and the ticks `rep_mark` and, where offered, `rep_kosgu`.
struct PickRequest {
    // What a second column of ticks puts the code's KOSGU into.
    enum class KosguMark { none, account, correspondent_account };

    QString form_voc;   // the dictionary's key in the form list: "FVoc_Dohod"
    Table report = {};  // the rows whose codes are marked beforehand
    // When given, even empty, nothing is ticked: a double click chooses the one code that takes its place.
    std::optional<QString> replaced_code = {};
    RowTest filter = {};             // the dictionary rows that are offered
    std::optional<Table> rows = {};  // offered in place of the dictionary's own
    Columns shown = {};              // the columns to show besides the ticks; none: all
    KosguMark kosgu_mark = KosguMark::none;
    bool with_editing = false;  // the whole editor, and not a narrow list that can only be sorted and filtered
};

}  // namespace zelmina
