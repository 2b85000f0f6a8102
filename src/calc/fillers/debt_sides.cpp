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

struct Start {
    Decimal c2, c5, c6, c7, c8, c9, c55, c77;

    static Start of(ConstRow row) {
        return {row[debt_col::c2], row[debt_col::c5], row[debt_col::c6],  row[debt_col::c7],
                row[debt_col::c8], row[debt_col::c9], row[debt_col::c55], row[debt_col::c77]};
    }
};

void swap_turned(Table& rows, const DebtSide& list) {
    for (Row row : rows) {
        const QString of_class = class_of(row);
        const bool turned = (of_class == u"2" && row[dk] == creditors) || (of_class == u"3" && row[dk] == debtors);
        if (!turned || !list.lists(row[col::kod], true) || is_219(row) || !(row[c2] > 0 || row[c9] > 0)) continue;
        const Decimal c5_ = row[c5], c6_ = row[c6];
        row[c5] = row[c7];
        row[c6] = row[c8];
        row[c7] = c5_;
        row[c8] = c6_;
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
        const Start x = Start::of(row);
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
            if (home) {
                spread_natural(row, c7, c8, x.c7, x.c8, kd, b9);
            } else {
                row[c5] = 0;
                row[c6] = 0;
                spread_opposite(row, c7, c8, x.c7, x.c8, x.c2);
            }
        }
        if (!x.c9.is_zero() && increase > x.c9 && !is_219(row) && rest != x.c9 && !b2.is_zero()) {
            if (home) {
                spread_natural(row, c5, c6, x.c5, x.c6, ki, b2);
            } else {
                row[c7] = 0;
                row[c8] = 0;
                spread_opposite(row, c5, c6, x.c5, x.c6, x.c9);
            }
        }
        if (b9.is_zero() && b2.is_zero() && x.c9 == x.c2 && !x.c2.is_zero() && increase == decrease && !bd.is_zero() &&
            !bi.is_zero()) {
            for (const AmountColumn& column : {c5, c6, c7, c8}) row[column] = 0;
        }
    }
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

void spread_natural(Row row, const AmountColumn& a_column, const AmountColumn& b_column, const Decimal& a,
                    const Decimal& b, const Decimal& total, const Decimal& over) {
    if (a.is_zero() && !b.is_zero()) {
        row[b_column] = total;
    } else if (b.is_zero() && !a.is_zero()) {
        row[a_column] = total;
    } else if (!a.is_zero() && !b.is_zero()) {
        if (a > b && a > over) {
            row[a_column] = a - over;
        } else if (b > a && b > over) {
            row[b_column] = b - over;
        } else if (b < over && a < over) {
            row[a > b ? a_column : b_column] = total;
            row[a > b ? b_column : a_column] = 0;
        } else if (a > b) {
            row[b_column] = b - total;
        } else {
            row[a_column] = a - total;
        }
    }
}

void spread_opposite(Row row, const AmountColumn& a_column, const AmountColumn& b_column, const Decimal& a,
                     const Decimal& b, const Decimal& total) {
    if (a.is_zero() && !b.is_zero()) {
        row[b_column] = total;
    } else if (b.is_zero() && !a.is_zero()) {
        row[a_column] = total;
    } else if (!a.is_zero() && !b.is_zero()) {
        if (a > b && a > total) {
            row[a_column] = total;
            row[b_column] = 0;
        } else if (b > a && b > total) {
            row[b_column] = total;
            row[a_column] = 0;
        } else if (b < total && a < total) {
            if (a > b) {
                row[b_column] = total - b;
            } else {
                row[a_column] = total - a;
            }
        } else {
            row[a > b ? a_column : b_column] = total;
            row[a > b ? b_column : a_column] = 0;
        }
    }
}

void spread_capped(Row row, const AmountColumn& a, const AmountColumn& b, const Decimal& was_a, const Decimal& was_b,
                   const Decimal& amount) {
    if (was_a.is_zero() || was_b.is_zero()) {
        if (!was_a.is_zero()) row[a] = amount;
        if (!was_b.is_zero()) row[b] = amount;
    } else if (was_a > amount) {
        row[a] = amount;
        row[b] = 0;
    } else if (was_b > amount) {
        row[b] = amount;
        row[a] = 0;
    } else if (was_a > was_b) {
        row[b] = amount - was_a;
    } else {
        row[a] = amount - was_b;
    }
}

void spread_by_larger(Row row, const AmountColumn& a, const AmountColumn& b, const Decimal& was_a, const Decimal& was_b,
                      const Decimal& amount) {
    if (was_a.is_zero() || was_b.is_zero()) return spread_capped(row, a, b, was_a, was_b, amount);
    const bool a_first = was_a > was_b;
    const AmountColumn& larger = a_first ? a : b;
    const AmountColumn& smaller = a_first ? b : a;
    const Decimal& was_larger = a_first ? was_a : was_b;
    if (was_larger > amount) {
        row[larger] = amount;
        row[smaller] = 0;
    } else {
        row[smaller] = amount - was_larger;
    }
}

void hand_over_excess(Table& rows, const TextColumn& party, const RowTest& applies,
                      const std::optional<FlagColumn>& handed) {
    hand_over_excess(rows, DebtNumbers(rows, party), applies, handed);
}

void hand_over_excess(Table& rows, const DebtNumbers& debts, const RowTest& applies,
                      const std::optional<FlagColumn>& handed) {
    std::vector<char> on_side[2]{std::vector<char>(debts.count()), std::vector<char>(debts.count())};
    for (ConstRow row : rows) on_side[row[dk] == debtors ? 0 : 1][debts.of(row.index())] = true;
    Table added = rows.structure();
    for (Row row : rows) {
        if (!applies(row)) continue;
        const Start w = Start::of(row);
        const Decimal o = w.c2, z = w.c9, i = w.c55, d = w.c77;
        const bool has_twin = on_side[row[dk] == debtors ? 1 : 0][debts.of(row.index())];
        const auto copy = [&]() {
            const Row other = added.append(row);
            other[dk] = (row[dk] == debtors ? creditors : debtors).toString();
            return other;
        };
        if (i > z && !z.is_zero() && o.is_zero()) {
            row[c55] = z;
            row[c77] = 0;
            row[c7] = 0;
            row[c8] = 0;
            spread_capped(row, c5, c6, w.c5, w.c6, z);
            if (has_twin) continue;
            const Row other = copy();
            other[c5] = w.c7;
            other[c6] = w.c8;
            other[c7] = w.c5 - row[c5];
            other[c8] = w.c6 - row[c6];
            other[c55] = d;
            other[c77] = i - z;
            other[c9] = 0;
        } else if (d > o && !o.is_zero() && z.is_zero()) {
            row[c77] = o;
            row[c55] = 0;
            row[c5] = 0;
            row[c6] = 0;
            spread_capped(row, c7, c8, w.c7, w.c8, o);
            if (has_twin) continue;
            const Row other = copy();
            other[c5] = w.c7 - row[c7];
            other[c6] = w.c8 - row[c8];
            other[c7] = w.c5;
            other[c8] = w.c6;
            other[c55] = d - o;
            other[c77] = i;
            other[c2] = 0;
        } else if (z > o && !z.is_zero() && !o.is_zero()) {
            row[c55] = z - o;
            row[c77] = 0;
            row[c7] = 0;
            row[c8] = 0;
            spread_by_larger(row, c5, c6, w.c5, w.c6, z - o);
            const Row other = copy();
            other[c5] = w.c7;
            other[c6] = w.c8;
            other[c7] = w.c5 - row[c5];
            other[c8] = w.c6 - row[c6];
            other[c55] = d;
            other[c77] = d;
            other[c2] = 0;
            other[c9] = 0;
            if (handed) other[*handed] = true;
        } else if (o > z && !z.is_zero() && !o.is_zero()) {
            row[c77] = o - z;
            row[c55] = 0;
            row[c5] = 0;
            row[c6] = 0;
            spread_by_larger(row, c7, c8, w.c7, w.c8, o - z);
            const Row other = copy();
            other[c5] = w.c7 - row[c7];
            other[c6] = w.c8 - row[c8];
            other[c7] = w.c5;
            other[c8] = w.c6;
            other[c55] = i;
            other[c77] = i;
            other[c2] = 0;
            other[c9] = 0;
            if (handed) other[*handed] = true;
        }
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
