#pragma once

// The annual report of a budget body for Skif3 (organisation types 1 to 3): the tables of one organisation's saved
// forms of the kinds of support 1, 2 and 3, and the budget's annual file.
//
//     std::vector<Table> tables;
//     prepare_skif3(source, settings, tables);  // run_transfer() writes them into the file

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The tables in their order. Throws Stopped when a question is answered no or a map is missing (the tables made
// so far are in `made`), and Error when a table cannot be made.
void prepare_skif3(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made);

// The tables that the per-form transfer of a budget body makes as this transfer does; 0503177's without its
// option that zeroes every code.
enum class Skif3Part {
    results,        // qf121
    balances,       // qf130, qf230, qf1302, qf2302
    execution_164,  // qf1641, qf1642, qf16422, qf1643
    execution_182,  // qf1821, qf1822, qf1823
    execution_382,  // the same from the consolidated `g_382`
    form_176,       // qf176
    incomes_127,    // qdox
    result_127,     // qras450
    sources_127,    // qist
    execution_137,  // qf1371, qf13712, qf13722, qf1373
    transfers_177,  // qf177
    execution_138,  // qf138
};
void prepare_skif3_part(SkifSource& source, const SkifSettings& settings, std::vector<Table>& made, Skif3Part part);

}  // namespace zelmina::skif
