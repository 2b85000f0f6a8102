/*
 * Turns a prepared export into tabs of a PageFrame: one for each exported table, then the
 * control's result if it has deviations, the discrepancy pages and the status of the forms. The
 * helpers build the columns, choose their colours and decide whether a page counts as alarming.
 * add_prepared_pages() fixes the order and needs a run that holds a preparation; a discrepancy
 * page can also be added alone.
 */
#include "ui/exchange/export_pages.h"

#include "app/stamp_order.h"
#include "calc/totals/link_totals.h"
#include "exchange/export/discrepancy_pages.h"
#include "exchange/export/export_run.h"
#include "exchange/package/layout.h"
#include "exchange/package/shown_columns.h"
#include "reports/engine/creport.h"
#include "ui/common/listing_window.h"
#include "ui/control/result_columns.h"
#include "ui/exchange/page_frame.h"
#include "ui/main/report_columns.h"

namespace zelmina {
namespace {

// Of a form's own colours the page keeps those of the plan and of the cash balances.
bool keeps_colours(const QString& ei_alias, const ColumnName& column) {
    // The plan loses its colours only when the alias contains 127_i. With an alias containing 178,
    // c[4] keeps its colours and c[7] loses them; with neither 178 nor 779 in it, both lose them.
    if (column == col::plan) return !ei_alias.contains(u"127_i");
    return (ei_alias.contains(u"178") || ei_alias.contains(u"779")) &&
           contains({col::c[3], col::c[4], col::c[5], col::c[6]}, column);
}

void add_table_page(PageFrame& frame, const ExportPage& page, const Table& rows, bool keysystems) {
    const FormDescription& form = page.report->description();
    // The exported part 3 of 0503128 carries the control line of the whole form as a check sum, not as an error.
    const bool flags_control_lines = form.dynamic999 && !page.ei_alias.contains(u"128_3");
    // A control line among the rows is itself the alarm, and the page opens on it; without one the
    // grid's own current row is left as it is.
    const auto failed_line = flags_control_lines ? rows.find(is_control_line) : std::nullopt;
    bool is_alarming = failed_line.has_value();

    GridColumns columns{{col::inn, "ИНН (код) организации", 100},
                        {package_col::org_name, "Наименование организации", 150},
                        {col::plat_mark, "ВФО", 50}};
    // Forms of different base tables that share the table say which row is whose.
    if (rows.has(package_col::form_num)) columns.push_back({package_col::form_num, "Код формы", 90});
    for (ReportColumn column : exported_columns(*page.report, rows, keysystems)) {
        // Cleared before the alarm test below, so that a colour the page does not show cannot make
        // it alarming. The loop holds a copy, so the source column keeps its colours.
        if (!keeps_colours(page.ei_alias, column.field)) column.colours.clear();
        columns.push_back(grid_column(form, column, flags_control_lines));
        columns.back().underlined = false;
        for (const ReportColumn::Colour& colour : column.colours) {
            is_alarming |= colour.tint == Tint::error && rows.any(colour.when);
        }
    }
    columns.push_back({package_col::mdk, "Примечания", 190});

    Grid* grid = frame.add_page(page.caption, rows, columns, is_alarming);
    if (failed_line) grid->set_current(failed_line->index());
}

GridColumns result_columns() {
    GridColumns columns = operand_columns();
    columns.insert(std::ranges::find(columns, ColumnName(control_col::nstr), &GridColumn::column),
                   {control_col::ngod, "Год", 60});
    columns.insert(columns.end(), {{control_col::treb, "Допустимо. Требуются пояснения", 150}, {col::inn, "ИНН", 100}});
    for (GridColumn& column : columns) column.colour = deviation_colour;
    return columns;
}

// A double click shows one operand of every organisation, and the next one the whole result again.
void add_result_page(PageFrame& frame, const ExportControl& control) {
    using namespace control_col;
    Grid* grid = frame.add_page("МДК", control.rows, result_columns(), true);
    grid->setToolTip("ДвЩелМыши -закрыть(открыть)\nподробный просмотр.");
    // With by_totals the page first shows only the rows over all organisations; otherwise the test
    // is empty.
    const RowTest overview = control.by_totals ? is_over_all_organisations : RowTest();
    grid->set_base_filter(overview);
    // The key has no organisation in it, so the rows of every organisation with the clicked
    // operand match. is_narrowed lives in the handler itself, which is why the lambda is mutable:
    // the first double click turns it true, the second false again.
    grid->on_double_click = [grid, overview, is_narrowed = false](std::size_t clicked, const GridColumn&) mutable {
        const Columns operand{nfo, kodf, nstr, col::kod, ngr, nn};
        const RowTest is_same = [operand, key = grid->rows()[clicked].key(operand)](ConstRow row) {
            return row.key(operand) == key;
        };
        is_narrowed = !is_narrowed;
        grid->set_base_filter(is_narrowed ? is_same : overview);
        grid->set_current(clicked);
        return true;
    };
}

// Opens on the first form of this shipment.
void add_status_page(PageFrame& frame, const Shipment& shipment, Stamp sent_as) {
    const Table& stamps = *shipment.status;
    // A row is in order when its dback is exactly a comma; a single row with another value marks
    // the whole page.
    const bool is_out_of_order = stamps.any([](ConstRow row) { return row[dback] != u","; });
    Grid* grid = frame.add_status_page(stamps.without({stamp_column(Stamp::krista)}), is_out_of_order, true);
    // The row is sought in the full table, but its index serves the grid too, since without()
    // takes away a column and no rows.
    if (const auto first = stamps.find(equals(stamp_column(sent_as), shipment.time))) grid->set_current(first->index());
}

}  // namespace

void add_discrepancy_page(PageFrame& frame, const DiscrepancyPage& page) {
    GridColumns columns = page.columns.empty() ? plain_columns(page.rows) : GridColumns();
    for (const ListedColumn& listed : page.columns) columns.push_back({listed.column, listed.caption, listed.width});
    // A name, such as that of an investment object, is read on lines beside the codes and amounts of its row.
    wrap_long_texts(columns, page.rows);
    for (GridColumn& column : columns) {
        if (contains(page.amounts, column.column)) column.mask = discrepancy_amount_mask.toString();
        column.colour = [in_row = page.deviation_row, is_deviation = contains(page.deviation_cells, column.column),
                         amount = AmountColumn(column.column)](ConstRow row) {
            // row[amount] is read only in deviation cells, as && stops before it elsewhere; this
            // matters because AmountColumn is made for text columns too. A 0 in a deviation cell
            // stays plain unless deviation_row takes the row.
            return (in_row && in_row(row)) || (is_deviation && row[amount] != 0) ? deviation_to_correct : QColor();
        };
    }
    frame.add_page(page.caption, page.rows, columns, true);
}

void add_prepared_pages(PageFrame& frame, const Context& context, const ExportRun& run) {
    const Shipment& shipment = run.prepared()->shipment;
    const bool keysystems = export_format(run.target()).stamp() == Stamp::keysystems;
    for (const ExportPage& page : run.prepared()->pages)
        add_table_page(frame, page, shipment.tables.at(page.ei_alias), keysystems);

    const ExportControl& control = run.controlled();
    if (control.has_deviations()) add_result_page(frame, control);
    for (const DiscrepancyPage& page : discrepancy_pages(context, shipment.inn, control.findings)) {
        add_discrepancy_page(frame, page);
    }
    // With the two fixed pages, three tables and no findings count() is 5, so index 4, the third
    // table, comes to the front. The status page is added later and stays behind it.
    frame.setCurrentIndex(frame.count() - 1);
    if (shipment.status) add_status_page(frame, shipment, *export_format(run.target()).stamp());
}

}  // namespace zelmina
