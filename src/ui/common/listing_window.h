#pragma once

#include "table/requests.h"
#include "ui/grid/grid_column.h"

class QWidget;

namespace zelmina {

// Rows that are read, not typed into: a text longer than a code, such as a name or what is wrong with a posting, breaks
// into lines rather than lose its end.
void wrap_long_texts(GridColumns& columns, const Table& rows);

// Shows the rows on a read-only grid with its tools, and waits.
void show_listing(QWidget* parent, const Listing& listing);

}  // namespace zelmina
