#include "ui/main/report_columns.h"

#include "reports/engine/cell_rules.h"

namespace zelmina {
namespace {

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

}  // namespace

GridColumn grid_column(const FormDescription& form, const ReportColumn& column, bool flags_control_lines) {
    return {
        .column = column.field,
        .caption = column.caption.trimmed(),
        .width = column.width,
        .mask = column.input_mask,
        .frozen = column.is_frozen,
        .in_units = column.is_amount,
        .underlined = column.has_picker,
        .mask_of = column.row_mask,
        .colour = [&form, column, flags_control_lines](
                      ConstRow row) { return colour_of(cell_tint(form, column, row, flags_control_lines)); },
    };
}

}  // namespace zelmina
