/*
 * Fits a form's columns to an export table by copying each one and dropping what the table cannot
 * support. The overload for a report only chooses the layout, then hands it to the overload for a
 * form, which does the filtering.
 */
#include "exchange/package/shown_columns.h"

#include <map>

#include "base/error.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// The rule is tried on every row and its result is dropped. An empty table passes, and an
// exception other than `Error` goes on to the caller.
bool works_on(const Table& rows, const std::function<void(ConstRow)>& rule) try {
    for (ConstRow row : rows) rule(row);
    return true;
} catch (const Error&) {
    return false;
}

ReportColumns exported_columns(const FormDescription& form, const Table& rows) {
    const std::map<QString, QString> part_captions{{"f_chet", "Счет"}, {"dk", "Вид задолж"}, {"tip", "Вид бюджета"}};
    ReportColumns columns;
    for (ReportColumn column : form.columns) {
        // Must come before the test for a blank caption, which would otherwise drop a hidden part
        // column that has none.
        if (const auto part = part_captions.find(column.field.name());
            part != part_captions.end() && !column.is_shown) {
            column.caption = part->second;
            column.width = 90;
        }
        if (!column.is_exchanged || !rows.has(column.field) || is_blank(column.caption)) continue;
        std::erase_if(column.colours, [&](const ReportColumn::Colour& own) { return !works_on(rows, own.when); });
        if (column.row_mask && !works_on(rows, column.row_mask)) column.row_mask = {};
        column.is_frozen = false;
        columns.push_back(column);
    }
    return columns;
}

ReportColumns exported_columns(const creport& report, const Table& rows, bool keysystems) {
    FormDescription shown = report.description();
    // Without hooks, or when they give no layout, the form's own columns stay.
    if (const ExchangeHooks* hooks = keysystems ? exchange_hooks(report) : nullptr) {
        if (std::optional<ReportColumns> laid_out = hooks->keysystems_columns(rows))
            shown.columns = std::move(*laid_out);
    }
    return exported_columns(shown, rows);
}

}  // namespace zelmina
