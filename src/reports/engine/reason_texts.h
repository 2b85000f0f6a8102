#pragma once

// Texts that the user types into a report, such as the reasons for a change or a deviation. A field holds 254
// characters, so a long text goes on in a continuation column, and the two are one text wherever it is read:
//
//     const ReasonText reasons{reason_col::c5, reason_col::c51};
//     form.saving.cleaned_texts = {reasons};   // the save cleans them
//     print_table = with_whole_texts(shown, {reasons});   // the print shows them as one

#include "table/table.h"

namespace zelmina {

namespace reason_col {
inline constexpr TextColumn c5{u"c5"}, c51{u"c51"};
inline constexpr TextColumn c6{u"c6"};
inline constexpr TextColumn c9{u"c9"}, c91{u"c91"};
}  // namespace reason_col

struct ReasonText {
    TextColumn text;
    TextColumn continuation = {};  // empty: the text has none
};
using ReasonTexts = std::vector<ReasonText>;

// A typed text as it is saved: without the characters that pasting brings and no other program reads (control
// characters, line breaks, tabs, the no-break blank), and with "&", which the exchange formats take for their own,
// written as a double quote. Nothing else changes: the text keeps all its words and its last character.
QString cleaned_text(QStringView text);

// Cleans every text of every row, continuations included.
void clean_texts(Table& rows, const ReasonTexts& texts);

// The text and its continuation, each trimmed, joined by one blank.
QString whole_text(ConstRow row, const ReasonText& text);

// For a print: each text column holds the whole text, and the continuation columns are gone.
Table with_whole_texts(Table rows, const ReasonTexts& texts);

}  // namespace zelmina
