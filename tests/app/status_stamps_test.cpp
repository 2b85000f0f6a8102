#include "app/status_stamps.h"

#include "app/form_list.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr TextColumn form_num{u"form_num"}, form_name{u"form_name"}, org_name{u"org_name"};

struct StampsTest : testing::Test, StarterContext {
    StampsTest() {
        clock = FixedClock(QDateTime({2026, 4, 10}, {9, 0}));
        put(u"org", {col::id, col::inn, col::plat_mark, org_name, TextColumn{u"krn"}},
            {"1|7701|БД|Школа|", "2|7701|ВР|Школа|", "3|9801005|БД|Село|", "4|901|БД|Свод|0", "5|7705|БД|Скрытая|-"});
    }

    bool stamp(Stamp kind, QStringView form, const Table& rows, const StampOptions& options = {}) const {
        return f_data_mdk(context, kind, context.forms().at(form), rows, options);
    }
    static Table of_organisations(const Lines& ids) { return table_of({integer_field(col::org_id)}, ids); }
    Lines stamps(const Columns& columns) const { return lines_of(folder().read(u"data_mdk"), columns); }
};

TEST_F(StampsTest, AStampKeepsTheOthersOfItsMonthAndDropsOtherMonths) {
    folder().transact([](Transaction& change) { change.drop(u"data_mdk"); });
    EXPECT_FALSE(stamp(Stamp::saved, u"0503127_r", of_organisations({"5", "99"})));
    EXPECT_TRUE(stamp(Stamp::controlled, u"0503127_r", of_organisations({"1", "1"})));
    clock.advance(3600);
    stamp(Stamp::saved, u"0503127_r", of_organisations({"1", "2"}));

    EXPECT_THAT(
        stamps({col::plat_mark, form_num, stamp_column(Stamp::saved), stamp_column(Stamp::controlled)}),
        ElementsAre("БД|0503127_r|2026-04-10T10:00:00|2026-04-10T09:00:00", "ВР|0503127_r|2026-04-10T10:00:00|"));

    context.settings.qmembase.month_bas = 5;
    stamp(Stamp::saved, u"0503121", of_organisations({"1"}));
    EXPECT_THAT(stamps({form_num, col::month_n}), ElementsAre("0503121|5"));
}

TEST_F(StampsTest, FormsThatShareATableAreStampedPartByPart) {
    const Table rows = table_of({integer_field(col::org_id), integer_field(IntColumn{u"rasdeln"}),
                                 text_field(TextColumn{u"dk"}, 1), text_field(TextColumn{u"f_chet"}, 9)},
                                {"1|1|д|140110151", "1|2|к|140110151"});
    stamp(Stamp::saved, u"0503169.1_д", rows);
    stamp(Stamp::saved, u"0503772_1", rows);
    FormRow account;
    account.kodform = "0503125";
    account.handling = context.forms().at(u"0503125").handling;  // which its accounts take over
    f_data_mdk(context, Stamp::saved, account, rows);

    EXPECT_THAT(stamps({form_num, form_name}),
                ElementsAre("0503169.1_д|0503169.1-ДЕБИТОРЫ", "0503169.2_к|0503169.2-КРЕДИТОРЫ", "0503772_1|ф. 0503772",
                            "0503772_2|ф. 0503772", "140110151|ф. 0503125"));
}

TEST_F(StampsTest, ExportedRowsAreFoundByInnAndAnAdministratorsOwnCountAsItsConsolidation) {
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
    context.settings.qmembud.inn_bud = "7701";
    context.settings.qmembud.ved_bud = "901";
    context.settings.qmembud.kodb_bud = "9801";
    const Table rows =
        table_of({text_field(col::inn, 12), text_field(col::plat_mark, 3)}, {"7701|БД", "005|БД", "005|ВР"});

    stamp(Stamp::packed, u"0503121", rows, {.exported_first = Organisations(folder()).at(4)});
    EXPECT_THAT(stamps({col::inn, org_name}), ElementsAre("901|Свод", "9801005|Село"));
}

}  // namespace
}  // namespace zelmina
