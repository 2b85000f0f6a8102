#pragma once

// "169 по кодам БК": the debts of 0503169 at the start of this year against those at the end of last December, by
// kind of debt, section of the code, account and budget code, as last year's and this year's schemes shape the code.

#include <QSet>

#include "control/references/reference_scope.h"
#include "table/table.h"

namespace zelmina {

class Context;

namespace reference_col {
inline constexpr TextColumn sort_account{u"che1"};
}  // namespace reference_col

// dk, rasdel, chet, kod, che1, c2, c3, c4 (this year's start), c9, c10, c11 (last year's end), otkl, otkl1, otkl2
// (the differences of their sizes), calc_mark: each account's subtotal "Итого по коду счета: ", and "ВСЕГО".
// Throws when last year's folder is not set or not there.
Table debts_against_last_year(const Context& context, const ReferenceScope& scope);
// One key of the first level, an organisation of this year a row with the signed differences, and org_id and
// org_name. Last year's organisations count as this year's of the same INN and kind.
Table debts_against_last_year_by_organisation(const Context& context, const ReferenceScope& scope, const QString& key);
// The synthetic accounts (characters 2 to 6) that the chart gives to 0503169. Throws when it gives none.
QSet<QString> accounts_of_0503169(const Context& context);
// The kind of debt, the section's digit, the account and the code, trimmed.
QString debt_key(ConstRow row);

}  // namespace zelmina
