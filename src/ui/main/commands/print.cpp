/*
 * Prints the open report as it is seen: current row, zero-row switch, 0503317 choice, visible rows
 * and units are all taken from the frame. The report must get its settings before print_form reads
 * it.
 */
#include "reports/engine/print.h"

#include "ui/main/commands/commands.h"
#include "ui/main/consolidation_bar.h"
#include "ui/main/report_frame.h"
#include "ui/main/view_bar.h"
#include "ui/output/show_workbook.h"

namespace zelmina {

void print_report(MainWindow& window) {
    const GridUnits units = window.frame().view_bar().units();
    window.report()->point_at(window.frame().report_row());
    window.report()->show_zero_rows(window.frame().view_bar().zero_rows->isChecked());
    window.report()->print_by_317(window.frame().consolidation_bar().options().ch317);
    const auto workbook = print_form(*window.report(), window.frame().shown_rows(), {units.thousands, units.decimals});
    if (workbook) show_workbook(&window, *workbook);
}

}  // namespace zelmina
