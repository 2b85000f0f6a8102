#pragma once

// The per-form transfer of the annual report: the tables of the forms of the budget's own organisation rows,
// and a SKIF file for each per-form description of the year folder.
//
//     SkifSettings settings = SkifSettings::load(context);
//     run_per_form(context, settings);  // tells the user what was made

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The tables in the order in which the run makes them. Throws Stopped when a question is answered no or a map is
// missing (the tables made so far are in `made`), and Error when a table cannot be made.
void prepare_per_form(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made);

// The start steps, the tables and the files. Failures are shown; the codes of the forms whose files were made.
std::vector<QString> run_per_form(const Context& context, SkifSettings& settings);

}  // namespace zelmina::skif
