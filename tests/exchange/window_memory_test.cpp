#include "exchange/window_memory.h"

#include "base/text.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

TEST(WindowMemory, KeptInTheYearFolderEveryStationReadsItAndKeptOnTheStationOnlyThatOne) {
    StarterContext office;
    const Context other = office.station(u"PC2"_s, u"boris"_s);
    {
        WindowMemory shared(office.context, u"page.mem"_s, WindowMemory::Place::year_folder);
        shared.setValue("folder", u"D:/Казначейство"_s);
        shared.write();
        WindowMemory own(office.context, u"page.mem"_s);
        own.setValue("level", 3);
        own.write();
    }
    EXPECT_TRUE(file_exists(resolve_path(office.context.BasePath(), u"page.mem"_s)));
    EXPECT_EQ(WindowMemory(other, u"page.mem"_s, WindowMemory::Place::year_folder).value("folder").toString(),
              u"D:/Казначейство");
    EXPECT_FALSE(WindowMemory(other, u"page.mem"_s).contains("level"));
    EXPECT_EQ(WindowMemory(office.context, u"page.mem"_s).value("level").toInt(), 3);

    WindowMemory(other, u"page.mem"_s, WindowMemory::Place::year_folder).erase();
    EXPECT_FALSE(file_exists(resolve_path(office.context.BasePath(), u"page.mem"_s)));
}

}  // namespace
}  // namespace zelmina
