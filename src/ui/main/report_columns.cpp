#include "ui/main/report_columns.h"

#include "reports/engine/cell_rules.h"
#include "ui/dictionaries/editor_columns.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

// About twenty letters: the beginning of a name tells the line among its neighbours.
constexpr int narrowest_name = 150;
// Most names of the forms' lines are read whole in so many lines; a longer one is read whole in its tooltip, so that a
// screen still shows enough lines to compare their figures.
constexpr int most_name_lines = 4;

QColor colour_of(Tint tint) {
    switch (tint) {
        case Tint::computed: return colour::computed;
        case Tint::error: return colour::error;
        case Tint::warning: return colour::warning;
        case Tint::inactive: return {212, 208, 200};
        case Tint::confirmed: return {0, 255, 64};
        case Tint::option: return {198, 255, 255};
        case Tint::none: break;
    }
    return {};
}

// The form's column is the two together, so the second says which it goes on with.
QString continuation_note(const FormDescription& form, const ReportColumn& column) {
    if (!column.continued) return {};
    const auto continued = std::ranges::find(form.columns, *column.continued, &ReportColumn::field);
    if (continued == form.columns.end()) return u"продолжение"_s;
    const QString number = continued->caption.section(u'.', 0, 0).trimmed();
    const bool is_numbered = !number.isEmpty() && std::ranges::all_of(number, [](QChar c) { return c.isDigit(); });
    return is_numbered ? u"продолжение графы "_s + number : u"продолжение: "_s + continued->caption.trimmed();
}

}  // namespace

GridColumn grid_column(const FormDescription& form, const ReportColumn& column, bool flags_control_lines) {
    return {
        .column = column.field,
        .caption = column.caption.trimmed(),
        .width = column.width,
        .mask = column.input_mask,
        .frozen = column.is_frozen,
        .in_units = column.is_amount && column.in_roubles,
        .out_of_units = form.counted_lines,
        .underlined = column.has_picker,
        .wraps = column.wraps,
        .codes_in_view = column.codes_in_view,
        .note = continuation_note(form, column),
        .mask_of = column.row_mask,
        .colour = [&form, column, flags_control_lines](
                      ConstRow row) { return colour_of(cell_tint(form, column, row, flags_control_lines)); },
    };
}

void let_name_give_way(Grid& grid) {
    const GridColumns& columns = grid.model().columns();
    const ColumnName name = widest_name_column(columns);
    const auto named = std::ranges::find(columns, name, &GridColumn::column);
    grid.set_wraps(name, true, most_name_lines);
    grid.set_filling_column(name, named == columns.end() ? narrowest_name : std::min(named->width, narrowest_name));
}

}  // namespace zelmina
