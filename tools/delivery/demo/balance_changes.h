#pragma once

#include <QStringView>

#include "delivery/demo/ledger.h"
#include "table/value.h"

namespace zelmina {
class Table;
}

namespace zelmina::demo {

// At the start of the year a stock-take finds stores that last year's books lacked, and the school corrects the
// error of past years against their result. Its balance at the start of the year so differs from last year's
// closing one, on the stores and on the result, which the change of the balance's currency explains.
void correct_past_years_error(Ledger& school);

inline constexpr Kopecks stores_found = roubles(12'000);

// A side of the balance in 0503173's table of reasons: its section, the line of the balance that totals it, and the
// words of the total row that «Расчет» gives it.
struct ReasonsSide {
    int section, balance_line;
    const char16_t* total;
};
inline constexpr ReasonsSide assets_side{1, 350, u" Счета актива баланса, итого"};
inline constexpr ReasonsSide liabilities_side{2, 700, u" Счета пассива баланса, итого"};

// A line of the balance that a change moves, with the group of accounts that the table of reasons names for it.
struct ChangedLine {
    ReasonsSide side;
    int line;
    const char16_t* group;
};

// A side's only change under reason 01, as its accountant explains it in 0503173's table of reasons: the side's total
// row, as «Расчет» gives it, and the group of accounts of the change's line under the chapter, budget element and
// OKTMO that the accountant gives, with the reason's words.
struct Explained {
    int org_id;
    ReasonsSide side;
    int line;
    QStringView group;
    Value amount;
    QStringView chapter, element, oktmo, words;
};
void explain(Table& g2_173, const Explained& change);

}  // namespace zelmina::demo
