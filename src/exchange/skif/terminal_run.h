#pragma once

// The annual report of a local budget for the Skif-terminal (organisation types 4 and 5): the tables of the
// budget's consolidated forms, and the budget's annual file.
//
//     std::vector<Table> tables;
//     prepare_terminal(source, settings, tables);  // run_transfer() writes them into the file

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The tables in their order. Throws Stopped when a question is answered no or a map is missing (the tables made
// so far are in `made`), and Error when a table cannot be made.
void prepare_terminal(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made);

}  // namespace zelmina::skif
