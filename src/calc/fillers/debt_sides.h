#pragma once

// Debts that the books show on both sides of a form of receivables and payables: the same account, code and
// counterparty once as a debtor's and once as a creditor's line. Their movement is set against each other so that
// neither side reports more than its balances explain.

#include <optional>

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

// The movement of one line of a debt: its balances at the start and at the end, and its increase and decrease, each
// in all and by monetary and other settlements.
struct DebtMovement {
    Decimal c2, c55, c5, c6, c77, c7, c8, c9;

    static DebtMovement of(ConstRow row);
    void put(Row row) const;
    bool any() const;
    void clear_turnovers();
    DebtMovement& operator+=(const DebtMovement& other);
    // The increase and the decrease change places.
    void exchange_increase_and_decrease();
    // The same movement read from the end of the period to its start: the balances change places too, so that
    // what holds for an increase beyond the closing balance holds for a decrease beyond the opening.
    DebtMovement mirrored() const;
};

// A debt's decrease beyond its opening balance, where its counterparts on the other side close with `over`: on its
// own account's side `y` decreases by `total`, spread over the monetary and the other part of `x`'s decrease; on the
// other class's side it keeps no increase and decreases by its opening balance. `x` is the line as it came, `y` the
// line being changed.
void limit_decrease(DebtMovement& y, const DebtMovement& x, bool own_side, const Decimal& total, const Decimal& over);
// The same for an increase beyond the closing balance, where the counterparts open with `over`.
void limit_increase(DebtMovement& y, const DebtMovement& x, bool own_side, const Decimal& total, const Decimal& over);

// What a line of an account that lies on the other side by nature hands over: its movement beyond its balances. The
// line is changed in place, and the movement of the line that the other side gets is returned, marked `handed` where
// the movement went beyond the change of the balance. A line that `has_twin` on the other side gives it nothing for an
// increase beyond the closing balance or a decrease beyond the opening.
struct HandedOver {
    DebtMovement movement;
    bool handed = false;
};
std::optional<HandedOver> hand_over(DebtMovement& line, bool has_twin);

}  // namespace zelmina
