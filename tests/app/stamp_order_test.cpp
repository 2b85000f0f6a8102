#include "app/stamp_order.h"

#include "support/tables.h"

namespace zelmina {
namespace {

TEST(StampOrder, MarksWhatCameInTheWrongOrder) {
    using Rules = StampOrderRules;
    struct Case {
        Rules rules;
        std::array<int, 7> hours;  // saved, controlled, in consolidation, imported, packed, Krista, Keysystems
        const char* marks;
        const char* sent = "";  // the marks that the row came with
        int found = -1;         // by these rules, when some of the marks were sent
    };
    const Case cases[]{
        {Rules::of_journal(), {9, 10, 0, 0, 11, 12, 13}, ","},
        {Rules::of_journal(), {11, 10, 0, 0, 12, 12, 12}, ",dt_save,dt_mdk,"},
        {Rules::of_journal(), {9, 0, 11, 0, 10, 0, 12}, ",dt_mdksv,dt_zip,dt_krist,"},
        {Rules::of_journal(), {11, 0, 0, 10, 0, 0, 0}, ",dt_save,dt_mdk,dt_mdksv,dt_imp,"},
        {Rules::of_journal(), {10, 0, 0, 0, 12, 0, 0}, ","},
        {Rules::of_import(), {10, 0, 0, 0, 12, 0, 0}, ",dt_mdk,dt_mdksv,"},
        {Rules::of_import(), {9, 11, 0, 0, 12, 8, 10}, ",dt_save,dt_mdk,dt_krist,dt_keys,"},
        {Rules::of_import(), {11, 0, 0, 10, 0, 0, 0}, ",dt_save,dt_mdk,dt_mdksv,"},
        {Rules::of_export(), {9, 11, 0, 0, 12, 8, 10}, ",dt_keys,"},
        // A package leaves without a Keysystems stamp, which counts as earlier than the control.
        {Rules::of_export(), {10, 11, 0, 0, 12, 0, 0}, ",dt_keys,"},
        {Rules::of_export(), {10, 11, 0, 0, 9, 0, 0}, ",dt_save,dt_mdk,dt_zip,dt_keys,"},
        {Rules::of_export(), {10, 0, 0, 0, 12, 0, 0}, ",dt_mdk,dt_mdksv,"},
        {Rules::of_export(), {10, 11, 0, 0, 0, 0, 12}, ",dt_zip,"},
        // A received package keeps the sender's marks: a save after its import, which the receiver's rules do not
        // look at, and marks that both set, which are not repeated.
        {Rules::of_import(), {10, 11, 0, 9, 12, 12, 12}, ",dt_imp,dt_save,dt_mdksv,", ",dt_imp,", 2},
        {Rules::of_import(), {10, 0, 0, 0, 12, 0, 0}, ",dt_mdk,dt_mdksv,", ",dt_mdk,dt_mdksv,", 2},
        {Rules::of_import(), {9, 10, 0, 0, 11, 11, 11}, ",", ",", 0},
    };
    for (const Case& each : cases) {
        Table stamps;
        for (int kind = 1; kind <= 7; ++kind) stamps.add_column(date_time_field(stamp_column(Stamp(kind))));
        if (*each.sent) stamps.add_column(text_field(dback, 100));
        const Row row = stamps.append();
        if (*each.sent) row[dback] = each.sent;
        for (int kind = 1; const int hour : each.hours) {
            row[stamp_column(Stamp(kind++))] = hour ? QDateTime(QDate(2026, 4, 1), QTime(hour, 0)) : QDateTime();
        }
        const int found = each.found >= 0 ? each.found : int(QString(each.marks).count(u',')) - 1;
        EXPECT_EQ(mark_stamp_order(stamps, each.rules), found) << each.marks;
        EXPECT_EQ(stamps.front()[dback], each.marks);
        EXPECT_EQ(is_out_of_order(row, Stamp::controlled), QString(each.marks).contains("dt_mdk,"));
    }
}

}  // namespace
}  // namespace zelmina
