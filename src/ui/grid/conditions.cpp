/*
 * Decides cell by cell what a filter lets through and what a search finds. Conditions on text
 * compare what the cell shows without its mask, while the signs for numbers compare values; a
 * search goes by the kind of value that each cell holds.
 */
#include "ui/grid/conditions.h"

#include <algorithm>

#include "ui/grid/cell_text.h"

namespace zelmina {
namespace {

bool holds(const Value& cell, const QString& text, int position) {
    const QString held = cell_text(cell, {}, 0);
    return position > 0 ? slice(held, position, int(text.size())) == text : occurs(text, held);
}

}  // namespace

bool ColumnFilter::is_condition() const {
    if (one_of(sign, Sign::contains, Sign::excludes)) return !text.isEmpty();
    return !one_of(sign, Sign::empty, Sign::not_empty) || text.isEmpty();
}

bool ColumnFilter::passes(const Value& cell) const {
    switch (sign) {
        case Sign::contains: return holds(cell, text, position);
        case Sign::excludes: return !holds(cell, text, position);
        case Sign::empty: return cell.is_empty();
        case Sign::not_empty: return !cell.is_empty();
        default: break;
    }
    const Decimal* held = cell.get_if<Decimal>();
    // A cell that holds no number fails all four comparisons, `unequal` among them.
    if (!held) return false;
    if (sign == Sign::greater) return *held > number;
    if (sign == Sign::less) return *held < number;
    // One test serves two signs: 5 held against 7 gives false == false for `unequal`, which
    // passes, and false == true for `equal`, which does not.
    return (*held == number) == (sign == Sign::equal);
}

// `numeric_` is worked out from the trimmed `text_`, so `text_` must stay declared before it.
Search::Search(const QString& value, bool whole, std::optional<int> column)
    : text_(value.trimmed()),
      numeric_(std::ranges::all_of(text_, [](QChar c) { return c.isDigit() || QStringView(u" .-").contains(c); })),
      whole_(whole),
      column_(column) {
    if (numeric_) text_.remove(u' ');
}

bool Search::matches(int column, const Value& cell) const {
    if (column_ && column != *column_) return false;
    if (const QString* text = cell.get_if<QString>()) return whole_ ? text->trimmed() == text_ : occurs(text_, *text);
    const Decimal* number = cell.get_if<Decimal>();
    if (!number || !numeric_) return false;
    return whole_ ? typed_number(text_) == *number : occurs(text_, number->to_string(2));
}

}  // namespace zelmina
