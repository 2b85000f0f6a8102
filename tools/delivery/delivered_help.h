#pragma once

#include "table/table.h"

namespace zelmina {

// Appends the pages of data/help.md to the help table.
void add_delivered_help(Table& forminfo);

}  // namespace zelmina
