#pragma once

// How an institution's 0503769 sets the two sides of its debts against each other, over the rows of both sides at
// once; 0503169 does the same step by step over typed lines of each side, with the same rules of `debt_sides.h`.

#include "calc/debt_terms.h"

namespace zelmina {

// An institution's lines of both sides (0503769), each with `dk`, `kod`, `kodbk`, `n_org` and the amounts: the
// increase and decrease of the accounts that the side list names are swapped where they stand on the other class's
// side, then limited by the balances of the line and of its counterparts; a movement of 303 on the debtors' side, or
// of 205, 208 and 209 on the creditors', beyond its balances goes to a line of the other side. `side` is the form's.
// The rows are visited in their order, and a later row sees what an earlier one changed.
void balance_debt_sides(Table& rows, const DebtSide& list, QStringView side);

}  // namespace zelmina
