#pragma once

// Totals of income and source rows along a hierarchy of codes. Each row is put on the line of its reporting code;
// the result holds those rows and the totals above them, by line number.

#include "app/code_rules.h"

namespace zelmina {

struct CodeTotals {
    ReportingCodes codes;
    Table hierarchy;
    Columns taken;  // the columns that a row takes from its line
};

Recoded total_by_codes(const Context& context, const Table& details, const CodeTotals& totals);

// The income or source lines of 0503317, with their printed codes in `schem_str`.
Table lines_of_0503317(const Context& context, CodeKind kind, int month);

}  // namespace zelmina
