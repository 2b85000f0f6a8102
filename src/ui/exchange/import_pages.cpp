/*
 * Sets up the grids of the import window: the list of forms, a preview page for each table that
 * was read, and the status page after them. Edits in these grids go straight into the ImportList
 * or the ReportImport through on_edit. The column functions and handlers hold references to the
 * import and its pages, so those must outlive the grids. rows_with_figures() gives the filter that
 * hides rows without amounts.
 */
#include "ui/exchange/import_pages.h"

#include "exchange/package/layout.h"
#include "reports/engine/cell_rules.h"
#include "table/amounts.h"
#include "ui/main/report_columns.h"

namespace zelmina {
namespace {

using namespace import_col;

// A row without a form code belongs to the summary; it gets no editable boxes and is styled apart
// from the forms.
bool is_form(ConstRow row) {
    return !row[form_kod].isEmpty();
}

GridColumns list_columns(bool after_reading) {
    const auto box = [](const FlagColumn& column, const char* caption) {
        return GridColumn{.column = column, .caption = caption, .width = 80, .editable = is_form};
    };
    GridColumns columns{{form_kod, "Код формы", 130},
                        {form_name, "Наименование", 760},
                        box(inc_ot, "Есть отчет"),
                        box(form_inc, "Отчет получен")};
    if (after_reading) columns.push_back(box(exp_inc, "Сохранить"));
    for (GridColumn& column : columns) {
        column.colour = [](ConstRow row) {
            // An invalid QColor means no colour of its own. Summary rows in error are left to
            // list_style(), which colours their text.
            return is_form(row) && ImportList::is_in_error(row) ? colour::error : QColor();
        };
    }
    return columns;
}

RowStyle list_style(ConstRow row) {
    if (is_form(row)) return {.text = row[inc_ot] ? QColor(53, 0, 106) : QColor(), .bold = row[form_inc]};
    return {.text = ImportList::is_in_error(row) ? alarm_colour : QColor(), .bold = true, .italic = true};
}

// The mark is only shown, so that the rows keep the sender's words.
void mark_unknown_kinds(GridColumn& shown, const ReportImport& import, const QString& mark) {
    // The column is copied into the lambda, while the import is held by reference and asked again
    // whenever a cell is computed.
    shown.computed = [&import, mark, column = TextColumn(shown.column)](ConstRow row) -> Value {
        return (import.is_of_unknown_kind(row) ? mark : QString()) + row[column];
    };
    if (shown.column != col::plat_mark) return;
    // The column's former colour function is copied into the new one before being replaced, so
    // rows of a known kind keep their usual colour.
    shown.colour = [&import, usual = shown.colour](ConstRow row) {
        return import.is_of_unknown_kind(row) ? colour::error : usual(row);
    };
}

GridColumns preview_columns(const PreviewPage& page, const ReportImport& import) {
    GridColumns columns;
    for (const ReportColumn& column : entry_columns(page.look, page.rows)) {
        GridColumn& shown = columns.emplace_back(grid_column(page.look, column));
        shown.frozen = false;
        if (column.field == col::plat_mark) mark_unknown_kinds(shown, import, "? ");
        if (column.field == package_col::org_name) mark_unknown_kinds(shown, import, "Нет ВФО для ИНН. ");
        if (!is_import_choice(column.field)) continue;

        shown.width = 84;
        if (!column.colours.empty() && column.colours.front().tint == Tint::error) shown.header_colour = colour::error;
        if (column.is_read_only) continue;
        // A null value means that the row offers no choice in this column, so it gets no editable
        // box there; false is an ordinary cleared box.
        shown.editable = [box = column.field](ConstRow row) { return !row.value(box).is_null(); };
    }
    return columns;
}

}  // namespace

void show_import_list(Grid& grid, ImportList& list, bool after_reading) {
    const Table& rows = list.rows();
    grid.set_row_style(list_style);
    grid.set_content(rows, list_columns(after_reading));
    grid.set_filling_column(form_name);
    // The filter looks at the list as it is now: a row does not vanish when its tick is cleared.
    grid.set_base_filter(
        [rows](ConstRow row) { return row.index() < rows.size() && ImportList::is_shown(rows[row.index()]); });
    grid.on_edit = [&list](const GridEdit& edit) {
        list.set_flag(edit.row, FlagColumn(edit.column), edit.value.as<bool>());
    };
    const auto in_error = rows.find(ImportList::is_in_error);
    if (in_error && !is_form(*in_error)) grid.set_current(rows.size() - 1);  // the whole summary comes into view
    grid.set_current(in_error ? in_error->index() : 0);
}

void add_preview_pages(PageFrame& frame, ReportImport& import) {
    for (std::size_t number = 0; const PreviewPage& page : import.pages()) {
        Grid* grid = frame.add_page(page.caption, page.rows, preview_columns(page, import), page.suspect);
        grid->set_current(page.opening_row);
        // The number is copied and then advanced, so each handler keeps the index of its own page:
        // 0 for the first, 1 for the second. After a choice the grid is given the page's rows
        // again, to show what choose() left in them.
        grid->on_edit = [&import, &page, grid, number = number++](const GridEdit& edit) {
            import.choose(number, edit.row, edit.column, edit.value.as<bool>());
            grid->update_rows(page.rows);
        };
    }
    // It has to come last, because the window looks for the status right after the last preview
    // page.
    if (import.status()) frame.add_status_page(*import.status(), import.status_is_out_of_order(), false);
}

RowTest rows_with_figures(const PreviewPage& page) {
    const Columns amounts = amount_columns(page.rows);
    // A table without amount columns keeps all its rows; otherwise the filter would leave it
    // empty.
    return [amounts](ConstRow row) { return amounts.empty() || has_amounts(row, amounts); };
}

}  // namespace zelmina
