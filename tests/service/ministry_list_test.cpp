/*
 * Offers one DBF list twice as the replacement for the `ved_cl` table: a refusal must leave the
 * table as it was, and consent must put the list's rows in it.
 */
#include "service/ministry_list.h"

#include "base/text.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

TEST(MinistryList, ReplacesTheChapterDirectoryWithTheOldListKeepingItsCyrillicAfterAsking) {
    StarterContext office;
    Table list{text_field(col::ved, 3), text_field(TextColumn(u"im"), 100)};
    list.append({{col::ved, u"901"_s}, {TextColumn(u"im"), u"Администрация района"_s}});
    list.append({{col::ved, u"992"_s}, {TextColumn(u"im"), u"Финансовое управление"_s}});
    const QString path = office.context.TmpDir() + u"/tsp11.dbf"_s;
    write_dbf(path, list);
    const Table before = office.folder().read(u"ved_cl");

    // The answer is scripted before the call, which asks its question while it runs.
    office.dialogs.will_answer("будет заменен", Answer::no);
    EXPECT_FALSE(replace_ministry_list(office.context, path));
    EXPECT_EQ(office.folder().read(u"ved_cl"), before);

    office.dialogs.will_answer("будет заменен", Answer::yes);
    EXPECT_TRUE(replace_ministry_list(office.context, path));
    // The whole table is compared, so former rows must be gone, and names from `im` must arrive in
    // `ved_name`.
    EXPECT_EQ(lines_of(office.folder().read(u"ved_cl"), {col::ved, TextColumn(u"ved_name")}),
              (Lines{"901|Администрация района", "992|Финансовое управление"}));
}

}  // namespace
}  // namespace zelmina
