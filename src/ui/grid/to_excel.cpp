/*
 * Copies what a grid shows into a table of its own and turns that into a workbook. The type of
 * each column is settled first, and the cells are then filled to match it, so the two steps must
 * agree on what is stored as a value and what as text.
 */
#include "ui/grid/to_excel.h"

#include "output/report_generator.h"
#include "ui/common/widget_dialogs.h"
#include "ui/grid/grid_header.h"
#include "ui/output/show_workbook.h"

namespace zelmina {
namespace {

Field sheet_field(const GridModel& model, int column) {
    // Names come from the position, c1, c2 and so on, so they cannot clash even when two columns
    // share a caption.
    const ColumnName name(u"c%1"_s.arg(column + 1));
    const GridColumn& described = model.columns()[column];
    // A date stays a date, which the workbook shows in its own format and can order by.
    if (model.kind(column) == Value::Kind::date) return date_field(name);
    // Ticks land here as well and become text.
    if (model.kind(column) != Value::Kind::number) return memo_field(name);
    if (described.in_units && model.units().thousands) return number_field(name, 20, model.units().decimals);
    // A computed column takes a plain amount field; any other copies its source field under the
    // new name.
    return described.computed ? amount_field(name) : model.rows().field(described.column).renamed(name);
}

}  // namespace

GridSheet sheet_of(const GridModel& model, const QString& title) {
    GridSheet sheet{title};
    for (int column = 0; column < model.columnCount(); ++column) {
        sheet.captions << plain_caption(model.columns()[column].caption);
        sheet.cells.add_column(sheet_field(model, column));
    }
    for (int line = 0; line < model.rowCount(); ++line) {
        const ConstRow shown = model.row_at(line);
        const Row row = sheet.cells.append();
        for (int column = 0; column < model.columnCount(); ++column) {
            const Field& field = sheet.cells.fields()[column];
            // The sheet's own field decides, not the model's column: numbers and dates go in raw,
            // the rest as the text on screen.
            const bool as_stored = field.is_numeric() || field.kind() == Value::Kind::date;
            row.set(column, as_stored ? model.value(shown, column) : Value(model.text(shown, column)));
        }
    }
    return sheet;
}

void to_excel(const GridSheet& sheet, QWidget* parent) {
    WidgetDialogs dialogs(parent->window());
    show_workbook(parent, save_for_viewing(quick_report({sheet.cells, sheet.title, sheet.captions}, dialogs)));
}

}  // namespace zelmina
