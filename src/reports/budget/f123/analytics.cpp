// What the two analytic parts of 0503123 do alike.

#include "reports/budget/f123/f123.h"
#include "reports/engine/code_choice.h"

namespace zelmina {

bool sums_cash_flows(const creport& report) {
    const QString& inn = report.organisation().inn;
    return !inn.isEmpty() && one_of(inn, report.context().KodB(), report.context().kppp());
}

bool is_foreign_workbook(ImportSource source) {
    using enum ImportSource;
    return one_of(source, parus, one_c, one_c_8, one_c_other);
}

std::optional<creport::CodeCell> CashFlowAnalytics::cell_to_pick_for(const std::optional<CodeCell>& clicked) {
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

void CashFlowAnalytics::take_codes(const PickRequest& request, std::size_t row, const Columns& fields,
                                   const Columns& inherited) {
    const std::optional<Table> picked = confirmed_codes(dialogs(), request);
    if (!picked) return;

    Table changed = rows();
    if (request.replaced_code) {
        changed[row].assign(picked->front(), fields);
    } else {
        for (ConstRow code : *picked) {
            const Row added = changed.insert(row + 1 + code.index());
            added.assign(rows()[row], inherited);
            added.assign(code, fields);
        }
    }
    set_rows(changed);
    focus(row);
}

void CashFlowAnalytics::focus_on_first_error(const Table& lines) {
    if (const auto wrong = lines.find(std::not_fn(equals(col::id, 0)))) focus(wrong->index());
}

}  // namespace zelmina
