/*
 * Codes and marks gathered during a calculation go into the `dop_cl` table only when a save's
 * transaction runs, through `write` or the function that `on_save` returns. The tests drive
 * `ClassifierAdditions` over a starter folder, then read the table back to see which rows were
 * added, kept or marked.
 */
#include "calc/classifier_additions.h"

#include <gmock/gmock.h>

#include "calc/columns.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

const TextColumn kod_dop{u"kod_dop"};
const Columns shown{col::ved, col::cst, kod_dop, col::k_name, col::show_flag};

Table codes(const Lines& lines) {
    return rows_of(Table{text_field(col::ved, 4), text_field(col::cst, 11), text_field(kod_dop, 100),
                         text_field(col::k_name, 254)},
                   {col::ved, col::cst, kod_dop, col::k_name}, lines);
}

// The name is no part of the key, so a known code that comes with another name adds no row and
// changes none. The key takes 12 characters of `kod_dop`, though the field holds 100.
ClassifierAdditions dop_cl_additions() {
    return ClassifierAdditions("dop_cl", [](ConstRow row) {
        return row[col::ved].trimmed() + u'|' + row[col::cst].trimmed() + u'|' + row[kod_dop].left(12).trimmed();
    });
}

// Two stations calculate before either saves: both find the code missing, and the second save finds it there.
TEST(ClassifierAdditions, ACodeThatTwoStationsCalculateAtOnceIsAddedOnce) {
    StarterContext t;
    t.put(u"dop_cl", {col::ved, col::cst, kod_dop, col::k_name}, {"901|0100000000|000000000001|Старый"});
    Context second = t.station("PC2", "boris");

    ClassifierAdditions first_station = dop_cl_additions(), second_station = dop_cl_additions();
    first_station.add(codes({"901|0200000000|000000000002|Дороги", "901|0100000000|000000000001|Другое имя"}));
    // Both rows of code 000000000003 have one key, and the first, "Школы", is the one kept.
    second_station.add(codes({"901|0200000000|000000000002|Дороги", "901|0200000000|000000000003|Школы",
                              "901|0200000000|000000000003|Повтор"}));
    t.folder().transact([&](Transaction& change) { first_station.write(change); });
    second.folder().transact([&](Transaction& change) { second_station.write(change); });

    EXPECT_THAT(lines_of(t.folder().read(u"dop_cl"), shown),
                ElementsAre("901|0100000000|000000000001|Старый|F", "901|0200000000|000000000002|Дороги|F",
                            "901|0200000000|000000000003|Школы|F"));
}

// The marks reach the rows that the same save adds; a failed save adds nothing.
TEST(ClassifierAdditions, MarksOldAndNewRowsAndGoesWithTheSave) {
    StarterContext t;
    t.put(u"dop_cl", {col::ved, col::cst, kod_dop}, {"901|0100000000|000000000001", "902|0300000000|000000000009"});
    ClassifierAdditions additions = dop_cl_additions();
    additions.add(codes({"902|0100000000|000000000004|Новый"}));
    // The mark goes by article alone: it reaches 901's stored row and 902's new one, but not 902's
    // article 0300000000.
    additions.mark({col::cst}, {{QString("0100000000")}}, [](Row row) { row[col::show_flag] = true; });

    // The throw comes after the additions are written, so the two rows counted below show that
    // they were rolled back.
    EXPECT_THROW(t.folder().transact([&](Transaction& change) {
        additions.on_save()(change);
        throw std::runtime_error("the report's rows could not be written");
    }),
                 std::runtime_error);
    EXPECT_EQ(t.folder().read(u"dop_cl").size(), 2u);

    // The same object saves again, so a failed save must not use up what was gathered.
    t.folder().transact(additions.on_save());
    EXPECT_THAT(lines_of(t.folder().read(u"dop_cl"), {col::ved, col::cst, col::show_flag}),
                ElementsAre("901|0100000000|T", "902|0300000000|F", "902|0100000000|T"));
}

}  // namespace
}  // namespace zelmina
