#include "calc/fillers/institution_debt_sides.h"

#include <optional>
#include <utility>
#include <vector>

#include "calc/fillers/debt_sides.h"

namespace zelmina {
namespace {

using namespace debt_col;

constexpr TextColumn n_org{u"n_org"};

QString class_of(ConstRow row) {
    return slice(row[col::kod], 2, 1);
}

// Codes of 219 (the return of last years' receivables) keep their movement.
bool is_219(ConstRow row) {
    return slice(row[kodbk], 4, 3) == u"219";
}

void swap_turned(Table& rows, const DebtSide& list) {
    for (Row row : rows) {
        const QString of_class = class_of(row);
        const bool turned = (of_class == u"2" && row[dk] == creditors) || (of_class == u"3" && row[dk] == debtors);
        if (!turned || !list.lists(row[col::kod], true) || is_219(row) || !(row[c2] > 0 || row[c9] > 0)) continue;
        DebtMovement movement = DebtMovement::of(row);
        movement.exchange_increase_and_decrease();
        movement.put(row);
    }
}

void limit_by_balances(Table& rows, const DebtSide& list, QStringView side) {
    // A debt's twins on the other side share its code, budget code and counterparty. They are read as the rows
    // before them in the table have left them.
    const DebtNumbers debts(rows, n_org);
    std::vector<std::vector<std::size_t>> twins(debts.count());
    for (std::size_t index = 0; index < rows.size(); ++index) twins[debts.of(index)].push_back(index);
    for (Row row : rows) {
        if (!list.lists(row[col::kod], true)) continue;
        const DebtMovement x = DebtMovement::of(row);
        DebtMovement y = x;
        const Decimal increase = x.c5 + x.c6, decrease = x.c7 + x.c8;
        const Decimal rest = x.c2 + increase - decrease;
        Decimal b2, b9, bd, bi;
        for (const std::size_t index : twins[debts.of(row.index())]) {
            const ConstRow other = std::as_const(rows)[index];
            if (other[dk] == row[dk]) continue;
            b2 += other[c2];
            b9 += other[c9];
            bd += other[c7] + other[c8];
            bi += other[c5] + other[c6];
        }
        const Decimal kd = bi - b9, ki = bd - b2;
        const bool home = (class_of(row) == u"2") == (side == debtors);
        if (!x.c2.is_zero() && decrease > x.c2 && !is_219(row) && rest != x.c9 && !b9.is_zero()) {
            limit_decrease(y, x, home, kd, b9);
        }
        if (!x.c9.is_zero() && increase > x.c9 && !is_219(row) && rest != x.c9 && !b2.is_zero()) {
            limit_increase(y, x, home, ki, b2);
        }
        if (b9.is_zero() && b2.is_zero() && x.c9 == x.c2 && !x.c2.is_zero() && increase == decrease && !bd.is_zero() &&
            !bi.is_zero()) {
            y.c5 = y.c6 = y.c7 = y.c8 = 0;
        }
        y.put(row);
    }
    // The lines' increase and decrease in all are what their parts add up to.
    for (Row row : rows) {
        row[c55] = row[c5] + row[c6];
        row[c77] = row[c7] + row[c8];
    }
}

// Lines of accounts that lie on the other side by nature, where `applies`: an increase beyond the closing balance
// or a decrease beyond the opening goes to a line of the other side, unless that side has the line of the same account,
// code and `party` already; a movement beyond the change of the balance always does.
void hand_over_excess(Table& rows, const TextColumn& party, const RowTest& applies) {
    const DebtNumbers debts(rows, party);
    std::vector<char> on_side[2]{std::vector<char>(debts.count()), std::vector<char>(debts.count())};
    for (ConstRow row : rows) on_side[row[dk] == debtors ? 0 : 1][debts.of(row.index())] = true;
    Table added = rows.structure();
    for (Row row : rows) {
        if (!applies(row)) continue;
        const bool is_debtors = row[dk] == debtors;
        DebtMovement line = DebtMovement::of(row);
        const std::optional<HandedOver> other = hand_over(line, on_side[is_debtors ? 1 : 0][debts.of(row.index())]);
        line.put(row);
        if (!other) continue;
        const Row copy = added.append(row);
        copy[dk] = (is_debtors ? creditors : debtors).toString();
        other->movement.put(copy);
    }
    rows.append(added);
}

// Receivables of payments to budgets and payables of incomes, advances and accountable sums are the other class's
// accounts.
// A line whose balance is negative holds no debt of its side, and has nothing to hand over.
bool moves_to_other_side(ConstRow row) {
    const QString group = slice(row[col::kod], 2, 3);
    const bool reversed =
        (row[dk] == debtors && group == u"303") || (row[dk] == creditors && one_of(group, u"205", u"208", u"209"));
    return reversed && row[c2] >= 0 && row[c9] >= 0;
}

}  // namespace

void balance_debt_sides(Table& rows, const DebtSide& list, QStringView side) {
    swap_turned(rows, list);
    limit_by_balances(rows, list, side);
    hand_over_excess(rows, n_org, moves_to_other_side);
}

}  // namespace zelmina
