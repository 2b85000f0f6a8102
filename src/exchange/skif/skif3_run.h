#pragma once

// The annual report of a budget body for Skif3 (organisation types 1 to 3): the tables of one organisation's saved
// forms of the kinds of support 1, 2 and 3, and the budget's annual file.
//
//     run_skif3(context, settings);  // tells the user what was made

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The tables in their order. Throws Stopped when a question is answered no or a map is missing (the tables made
// so far are in `made`), and Error when a table cannot be made.
void prepare_skif3(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made);

// The start steps, the tables and the file. Failures are shown; true when the file was made.
bool run_skif3(const Context& context, SkifSettings& settings);

}  // namespace zelmina::skif
