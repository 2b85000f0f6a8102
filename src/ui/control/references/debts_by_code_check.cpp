/*
 * Compares debts by budget code with last year's on two levels: all codes of the scope, then the
 * organisations behind one code. The first level's rows come from debts_against_last_year;
 * debt_key turns a chosen row into the key that the second level's query and title take, and the
 * same function keys the second level's rows for the way back. Both levels share colour_of and
 * columns(), so a change to either shows on both.
 */
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/debts_by_code.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

using namespace reference_col;

// A total is known by its text alone, and the match is case-sensitive: "Итого" in the code or
// "ВСЕГО" in the account. A row with any other label counts as an ordinary one and is judged by
// its deviations.
bool is_total(ConstRow row) {
    return row[col::kod].contains(u"Итого") || row[col::chet].contains(u"ВСЕГО");
}

// Wider than the colouring: with otkl and otkl1 at 0 and otkl2 at 5 the row counts as differing,
// though it gets no colour.
bool deviates(ConstRow row) {
    return row[otkl] != 0 || row[otkl1] != 0 || row[otkl2] != 0;
}

// The overdue debt that alone differs leaves a row white: the total and the long-term debt colour it.
QColor colour_of(ConstRow row) {
    if (is_total(row)) return reference_total;
    return row[otkl] != 0 || row[otkl1] != 0 ? reference_difference : QColor();
}

GridColumns columns() {
    GridColumns shown{{.column = debt_col::dk, .caption = "Вид задол- женно- cти", .width = 45, .frozen = true},
                      {.column = col::rasdel, .caption = "Раздел кода БК", .width = 50, .frozen = true},
                      {.column = col::chet, .caption = "Счет", .width = 80, .frozen = true},
                      {.column = col::kod, .caption = "Код БК", .width = 230, .frozen = true}};
    // Each group runs end of year, start of year, deviation. Only the first entry spells
    // std::pair: the list's type is deduced from it, and the braced ones convert to it.
    for (const auto& [column, caption] : {std::pair{debt_col::c9, u"Всего на конец года (гр.9)"_s},
                                          {debt_col::c2, u"Всего на начало года (гр.2)"_s},
                                          {otkl, u"Отклонение "_s},
                                          {debt_col::c10, u"Долгосрочная задолженность на конец года (гр.10)"_s},
                                          {debt_col::c3, u"Долгосрочная задолженность на начало года (гр.3)"_s},
                                          {otkl1, u"Отклонение "_s},
                                          {debt_col::c11, u"Просроченная задолженность на конец года (гр.11)"_s},
                                          {debt_col::c4, u"Просроченная задолженность на начало года (гр.4)"_s},
                                          {otkl2, u"Отклонение "_s}}) {
        shown.push_back({.column = column, .caption = caption, .width = 105, .mask = reference_amount_mask});
    }
    return shown;
}

const QString title = u"Контроль формы 0503169 по кодам БК с прошлым годом"_s;

}  // namespace

ReferenceCheck debts_by_code_check() {
    return {
        .face = [](const ReferenceSituation& situation) -> ButtonFace {
            return {.caption = u"169 по кодам БК "_s,
                    .tip = u"Контроль по кодам БК ф.0503169 с прошлым годом"_s,
                    .shown = situation.of_budget_kind(),
                    .width = 84};
        },
        .first = [](const ReferenceRun& run) -> ReferenceLevel {
            return {.title = reference_title(title, run.scope),
                    .rows = debts_against_last_year(run.context, run.scope),
                    .columns = columns(),
                    .colour = colour_of,
                    .differs = [](ConstRow row) { return !is_total(row) && deviates(row); }};
        },
        .second = [](const ReferenceRun& run, const QString& key) -> ReferenceLevel {
            // No `differs` is set here, so this level does not tell whether anything deviates. The
            // organisation's column goes in first to stand left of the copied ones.
            ReferenceLevel level{
                .title = title + u" по коду "_s + key,
                .rows = debts_against_last_year_by_organisation(run.context, run.scope, key),
                .columns = {{.column = col::org_name, .caption = "Наименование орг.", .width = 200, .frozen = true}},
                .colour = colour_of};
            std::ranges::copy(columns(), std::back_inserter(level.columns));
            return level;
        },
        .key = debt_key,
        .key_back = debt_key,
    };
}

}  // namespace zelmina
