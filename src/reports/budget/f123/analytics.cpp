// What the two analytic parts of 0503123 do alike.

#include "reports/budget/f123/f123.h"

namespace zelmina {

// Holds the steps that both analytic parts share when a user picks codes or looks for errors, and
// the test of an import's source. `open_voc` settles on a cell through `cell_to_pick_for`, finds
// the picker for its column and hands both to `pick_codes`. `codes_picker` builds such a picker
// out of a part's own function, which is called later, once for each offer.
bool is_foreign_workbook(ImportSource source) {
    using enum ImportSource;
    return one_of(source, parus, one_c, one_c_8, one_c_other);
}

std::optional<creport::CodeCell> CashFlowAnalytics::cell_to_pick_for(const std::optional<CodeCell>& clicked) {
    // Without a click the current cell serves, and row 0 when there is none. The report must
    // therefore have rows, which `open_voc` checks first.
    const CodeCell cell = clicked.value_or(CodeCell{current_row().value_or(0), current_column()});
    if (rows()[cell.row][col::calc_mark]) {
        tell({"Выберите неитоговую строку", "Прерывание"});
        return std::nullopt;
    }
    if (cell.column.empty()) {
        dialogs().notice("Выберите колонку отчета");
        return std::nullopt;
    }
    return cell;
}

void CashFlowAnalytics::open_voc(const std::optional<CodeCell>& clicked) {
    if (rows().empty()) return;
    const std::optional<CodeCell> cell = cell_to_pick_for(clicked);
    if (!cell) return;
    const ReportColumns& columns = description().columns;
    const auto declared = std::ranges::find(columns, cell->column, &ReportColumn::field);
    // A column's own picker goes first; `other_columns()` answers for the rest and may give none,
    // in which case nothing opens.
    const std::optional<CodePicker> picker =
        declared != columns.end() && declared->code_picker ? declared->code_picker : other_columns();
    if (picker) pick_codes(*picker, cell->row, clicked.has_value());
}

CodePicker CashFlowAnalytics::codes_picker(std::function<Offered(ConstRow current)> offered, const Columns& inherited) {
    const auto offer = [offered](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current) return std::nullopt;
        Offered chosen = offered(*current);
        if (replaces) {
            // The optional must hold a string before the loop appends to it. Fields are joined in
            // their order: "0100" and "244" give "0100244".
            chosen.request.replaced_code = QString();
            for (const ColumnName& field : chosen.fields)
                *chosen.request.replaced_code += (*current)[TextColumn(field)];
        }
        return PickOffer{.request = chosen.request,
                         .take = [fields = chosen.fields](Row row, ConstRow code) { row.assign(code, fields); }};
    };
    // The codes explain the line that the user was on, and the user stays there.
    return {.offer = offer,
            .added = CodePicker::Added::after_current,
            .inherited = inherited,
            .focus = CodePicker::Focus::current};
}

void CashFlowAnalytics::focus_on_first_error(const Table& lines) {
    // The index is that of `lines`, so they must stand in the order of the report's rows.
    if (const auto wrong = lines.find(std::not_fn(equals(col::id, 0)))) focus(wrong->index());
}

}  // namespace zelmina
