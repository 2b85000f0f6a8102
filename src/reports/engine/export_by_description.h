#pragma once

#include "reports/engine/creport.h"

namespace zelmina {

// Reshapes a form's export table into the layout that the Криста descriptions bound to it in `fil_kris` give.
// `rows` is the export table `ff`; `ssort` replaces the default order. The result has no columns when nothing is
// bound to the table, and is absent when a description lacks the table's section. A form with a layout of its own
// (ExchangeHooks::own_export_layout) gets that one, whatever the descriptions say.
std::optional<Table> export_by_description(const creport& report, const QString& ff, const Table& rows,
                                           const Columns& ssort = {});

}  // namespace zelmina
