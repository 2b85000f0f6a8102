#pragma once

// What the fillers of the three sections of 0503738 share.

#include "calc/fillers/fillers.h"
#include "expr/expression.h"

namespace zelmina {

// The posting rules of a line of the scheme: for each column its accounts (`chet`), its factors for a match on the
// debit (`dd`) and on the credit (`kk`), and the conditions of some.
namespace scheme_738 {
inline constexpr TextColumn chet4{u"chet4"}, chet5{u"chet5"}, chet6{u"chet6"}, chet7d{u"chet7d"}, chet7k{u"chet7k"};
inline constexpr TextColumn chet8{u"chet8"}, chet9{u"chet9"}, usl8{u"usl8"}, usl9d{u"usl9d"}, usl9k{u"usl9k"};
inline constexpr IntColumn dd4{u"dd4"}, kk4{u"kk4"}, dd5{u"dd5"}, kk5{u"kk5"}, dd6{u"dd6"}, kk6{u"kk6"};
inline constexpr IntColumn dd7{u"dd7"}, dd8{u"dd8"}, kk8{u"kk8"}, dd9{u"dd9"}, kk9{u"kk9"};
}  // namespace scheme_738

// The organisation's postings of the month that its instruction reports.
Postings postings_738(const FillerRun& run);
// The digits of the kinds of support whose accounts the organisation's kind reports.
QString admitted_digits(const FillerRun& run);
// What a section's calculation gives: its rows, in place of the organisation's, and, where there are any, the notice
// of what was calculated.
Filling filled_738(int org_id, const Table& rows, const QString& section);
// Gives a row of `found` that a posting matched the posting's accounts and marks, the line's factor on the side
// matched and the amount in its column, and drops it again where the line's condition does not hold.
void complete_match(Table& found, Row row, ConstRow posting, bool debit, int factor, const AmountColumn& column,
                    const std::optional<Expression>& condition, const Names& names);
// A condition of the scheme may carry a note for the accountant after "&&": the condition is what stands before it,
// and without one the condition is its own note.
QString condition_of(const QString& text);
QString note_of(const QString& text);
// The condition that a line keeps in `column`, without its note: none where no column is named or the line's is empty.
std::optional<Expression> line_condition(ConstRow line, const std::optional<TextColumn>& column);
// A factor of a line; an empty one is 0.
int factor_of(ConstRow line, const IntColumn& factor);

}  // namespace zelmina
