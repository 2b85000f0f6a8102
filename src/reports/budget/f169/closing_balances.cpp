/*
 * Works out the closing balance of debt lines or, where it must stand as it is, only marks the
 * lines that disagree with it; a separate test compares a part with its whole by size.
 */
#include "reports/budget/f169/closing_balances.h"

#include <QFile>

#include "app/context.h"
#include "app/turnover_files.h"
#include "calc/debt_terms.h"
#include "reports/engine/report_column.h"

namespace zelmina {

void settle_closing_balances(Table& lines, const Context& context, const QString& inn, SettledLines lines_are) {
    using namespace debt_col;
    const auto closing = [](ConstRow row) { return row[c2] + row[c55] - row[c77]; };
    const QString own = inn.trimmed();
    // An empty INN is never looked up as a file.
    const bool has_postings = (!own.isEmpty() && QFile::exists(turnover_file(main_fil(context, own).dfoxusf, own))) ||
                              context.OrgType() == OrganisationType::budgets;
    if (has_postings || lines_are == SettledLines::as_saved) {
        mark_rows(lines, ErrorDigit{7}, [&](ConstRow row) { return closing(row) != row[c9]; });
    } else {
        for (Row line : lines) line[c9] = closing(line);
    }
}

RowTest exceeds_in_size(const AmountColumn& part, const AmountColumn& whole) {
    // The columns are captured by value, so the test can outlive the call. A part of -80 exceeds a
    // whole of 50; equal sizes do not pass.
    return [=](ConstRow row) { return abs(row[part]) > abs(row[whole]); };
}

}  // namespace zelmina
