#include "calc/fillers/debt_sides.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include <QHashFunctions>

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

// How a decrease of `total` is spread over the monetary part `a` and the other part `b` of a debt on its own
// account's side, which held `a` and `b`: `over` is what the counterparts on the other side hold. The parts stand in
// `a_cell` and `b_cell`, and only those that change are written.
void spread_natural(Decimal& a_cell, Decimal& b_cell, const Decimal& a, const Decimal& b, const Decimal& total,
                    const Decimal& over) {
    if (a.is_zero() && !b.is_zero()) {
        b_cell = total;
    } else if (b.is_zero() && !a.is_zero()) {
        a_cell = total;
    } else if (!a.is_zero() && !b.is_zero()) {
        if (a > b && a > over) {
            a_cell = a - over;
        } else if (b > a && b > over) {
            b_cell = b - over;
        } else if (b < over && a < over) {
            (a > b ? a_cell : b_cell) = total;
            (a > b ? b_cell : a_cell) = 0;
        } else if (a > b) {
            b_cell = b - total;
        } else {
            a_cell = a - total;
        }
    }
}

// The same on the other class's side, where the line keeps no more than `total`.
void spread_opposite(Decimal& a_cell, Decimal& b_cell, const Decimal& a, const Decimal& b, const Decimal& total) {
    if (a.is_zero() && !b.is_zero()) {
        b_cell = total;
    } else if (b.is_zero() && !a.is_zero()) {
        a_cell = total;
    } else if (!a.is_zero() && !b.is_zero()) {
        if (a > b && a > total) {
            a_cell = total;
            b_cell = 0;
        } else if (b > a && b > total) {
            b_cell = total;
            a_cell = 0;
        } else if (b < total && a < total) {
            if (a > b) {
                b_cell = total - b;
            } else {
                a_cell = total - a;
            }
        } else {
            (a > b ? a_cell : b_cell) = total;
            (a > b ? b_cell : a_cell) = 0;
        }
    }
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

}  // namespace

namespace {

struct DebtKey {
    QString account, code, party;
    bool operator==(const DebtKey&) const = default;
};
struct DebtKeyHash {
    std::size_t operator()(const DebtKey& key) const { return qHashMulti(0, key.account, key.code, key.party); }
};

}  // namespace

DebtNumbers::DebtNumbers(const Table& rows, const TextColumn& party) {
    std::unordered_map<DebtKey, std::size_t, DebtKeyHash> numbers;
    numbers.reserve(rows.size());
    of_row_.reserve(rows.size());
    const std::size_t at_account = rows.position_of(col::kod), at_code = rows.position_of(kodbk),
                      at_party = rows.position_of(party);
    for (ConstRow row : rows) {
        DebtKey key{row.value(at_account).as<QString>().trimmed(), row.value(at_code).as<QString>(),
                    row.value(at_party).as<QString>()};
        of_row_.push_back(numbers.try_emplace(std::move(key), numbers.size()).first->second);
    }
    count_ = numbers.size();
}

DebtMovement DebtMovement::of(ConstRow row) {
    return {row[debt_col::c2],  row[debt_col::c55], row[debt_col::c5], row[debt_col::c6],
            row[debt_col::c77], row[debt_col::c7],  row[debt_col::c8], row[debt_col::c9]};
}

void DebtMovement::put(Row row) const {
    row[debt_col::c2] = c2;
    row[debt_col::c55] = c55;
    row[debt_col::c5] = c5;
    row[debt_col::c6] = c6;
    row[debt_col::c77] = c77;
    row[debt_col::c7] = c7;
    row[debt_col::c8] = c8;
    row[debt_col::c9] = c9;
}

bool DebtMovement::any() const {
    return !c2.is_zero() || !c55.is_zero() || !c5.is_zero() || !c6.is_zero() || !c77.is_zero() || !c7.is_zero() ||
           !c8.is_zero() || !c9.is_zero();
}

void DebtMovement::clear_turnovers() {
    c55 = c5 = c6 = c77 = c7 = c8 = 0;
}

DebtMovement& DebtMovement::operator+=(const DebtMovement& other) {
    c2 += other.c2;
    c55 += other.c55;
    c5 += other.c5;
    c6 += other.c6;
    c77 += other.c77;
    c7 += other.c7;
    c8 += other.c8;
    c9 += other.c9;
    return *this;
}

void DebtMovement::exchange_increase_and_decrease() {
    std::swap(c55, c77);
    std::swap(c5, c7);
    std::swap(c6, c8);
}

DebtMovement DebtMovement::mirrored() const {
    return {c9, c77, c7, c8, c55, c5, c6, c2};
}

void limit_decrease(DebtMovement& y, const DebtMovement& x, bool own_side, const Decimal& total, const Decimal& over) {
    if (own_side) {
        y.c77 = total;
        spread_natural(y.c7, y.c8, x.c7, x.c8, total, over);
    } else {
        y.c5 = y.c6 = y.c55 = 0;
        y.c77 = x.c2;
        spread_opposite(y.c7, y.c8, x.c7, x.c8, x.c2);
    }
}

void limit_increase(DebtMovement& y, const DebtMovement& x, bool own_side, const Decimal& total, const Decimal& over) {
    DebtMovement back = y.mirrored();
    limit_decrease(back, x.mirrored(), own_side, total, over);
    y = back.mirrored();
}

namespace {

// How an amount of a debt's movement is put into its monetary part `a` and its other part `b`, which held `was_a`
// and `was_b`: into the only one that had an amount; with both, the first that exceeds it takes it whole, else one
// takes what the other leaves of it. Nothing changes where neither had one.
void spread_capped(Decimal& a, Decimal& b, const Decimal& was_a, const Decimal& was_b, const Decimal& amount) {
    if (was_a.is_zero() || was_b.is_zero()) {
        if (!was_a.is_zero()) a = amount;
        if (!was_b.is_zero()) b = amount;
    } else if (was_a > amount) {
        a = amount;
        b = 0;
    } else if (was_b > amount) {
        b = amount;
        a = 0;
    } else if (was_a > was_b) {
        b = amount - was_a;
    } else {
        a = amount - was_b;
    }
}

// The same, where with both the larger part is tried first.
void spread_by_larger(Decimal& a, Decimal& b, const Decimal& was_a, const Decimal& was_b, const Decimal& amount) {
    if (was_a.is_zero() || was_b.is_zero()) return spread_capped(a, b, was_a, was_b, amount);
    const bool a_first = was_a > was_b;
    Decimal& larger = a_first ? a : b;
    Decimal& smaller = a_first ? b : a;
    const Decimal& was_larger = a_first ? was_a : was_b;
    if (was_larger > amount) {
        larger = amount;
        smaller = 0;
    } else {
        smaller = amount - was_larger;
    }
}

}  // namespace

namespace {

// An increase beyond the closing balance of a line that opened with none, or beyond the growth of its balance, stays
// within the balance; the rest goes to the other side, as a decrease of what it increased and an increase of what it
// decreased. False where the line's increase goes beyond neither.
bool hand_over_increase(DebtMovement& line, bool has_twin, std::optional<HandedOver>& other) {
    const DebtMovement w = line;
    const Decimal o = w.c2, z = w.c9, i = w.c55, d = w.c77;
    if (i > z && !z.is_zero() && o.is_zero()) {
        line.c55 = z;
        line.c77 = line.c7 = line.c8 = 0;
        spread_capped(line.c5, line.c6, w.c5, w.c6, z);
        if (has_twin) return true;
        other = HandedOver{line};
        other->movement.c77 = i - z;
        other->movement.c55 = d;
        other->movement.c9 = 0;
    } else if (z > o && !z.is_zero() && !o.is_zero()) {
        line.c55 = z - o;
        line.c77 = line.c7 = line.c8 = 0;
        spread_by_larger(line.c5, line.c6, w.c5, w.c6, z - o);
        other = HandedOver{line, true};
        other->movement.c55 = other->movement.c77 = d;
        other->movement.c2 = other->movement.c9 = 0;
    } else {
        return false;
    }
    other->movement.c5 = w.c7;
    other->movement.c6 = w.c8;
    other->movement.c7 = w.c5 - line.c5;
    other->movement.c8 = w.c6 - line.c6;
    return true;
}

}  // namespace

// A decrease beyond the opening balance, or beyond the fall of the balance, is an increase beyond the closing
// balance read from the end of the period.
std::optional<HandedOver> hand_over(DebtMovement& line, bool has_twin) {
    std::optional<HandedOver> other;
    if (hand_over_increase(line, has_twin, other)) return other;
    DebtMovement back = line.mirrored();
    if (!hand_over_increase(back, has_twin, other)) return std::nullopt;
    line = back.mirrored();
    if (other) other->movement = other->movement.mirrored();
    return other;
}

void hand_over_excess(Table& rows, const TextColumn& party, const RowTest& applies,
                      const std::optional<FlagColumn>& handed) {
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
        if (handed && other->handed) copy[*handed] = true;
    }
    rows.append(added);
}

namespace {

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
