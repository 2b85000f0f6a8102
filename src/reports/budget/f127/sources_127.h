#pragma once

#include "reports/budget/execution/source_report.h"

namespace zelmina {

// Sources of financing in the columns of 0503127, as 0503127b has them too.
class Sources127 : public SourceReport {
public:
    using SourceReport::SourceReport;

protected:
    static FormDescription sources_form(const RowTest& plan_is_exceeded);

    // The entered lines with their remainders and all totals, also those across the saved incomes and expenses.
    Table total_lines(Table lines, const Table& ist_fin, const Table& incomes, const Table& expenses,
                      const Totals& totals);

    // The steps that give the export table the lines and codes that Keysystems expects.
    KeysystemsSteps sources_steps();

private:
    void apply_masks(Table& lines) const;
    Table in_layout_of_0503317(const Table& rows, const KeysystemsFlags& flags);
    static void give_codes_and_lines(Table& rows, const Table& ist_fin);
    Table without_sub_kinds(Table rows, const Table& ist_fin) const;
};

}  // namespace zelmina
