#include "calc/budget_codes.h"

#include <gmock/gmock.h>

#include "calc/scheme_options.h"
#include "support/tables.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

TEST(CodeReduction, KeepsTheAdministratorAndSoManyCharacters) {
    const struct {
        QString code;
        int kept;
        QString reduced;
    } cases[] = {
        {"90101130000000110244", 4, "90101130000000000000"},   // section and subsection of an expense code
        {"90101130000000110244", 17, "90101130000000110244"},  // the whole code
        {"90101130000000110244", 0, "90100000000000000000"},   // the administrator alone
        {"90110807150010000110", 10, "90110807150010000000"},  // an income code without its sub-kind and group
        {"901108071500", 14, "90110807150000000000"},          // a short code is padded
        {"", 10, ""},                                          // an empty code stays empty
        {"90101130000000110244", 30, "90101130000000110244"},  // more than there is
    };
    for (const auto& c : cases) EXPECT_EQ(reduced_code(c.code, c.kept), c.reduced) << c.code.toStdString();
}

// An expense code is administrator 901, section 0702, target article 1234567890 and kind 244: it is cut by whole
// parts, never inside one.
TEST(CodeReduction, CutsAnExpenseCodeByWholeParts) {
    const struct {
        int kept;
        QString reduced;
    } cases[] = {
        {0, "90100000000000000000"},  {1, "90107000000000000000"},  {2, "90107000000000000000"},
        {3, "90107020000000000000"},  {4, "90107020000000000000"},  {5, "90107021234567890000"},
        {11, "90107021234567890000"}, {12, "90107021234567890244"}, {14, "90107021234567890244"},
    };
    for (const auto& c : cases) EXPECT_EQ(expense_code_kept(u"90107021234567890244", c.kept), c.reduced) << c.kept;
    EXPECT_EQ(expense_code_kept(u"", 5), "");
}

TEST(ClassifierEntry, FallsBackOnTheSubKindOfZeros) {
    // administrator | classification | sub-kind | group
    const Table classifier = table_of({text_field(col::kod, 20), text_field(col::k_name, 10)}, {"000"
                                                                                                "1010201001"
                                                                                                "1000"
                                                                                                "110|own",
                                                                                                "000"
                                                                                                "1010201001"
                                                                                                "0000"
                                                                                                "110|general"});
    const Lookup entries(classifier, [](ConstRow entry) { return Key{slice(entry[col::kod], 4, 17)}; });
    const std::pair<QString, QString> cases[] = {
        {"182"
         "1010201001"
         "1000"
         "110",
         "own"},  // its own, under any administrator
        {"182"
         "1010201001"
         "2000"
         "110",
         "general"},  // a sub-kind that the classifier lacks
        {"182"
         "1010201001"
         "0000"
         "110",
         "general"},
        {"182"
         "1010201001"
         "1000"
         "120",
         ""},  // the group counts
        {"182"
         "1010201002"
         "1000"
         "110",
         ""},
        {"182"
         "1010201002"
         "0000"
         "110",
         ""},
    };
    for (const auto& [code, name] : cases) {
        const std::optional<ConstRow> entry = classifier_entry(entries, code);
        EXPECT_EQ(entry ? (*entry)[col::k_name] : QString(), name) << code.toStdString();
    }
}

TEST(CodeReduction, TakesEachSectionFromItsFirstLine) {
    const Table lines = table_of({integer_field(col::rasdel), integer_field(scheme_col::kol_zn)},
                                 {"1|10", "2|4", "2|17", "3|17", "0|2"});
    const CodeLengths lengths(lines, col::rasdel);
    EXPECT_EQ(lengths.of(1), 10);
    EXPECT_EQ(lengths.of(2), 4);  // the second line of section 2 does not count
    EXPECT_EQ(lengths.reduce(u"90101130000000110244", 2), "90101130000000000000");
    EXPECT_EQ(lengths.reduce(u"00001050201100000510", 3), "00001050201100000510");
    EXPECT_EQ(lengths.reduce(u"90101130000000110244", 0), "90101130000000110244");  // no section: as it is
    EXPECT_EQ(CodeLengths().reduce(u"90110807150010000110", 1), "90100000000000000000");
}

}  // namespace
}  // namespace zelmina
