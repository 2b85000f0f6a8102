#pragma once

// 0503128, the report on budget obligations: what its three parts share with each other and with 0503128b.

#include "calc/obligation_columns.h"
#include "reports/engine/creport.h"

namespace zelmina {

// The sections of the scheme.
enum ObligationPart { expenses_part = 2, sources_part = 3, following_years_part = 9 };

struct ObligationColours {
    bool marks_negative = true;  // after the rules below: red, or yellow for what is left unfulfilled
    std::vector<std::pair<AmountColumn, RowTest>> red = {};
    std::vector<std::pair<AmountColumn, RowTest>> yellow = {};
};

// Columns 4 to 12.
ReportColumns obligation_columns(QStringView caption_of_column_4, const ObligationColours& colours);

// Whether `amount` is above any of the ceilings.
RowTest obligation_above(const AmountColumn& amount, const std::vector<AmountColumn>& ceilings);

// Whether more is executed than is approved: than the appropriations of an organisation that holds them, and than
// the limits of any other.
RowTest executed_above_approved(const creport& report);

void set_unfulfilled(Table& lines);

// "Расчет" of the consolidating organisation's report of the report month sums the other organisations' `rows`.
MemberSum members_128(RowTest rows, Columns sum_by = {});

// What a calculation makes of the administrator in codes. The chief administrator's code of the settings stands in
// its place when the scheme of 0503127 says so, even under a scheme that drops administrators.
QString calculated_administrator(const creport& report);
// What the code picker makes of it: the chief administrator's code only under a scheme that keeps administrators.
QString picked_administrator(const creport& report);

// Another report's rows as rows like `model`, in which each of these amounts is the sum of its columns of that report,
// and the others are zero.
using AmountSources = std::vector<std::pair<AmountColumn, Columns>>;
Table as_obligations(const Table& model, const Table& source, const AmountSources& amounts);

// The same for the approved and the executed amounts of 0503317, which are kept apart by budget level.
inline const Columns approved_in_0503317{col::c[10], col::c[13], col::c[14], col::c[15]};
inline const Columns executed_in_0503317{col::c[23], col::c[26], col::c[27], col::c[28]};
// Whether the budget reports through 0503317 and not through 0503117.
bool has_subordinate_budgets(const Context& context);
int line_in_0503317(ConstRow row);

// A row of part 3 stands on the line of its code: one without a code, or with a code that begins with a blank, stands
// on no line of the form, and its line number must not add it into one.
bool has_line_code(ConstRow row);

// The organisation's saved rows of the month, but for the totals; none when the year folder lacks the table.
Table own_details(const creport& report, QStringView table);

}  // namespace zelmina
