/*
 * Runs SQL-like text fragments against small in-memory tables, checking that a selection returns a
 * new table, that an update changes the given one, and that a fragment which cannot be worked out
 * raises an error quoting it.
 */
#include "expr/query_fragments.h"

#include "support/tables.h"

namespace zelmina {
namespace {

const TextColumn kod{u"kod"};
const AmountColumn c3{u"c3"}, c4{u"c4"}, rasdel{u"rasdel"};

Table rules_rows() {
    return table_of({text_field(kod, 5), number_field(c3, 15, 2), number_field(c4, 15, 2), number_field(rasdel, 1)},
                    {"B|10.50|1|1", "A|2|0|2", "C|7.25|3|1"});
}

TEST(QueryFragments, SelectsFiltersAndOrdersOneTable) {
    const Table rows = rules_rows();
    // The condition may begin with a bare and. Rows B and C stay, with totals 10.50+1 = 11.5 and
    // 7.25+3 = 10.25.
    const Table selected = select_rows(rows, {.fields = "kod, c3 + c4 as total, subs(kod, 1, 1) k, rasdel",
                                              .condition = "and rasdel = 1",
                                              .order = "total desc"});
    EXPECT_THAT(lines_of(selected), ElementsAre("B|11.5|B|1", "C|10.25|C|1"));
    // A plain column keeps its definition; a computed one gets its type from the expression, here
    // a text as wide as the piece subs takes.
    EXPECT_EQ(selected.field(kod), text_field(kod, 5));
    EXPECT_EQ(selected.field(ColumnName(u"total")), amount_field(ColumnName(u"total")));
    EXPECT_EQ(selected.field(ColumnName(u"k")), text_field(ColumnName(u"k"), 1));

    struct Case {
        QueryFragments query;
        Lines kods;
    };
    const Case cases[] = {
        {{.fields = "kod"}, {"B", "A", "C"}},
        {{.fields = "kod", .order = "rasdel"}, {"B", "C", "A"}},  // ties keep the table's order
        {{.fields = "kod", .order = "rasdel desc, kod"}, {"A", "B", "C"}},
        {{.fields = "kod", .condition = "c4 > 0 and rasdel <> 2", .order = "kod DESC"}, {"C", "B"}},
        {{.fields = "kod", .condition = "kod == m.wanted"}, {"A"}},
    };
    const Names names{{"wanted", QString("A")}};
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(select_rows(rows, c.query, names)), c.kods) << c.query.order.toStdString();
    // With no fields given, the columns of the source table come back unchanged.
    EXPECT_EQ(select_rows(rows, {.condition = "rasdel = 2"}).columns(), rows.columns());
}

TEST(QueryFragments, UpdatesFromTheRowAsItWas) {
    Table rows = rules_rows();
    // Both right sides read the old row, so the columns swap: B goes from 10.50 and 1 to 1 and
    // 10.5. With c3 already changed, c4 would get 1.
    update_rows(rows, "c3 = c4, c4 = c3", "and rasdel = 1");
    EXPECT_THAT(lines_of(rows), ElementsAre("B|1|10.5|1", "A|2|0|2", "C|3|7.25|1"));
    // An empty condition updates the whole table.
    update_rows(rows, "kod = 'Z' + kod", "");
    EXPECT_THAT(lines_of(rows, {kod}), ElementsAre("ZB", "ZA", "ZC"));
}

TEST(QueryFragments, RefusesWhatItCannotWorkOut) {
    Table rows = rules_rows();
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { select_rows(rows, {.fields = "c3 + c4"}); }, "c3 + c4"},
        {[&] { select_rows(rows, {.fields = "kod,"}); }, "kod,"},
        {[&] { select_rows(rows, {.condition = "and nosuch = 1"}); }, "nosuch"},
        {[&] { select_rows(rows, {.order = "kod; delete"}); }, "kod; delete"},
        {[&] { update_rows(rows, "nosuch = 1", ""); }, "nosuch"},
        {[&] { update_rows(rows, "c3 + 1", ""); }, "c3 + 1"},
    };
    for (const auto& [work, quoted] : cases) EXPECT_THAT(error_of(work), HasSubstr(quoted));
}

}  // namespace
}  // namespace zelmina
