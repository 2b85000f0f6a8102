#pragma once

// Debts that the books show on both sides of a form of receivables and payables: the same account, code and
// counterparty once as a debtor's and once as a creditor's line. Their movement is set against each other so that
// neither side reports more than its balances explain.

#include "calc/debt_terms.h"

namespace zelmina {

// The lines of one debt, on either side, share its account (`kod`), budget code (`kodbk`) and counterparty: each line
// of a table gets its debt's number, from 0 in the order in which the debts first come.
class DebtNumbers {
public:
    DebtNumbers(const Table& rows, const TextColumn& party);

    std::size_t of(std::size_t row) const { return of_row_[row]; }
    std::size_t count() const { return count_; }

private:
    std::vector<std::size_t> of_row_;
    std::size_t count_ = 0;
};

// How a decrease of `total` is spread over the monetary part `a` and the other part `b` of a debt on its own
// account's side, which held `a` and `b`: `over` is what the counterparts on the other side hold.
void spread_natural(Row row, const AmountColumn& a_column, const AmountColumn& b_column, const Decimal& a,
                    const Decimal& b, const Decimal& total, const Decimal& over);
// The same on the other class's side, where the line keeps no more than `total`.
void spread_opposite(Row row, const AmountColumn& a_column, const AmountColumn& b_column, const Decimal& a,
                     const Decimal& b, const Decimal& total);
// How an amount of a debt's movement is put into its monetary part `a` and its other part `b`, which held `was_a`
// and `was_b`: into the only one that had an amount; with both, the first that exceeds it takes it whole, else one
// takes what the other leaves of it. Nothing changes where neither had one.
void spread_capped(Row row, const AmountColumn& a, const AmountColumn& b, const Decimal& was_a, const Decimal& was_b,
                   const Decimal& amount);
// The same, where with both the larger part is tried first.
void spread_by_larger(Row row, const AmountColumn& a, const AmountColumn& b, const Decimal& was_a, const Decimal& was_b,
                      const Decimal& amount);

// Lines of accounts that lie on the other side by nature, where `applies`: an increase beyond the closing balance
// or a decrease beyond the opening goes to a line of the other side, unless that side has the line of the same account,
// code and `party` already; a movement beyond the change of the balance always does, and such a line is marked `handed`
// where given.
void hand_over_excess(Table& rows, const TextColumn& party, const RowTest& applies,
                      const std::optional<FlagColumn>& handed = {});
// The same with the debts of the rows numbered already.
void hand_over_excess(Table& rows, const DebtNumbers& debts, const RowTest& applies,
                      const std::optional<FlagColumn>& handed = {});

// An institution's lines of both sides (0503769), each with `dk`, `kod`, `kodbk`, `n_org` and the amounts: the
// increase and decrease of the accounts that the side list names are swapped where they stand on the other class's
// side, then limited by the balances of the line and of its counterparts; a movement of 303 on the debtors' side, or
// of 205, 208 and 209 on the creditors', beyond its balances goes to a line of the other side. `side` is the form's.
// The rows are visited in their order, and a later row sees what an earlier one changed.
void balance_debt_sides(Table& rows, const DebtSide& list, QStringView side);

}  // namespace zelmina
