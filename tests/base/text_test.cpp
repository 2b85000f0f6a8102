/*
 * Checks the text helpers against literal results: fixed-width slicing and overlaying, searching,
 * ordering and code page conversion.
 */
#include "base/text.h"

#include "base/code_page.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(Text, IsReadAndWrittenByPositionAsInAFixedWidthField) {
    // Positions count from 1: the fourth character starts "10", and two spaces fill the width.
    EXPECT_EQ(slice(u"18210", 4, 4), "10  ");
    EXPECT_EQ(slice(u"182", 7, 2), "  ");
    EXPECT_EQ(overlay(u"18210102", 1, u"000"), "00010102");
    EXPECT_EQ(overlay(u"18", 4, u"00"), "18 00");
    EXPECT_EQ(position(u"10", u"18210"), 4);
    EXPECT_FALSE(occurs(u"", u"182"));
}

TEST(Text, OrdersByWindows1251Bytes) {
    // Unicode order would put ё and № after я; in Windows-1251 both precede А.
    const QStringList ascending{"", " a", "1", "Z", "a", "Ё", "ё", "№", "А", "Я", "а", "я"};
    for (qsizetype i = 1; i < ascending.size(); ++i) {
        EXPECT_TRUE(compare_text(ascending[i - 1], ascending[i]) < 0) << i;
    }
    EXPECT_TRUE(compare_text(u"abc  ", u"abc") == 0);
}

TEST(CodePages, KeepEveryByte) {
    // \x31 is escaped because a plain 1 would extend the hex escape before it.
    EXPECT_EQ(encode(u"Ёж №1 ü", CodePage::windows_1251), "\xA8\xE6 \xB9\x31 ?");
    EXPECT_EQ(decode("\xF0\xA6\xEF", CodePage::dos_866), "Ёжя");
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte) bytes.append(char(byte));
    for (const CodePage page : {CodePage::windows_1251, CodePage::dos_866}) {
        EXPECT_EQ(encode(decode(bytes, page), page), bytes);
    }
}

}  // namespace
}  // namespace zelmina
