#pragma once

#include "dictionaries/editor.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

// The columns of the main grid. They ask the editor what may be edited, so they outlast a change of mode.
GridColumns browsing_columns(const DictionaryEditor& editor);
// The same columns for the open record, with the codes of their pick lists.
GridColumns record_columns(const DictionaryEditor& editor);

// The widest of the name columns, which takes the room that the others leave; empty when there is none.
ColumnName widest_name_column(const GridColumns& columns);

// The names in a row, joined, when the cursor stands on one of them; otherwise empty.
QString full_name_at(const DictionaryEditor& editor, ConstRow row, const ColumnName& current);

}  // namespace zelmina
