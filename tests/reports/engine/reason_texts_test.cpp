/*
 * Pins down how typed reason texts are cleaned and how a text split over two columns is joined
 * into one. Cleaning works on the rows in place; the joining then returns a separate table, so it
 * is checked on rows already cleaned.
 */
#include "reports/engine/reason_texts.h"

#include <gmock/gmock.h>

#include "support/tables.h"

namespace zelmina {
namespace {

using reason_col::c5;
using reason_col::c51;

TEST(ReasonTexts, ASavedTextLosesWhatPastingBringsAndKeepsEveryCharacterBesides) {
    const struct {
        QString typed, saved;
    } cases[] = {
        {u"Рост\tконтингента\r\n"_s, u"Ростконтингента"_s},
        {u"Субсидия &Развитие&"_s, u"Субсидия \"Развитие\""_s},
        {u"на\u00A0сумму\u0098\u0001\u0002\u001C\u001D\u001E\u001F\u007F"_s, u"насумму"_s},
        // Four blanks before the end are words apart, not a sign to cut the last character.
        {u"Перераспределение    ok"_s, u"Перераспределение    ok"_s},
        {u"x    ab"_s, u"x    ab"_s},
        {u"    a"_s, u"    a"_s},
        {u"Ё №5 «ЖКХ» – 3%"_s, u"Ё №5 «ЖКХ» – 3%"_s},
    };
    // On a failure the message gives the typed text, which tells the cases of the loop apart.
    for (const auto& [typed, saved] : cases) EXPECT_EQ(cleaned_text(typed), saved) << typed.toStdString();
}

TEST(ReasonTexts, BothColumnsAreCleanedAndPrintedAsOneText) {
    Table rows{text_field(c5, 254), text_field(c51, 254), text_field(col::kod, 20)};
    // The blank that ends c5 is dropped but the one that starts c51 stays, so the halves later
    // meet as "сметы по" with a single blank.
    rows.append({{c5, u"Изменение&\tсметы "_s}, {c51, u" по письму №12&"_s}, {col::kod, u"A&B"_s}});
    rows.append({{c5, u"Без продолжения"_s}});
    rows.append({{c51, u"только продолжение"_s}});
    const ReasonText reasons{c5, c51};
    clean_texts(rows, {reasons});
    EXPECT_EQ(rows[0][c5], u"Изменение\"сметы"_s);
    EXPECT_EQ(rows[0][c51], u" по письму №12\""_s);
    EXPECT_EQ(rows[0][col::kod], u"A&B"_s) << "a column that is no text of the form stays";

    // The whole text lands in c5 and c51 leaves the table; a row with just one half filled gets
    // that half alone, even when it was typed in c51.
    const Table printed = with_whole_texts(rows, {reasons});
    EXPECT_FALSE(printed.has(c51));
    EXPECT_EQ(printed[0][c5], u"Изменение\"сметы по письму №12\""_s);
    EXPECT_EQ(printed[1][c5], u"Без продолжения"_s);
    EXPECT_EQ(printed[2][c5], u"только продолжение"_s);
}

}  // namespace
}  // namespace zelmina
