#pragma once

#include <QString>

namespace zelmina {

// Everything that decides which controls of the main window can be used.
struct WindowState {
    bool report_open = false;
    bool consolidating = false;  // "Свод"
    bool organisation_chosen = false;
    bool all_kinds = false;     // the tab "все"
    bool report_month = false;  // the month shown is the one being reported
    bool view_only = false;
    bool cross_layout = false;
    bool workbook_chosen = false;
    bool control_open = false;
    bool panel_shown = false;

    // Of the open report.
    bool has_rows = false;
    bool changed = false;
    bool has_removed_rows = false;
    bool empties_saved = false;  // the working copy holds none of the rows of a saved report
    bool has_picker = false;
    bool has_scheme = false;
    bool has_frozen_columns = false;
    bool can_consolidate = false;
    bool adds_rows = false;
    bool removes_rows = false;
    QString add_row_tip = {};  // what a new row is made of, when the form says

    // One organisation's report is in the entry grid.
    bool entering() const { return report_open && !consolidating && organisation_chosen; }
    bool writable() const { return report_month && !view_only && !all_kinds && !consolidating; }
    bool editing() const { return entering() && writable(); }
    bool shows_figures() const { return report_open && (consolidating || organisation_chosen); }

    bool can_save() const { return editing() && (has_rows || changed); }
    // An explanatory note is built anew for the organisation chosen, so without one there is nothing to delete.
    bool can_delete() const { return can_save() || (!report_open && workbook_chosen && organisation_chosen); }
    bool can_create() const { return editing() && !has_rows; }
    bool can_pick_codes() const { return editing() && has_picker; }
    bool can_calculate() const { return editing() || (report_open && consolidating); }
    // Without a report or without an organisation it recalculates saved reports in a batch, which writes: not on the
    // tab "все", where nothing is written.
    bool can_total() const {
        if (entering()) return report_month;
        return report_month && !view_only && !all_kinds && !consolidating && (report_open || organisation_chosen);
    }
    bool can_add_row() const { return editing() && adds_rows; }
    bool can_remove_row() const { return editing() && removes_rows; }
    bool can_print() const { return shows_figures() && !(consolidating && cross_layout); }
    bool can_import() const { return organisation_chosen && writable(); }
    bool can_export() const { return !report_open && !view_only; }
    bool can_control() const { return !report_open && !consolidating && !control_open && !panel_shown && !all_kinds; }
    bool must_offer_saving() const { return editing() && changed && (has_rows || has_removed_rows || empties_saved); }
};

}  // namespace zelmina
