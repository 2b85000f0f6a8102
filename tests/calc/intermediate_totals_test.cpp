/*
 * Runs drop_intermediate_totals on the same four rows under different schemes and compares the
 * rows that survive: the entered 130 stays in each case, the computed ones depend on the marks of
 * the section asked for.
 */
#include "calc/totals/intermediate_totals.h"

#include "support/context.h"

namespace zelmina {
namespace {

const FlagColumn fromvoc{u"fromvoc"}, voc_itog{u"voc_itog"};
const TextColumn line_text{u"str_num"};

Table scheme_of(const Lines& lines) {
    return table_of(
        {integer_field(col::rasdel), integer_field(col::str_num), logical_field(fromvoc), logical_field(voc_itog)},
        lines);
}

// Computed rows of lines 100, 0125 and 125, and an entered row of line 130; the line is a text, as in older forms.
Table rows() {
    return table_of({text_field(line_text, 6), logical_field(col::calc_mark)}, {"100|T", "0125|T", "125|T", "130|F"});
}

TEST(IntermediateTotals, OnlyTheMarkedLinesKeepTheirComputedRowsWhereTheSectionHasNone) {
    const struct {
        const char* name;
        Lines scheme;
        int section;
        std::vector<std::string> kept;
    } cases[] = {
        {"intermediate totals on", {"1|125|T|T", "1|100|F|F"}, 1, {"100", "0125", "125", "130"}},
        {"off: line 125 is marked", {"1|125|T|F", "1|100|F|T"}, 1, {"0125", "125", "130"}},
        {"another section's marks do not count", {"2|125|T|T"}, 1, {"130"}},
        {"no marked lines at all", {}, 1, {"130"}},
    };
    for (const auto& test : cases) {
        Table lines = rows();
        drop_intermediate_totals(lines, scheme_of(test.scheme), test.section);
        std::vector<std::string> kept;
        // The line texts are compared as stored, to tell 0125 from 125: both match the scheme's
        // number 125 and must stay.
        for (ConstRow row : lines) kept.push_back(QString(row[line_text]).toStdString());
        EXPECT_EQ(kept, test.kept) << test.name;
    }
}

}  // namespace
}  // namespace zelmina
