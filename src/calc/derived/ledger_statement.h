#pragma once

// The statement of an organisation's personal account over a period, made from the ledger extract of the station's
// folder (`vedom2`): the documents of the period, the period's total, the total since the beginning of the year and
// that total's balance, as the layout `vkass1` prints them.
//
//     const auto statement = vipis(context, {school}, QDate(2026, 3, 1), QDate(2026, 3, 31));
//     // ... 11/03/2026 | 1000.00 | 0.00 ..., "ЗА МЕСЯЦ", "С НАЧ.ГОДА", "САЛЬДО"

#include <optional>

#include "table/table.h"

namespace zelmina {

class Context;
struct Organisation;

struct AccountStatement {
    QString title;  // "Выписка из лицевого счета. <name>. С 01/03/2026 по 31/03/2026"
    // dv (the date as text, or the label of a total), sumst, sumst1, rk, rasdr, cst, cstv (with the kind's
    // extension where the scheme of 0503127 keeps it), st, nd0, dd0, nd, nk, pri, chet, nbank, korg, calc_mark.
    Table rows;
};

// выписка: the documents of the one chosen organisation dated from `first` to `last`. Without exactly one chosen
// organisation, or without the extract, the user is told why and nothing is made.
std::optional<AccountStatement> vipis(const Context& context, const std::vector<Organisation>& chosen, QDate first,
                                      QDate last);

}  // namespace zelmina
