#pragma once

// Export tables in the layout of the older exchange: the administrator apart from the code, printed codes as line
// numbers and numbered amount columns. `rows` is a form's export table with the personal account `lic_ch`.

#include "table/table.h"

namespace zelmina {

class Context;

Table older_layout_117r(const Context& context, Table rows);
Table older_layout_117i(const Context& context, Table rows);
Table older_layout_184(const Context& context, Table rows);

}  // namespace zelmina
