#include "calc/fillers/debt_sides.h"

#include <bit>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QHashFunctions>

namespace zelmina {
namespace {

using namespace debt_col;

// Where a debt held at most one of its monetary part `a` and its other part `b`, the one that it held takes `total`
// whole (and nothing changes where it held neither): true. False where it held both.
bool one_part_at_most(Decimal& a_cell, Decimal& b_cell, const Decimal& a, const Decimal& b, const Decimal& total) {
    if (!a.is_zero() && !b.is_zero()) return false;
    if (!a.is_zero()) a_cell = total;
    if (!b.is_zero()) b_cell = total;
    return true;
}

// How a decrease of `total` is spread over the monetary part `a` and the other part `b` of a debt on its own
// account's side, which held `a` and `b`: `over` is what the counterparts on the other side hold. The parts stand in
// `a_cell` and `b_cell`, and only those that change are written.
void spread_natural(Decimal& a_cell, Decimal& b_cell, const Decimal& a, const Decimal& b, const Decimal& total,
                    const Decimal& over) {
    if (one_part_at_most(a_cell, b_cell, a, b, total)) return;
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

// The same on the other class's side, where the line keeps no more than `total`.
void spread_opposite(Decimal& a_cell, Decimal& b_cell, const Decimal& a, const Decimal& b, const Decimal& total) {
    if (one_part_at_most(a_cell, b_cell, a, b, total)) return;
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

// The different texts of a column, numbered as they first come. Equal cells of a table mostly share their
// characters, so a cell is looked up first by where they lie and how many they are, and its text is read only when
// it is met there for the first time.
class TextNumbers {
public:
    explicit TextNumbers(bool trims) : trims_(trims) {}

    std::uint32_t of(const QString& text) {
        const auto [placed, is_new_place] = by_place_.try_emplace({text.constData(), text.size()}, 0);
        if (is_new_place) {
            const auto [known, is_new] =
                by_text_.try_emplace(trims_ ? text.trimmed() : text, std::uint32_t(by_text_.size()));
            placed->second = known->second;
        }
        return placed->second;
    }

private:
    struct PlaceHash {
        std::size_t operator()(const std::pair<const QChar*, qsizetype>& place) const {
            return qHashMulti(0, place.first, place.second);
        }
    };
    bool trims_;
    std::unordered_map<std::pair<const QChar*, qsizetype>, std::uint32_t, PlaceHash> by_place_;
    std::unordered_map<QString, std::uint32_t> by_text_;
};

struct DebtKey {
    std::uint32_t account, code, party;
    bool operator==(const DebtKey&) const = default;
};
struct DebtKeyHash {
    std::size_t operator()(const DebtKey& key) const {
        std::uint64_t hash = (std::uint64_t(key.account) << 32 | key.code) * 0x9e3779b97f4a7c15;
        hash = (hash ^ hash >> 29 ^ key.party) * 0xff51afd7ed558ccd;
        return hash ^ hash >> 32;
    }
};

// The number of each row's text in a column. A column kept by its values has each of them numbered once, when a row
// first names it.
std::vector<std::uint32_t> text_numbers(const ColumnCells& cells, TextNumbers& numbers) {
    std::vector<std::uint32_t> of_row;
    of_row.reserve(cells.size());
    if (!cells.is_by_values()) {
        for (const Value& cell : cells) of_row.push_back(numbers.of(cell.as<QString>()));
        return of_row;
    }
    constexpr std::uint32_t unknown = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> of_place(cells.values().size(), unknown);
    for (const quint32 place : cells.places()) {
        std::uint32_t& number = of_place[place];
        if (number == unknown) number = numbers.of(cells.values()[place].as<QString>());
        of_row.push_back(number);
    }
    return of_row;
}

}  // namespace

DebtNumbers::DebtNumbers(const Table& rows, const TextColumn& party) {
    // The account is told apart without its blanks.
    TextNumbers accounts(true), codes(false), parties(false);
    const std::vector<std::uint32_t> account_of = text_numbers(rows.cells(rows.position_of(col::kod)), accounts),
                                     code_of = text_numbers(rows.cells(rows.position_of(kodbk)), codes),
                                     party_of = text_numbers(rows.cells(rows.position_of(party)), parties);
    // The debts are numbered through an open hash table of their numbers, each debt's key that of the first row that
    // had it: a month's debts are tens of thousands, and a table of nodes would ask for memory for each.
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> first_row;  // of each debt
    std::vector<std::uint32_t> slots(std::bit_ceil(2 * rows.size() + 16), none);
    const std::size_t mask = slots.size() - 1;
    of_row_.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const DebtKey key{account_of[row], code_of[row], party_of[row]};
        std::size_t at = DebtKeyHash()(key) & mask;
        for (; slots[at] != none; at = (at + 1) & mask) {
            const std::uint32_t first = first_row[slots[at]];
            if (DebtKey{account_of[first], code_of[first], party_of[first]} == key) break;
        }
        if (slots[at] == none) {
            slots[at] = std::uint32_t(first_row.size());
            first_row.push_back(std::uint32_t(row));
        }
        of_row_.push_back(slots[at]);
    }
    count_ = first_row.size();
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
    if (one_part_at_most(a, b, was_a, was_b, amount)) return;
    if (was_a > amount) {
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
    if (one_part_at_most(a, b, was_a, was_b, amount)) return;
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

}  // namespace zelmina
