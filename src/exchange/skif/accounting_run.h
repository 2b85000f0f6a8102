#pragma once

// The institutions' annual accounting report for the Skif-terminal: a table for each form, section and kind of
// financial support of one organisation's saved reports, and the institutions' annual file.
//
//     std::vector<Table> tables;
//     prepare_accounting(source, tables);  // run_transfer() writes them into the file

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The tables in their order. Throws Stopped when a map is missing (the tables made so far are in `made`), and
// Error when a table cannot be made.
void prepare_accounting(SkifSource& source, std::vector<Table>& made);

}  // namespace zelmina::skif
