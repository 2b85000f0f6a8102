#include "service/table_check.h"

#include "calc/columns.h"
#include "dictionaries/stored_rows.h"
#include "reports/engine/batch.h"
#include "service/backup.h"
#include "service/fixture.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::EndsWith;

struct TableCheckTest : testing::Test, DemoContext {
    Lines records(QStringView table, const Columns& columns) const {
        return lines_of(folder().read(table, every_record), columns);
    }
};

TEST_F(TableCheckTest, RemovesWhatHoldsNothingRenumbersAndPassesOverADamagedTable) {
    station("PC2", "boris");  // ends without closing its session
    put(u"kdoh_127", {col::org_id, col::kod, col::plan, col::fact},
        {"1|90110102010011000110|5|-5", "1|90199999999999999999|1|0", "1|90110102020010000110|0|0", "99|1|7|7"});
    put(u"kist_127", {col::org_id, col::str_num}, {"1|8100000", "1|5200020"});
    put(u"kras_127", {col::org_id, col::rasd, col::eco_st, col::str_num, col::plan},
        {"1|0702|211|7|1", "1|||2000001|1"});
    put(u"k_387m", {col::org_id, col::c[7]}, {"1|3", "1|0"});
    write_file(files.year_path() + "/edizm.dbf", "damaged");

    dialogs.will_answer("Выполнить проверку", Answer::yes);
    reorgd11(context, CheckMode::interactive);

    EXPECT_THAT(records(u"kdoh_127", {col::str_num, col::plan}), ElementsAre("1000500|5", "0|1"));
    EXPECT_THAT(lines_of(folder().read(u"dohod").filter(equals(FlagColumn(u"show_flag"), true)), {col::str_num}),
                ElementsAre("1000500"));
    EXPECT_THAT(records(u"kist_127", {col::str_num}), ElementsAre("8100000"));
    EXPECT_THAT(records(u"kras_127", {col::str_num, col::eco_st}), ElementsAre("2000001|", "2000000|"));
    EXPECT_THAT(records(u"k_387m", {col::c[7]}), ElementsAre("3"));
    EXPECT_THAT(records(u"current", {col::klient}), ElementsAre("anna"));
    EXPECT_THAT(dialogs.messages, Contains(HasSubstr("edizm.dbf недоступен для проверки")));
    EXPECT_TRUE(file_exists(backup_path(folder(), "R_")));
}

// The fixed clean-ups of classifiers and reports, each on a row that goes and one that stays.
TEST_F(TableCheckTest, CleansClassifiersAndReportsByTheirOwnRules) {
    constexpr TextColumn f_chet{u"f_chet"}, kod_ppp{u"kod_ppp"}, okato{u"okato"}, kodbk{u"kodbk"};
    constexpr IntColumn sv_id{u"sv_id"};
    // The account takes the KOSGU of its form's account only where the two agree in characters 2 to 6.
    put(u"m_125", {col::org_id, col::chet, f_chet, col::c[6], col::c[7], col::calc_mark, kod_ppp, okato},
        {"1|020611000|020611560|5|0|F| 901| 46701000 ", "1|120611000|020611000|5|0|F||",
         "1|020612000|020611560|0|-1|F||", "1|020611000|020611560|0|0|T||", "1|020611000|020611560|0|0|F||",
         "0|020611000|020611560|5|5|F||"});
    put(u"g_169", {col::org_id, kodbk}, {"1| 901 0104 "});
    put(u"org_sv", {col::id}, {"7"});
    put(u"org", {col::id, sv_id}, {"1|7", "2|8"});
    const Columns code{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    // Only a code of four characters goes when no row of 0503242 uses it.
    put(u"k_242", code + Columns{col::org_id, ColumnName(u"sum1")}, {"901|0104|0110100001|121|211|1|3"});
    put(u"dop_cl", code, {"9012|0104|0110100001|121|211", "902|0104|0110100001|121|211"});
    put(u"statya", {col::cst}, {"0110100001", "01101"});
    put(u"vid_ras", {col::vid}, {"121", ""});
    // Most links of the income classifier have seven digits: shorter line numbers are of an early version.
    put(u"dohod", {col::kod, col::str_num, col::itog[0]},
        {"00010102010011000110|1000100|1000200", "00010102020011000110|1000200|1000300",
         "00010102030011000110|10003|10004", "0001010204001100011|1000400|0", "00010102050011000110|100050|0"});
    dialogs.will_answer("Выполнить проверку", Answer::yes);

    reorgd11(context, CheckMode::interactive);

    EXPECT_THAT(records(u"m_125", {col::chet, col::c[6], col::c[7], kod_ppp, okato}),
                ElementsAre("020611560|5|0|901|46701000", "120611000|5|0||", "020612000|0|-1||", "020611560|0|0||"));
    EXPECT_THAT(records(u"g_169", {kodbk}), ElementsAre("90101040000000000000"));
    EXPECT_THAT(records(u"org", {col::id, sv_id}), ElementsAre("1|7", "2|0"));
    EXPECT_THAT(records(u"dop_cl", {col::ved}), ElementsAre("902"));
    EXPECT_THAT(records(u"statya", {col::cst}), ElementsAre("0110100001"));
    EXPECT_THAT(records(u"vid_ras", {col::vid}), ElementsAre("121"));
    EXPECT_THAT(records(u"dohod", {col::str_num}), ElementsAre("1000100", "1000200"));
}

// A source row of the consolidated report takes its line among the scheme's sources of its own printed line: by its
// code under any administrator, failing that without its sub-kind; the other sections of the scheme do not count.
TEST_F(TableCheckTest, ConsolidatedSourcesTakeTheSchemesLineOfTheirPrintedLine) {
    put(u"templ317", {col::rasdel, col::str317, col::kod, col::str_num},
        {"3|1|00001050201050001510|700", "3|2|00001050201050000510|800", "2|3|00001050201050000510|999"});
    put(u"kist_317", {col::org_id, col::str317, col::kod, col::str_num, col::c[6]},
        {"1|1|90101050201050001510|5|1", "1|2|90101050201050001510|5|1", "1|3|90101050201050001510|5|1"});

    reorgd11(context, CheckMode::silent);
    EXPECT_THAT(records(u"kist_317", {col::str317, col::str_num}), ElementsAre("1|700", "2|800", "3|0"));
}

// It runs unasked every morning.
TEST_F(TableCheckTest, ChangesNoLineOfTotalledReports) {
    const Columns coded{col::org_id, col::month_n, col::kod, col::plan, col::k_fact};
    put(u"kdoh_127", coded, {"1|12|90111301995050000130|500|300"});
    put(u"kist_127", coded, {"1|12|90101020000050000710|70|40"});
    put(u"kras_127", {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::k_fact, col::str_num},
        {"1|12|901|0104|0110100001|121|170|2000001"});
    glob_itog(context, {.month = 12});
    const auto figures = [&] {
        Lines lines;
        for (const auto table : {u"kdoh_127", u"kist_127", u"kras_127"}) {
            const Table rows = folder().read(table, {.where = [](ConstRow row) { return row[col::fact] != 0; }});
            std::ranges::copy(lines_of(rows), std::back_inserter(lines));
        }
        return std::tuple(lines, folder().read(u"dohod").size(), folder().read(u"ist_fin").size());
    };
    const auto before = figures();
    ASSERT_THAT(std::get<Lines>(before), Contains(HasSubstr("5000010")));

    reorgd11(context, CheckMode::silent);
    EXPECT_EQ(figures(), before);
}

// A folder of an early version is left as it is, and the station works on with it.
TEST_F(TableCheckTest, AFolderOfAnEarlyVersionIsLeftAlone) {
    struct Case {
        const char* sign;
        std::function<void(DemoContext&)> make_early;
        std::string title;
    };
    const std::vector<Case> cases{
        {"a narrow expense classifier",
         [](DemoContext& t) {
             t.folder().transact(
                 [](Transaction& change) { change.create(u"ras_cl", table_of({text_field(col::rasd, 4)}, {"0702"})); });
         },
         "Прерывание"},
        {"51 index files",
         [](DemoContext& t) {
             for (int file = 1; file <= 51; ++file) {
                 write_file(t.files.year_path() + "/old" + QString::number(file) + ".cdx", "index");
             }
         },
         "Прерывание!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        DemoContext t;
        t.station("PC2", "boris");
        t.put(u"kdoh_127", {col::org_id, col::plan}, {"1|0", "99|5"});
        c.make_early(t);
        const Lines sessions = lines_of(t.folder().read(u"current"), {col::klient});
        ASSERT_THAT(sessions, ElementsAre("anna", "boris"));

        reorgd11(t.context, CheckMode::interactive);

        EXPECT_THAT(t.dialogs.messages, ElementsAre(c.title + ": Выполните корректировку структуры база данных"));
        EXPECT_EQ(t.folder().read(u"kdoh_127", every_record).size(), 2);
        EXPECT_EQ(lines_of(t.folder().read(u"current"), {col::klient}), sessions);
        EXPECT_FALSE(file_exists(backup_path(t.folder(), "R_")));
        // Shared use goes on: another station can still change the folder.
        t.put(u"kdoh_127", {col::org_id, col::plan}, {"1|3"});
        EXPECT_EQ(t.folder().read(u"kdoh_127").size(), 1);
    }
}

// The check removes the sessions of the others and renews its own, and leaves the register and the log as they were:
// the log of an earlier month goes only at a start, and the register keeps the clients' rows as they stand.
TEST_F(TableCheckTest, OnlyTheSessionsOfOthersGo) {
    constexpr DateColumn dat{u"dat"};
    constexpr TextColumn zelm{u"zelm"}, tim{u"tim"};
    station("PC2", "boris");  // ends without closing its session
    folder().transact([&](Transaction& change) {
        change.update(u"current", {}, [&](Row row) { row[zelm] = "0503127"; });
        change.erase(u"registr", {.where = [](ConstRow row) { return row[col::klient] == u"anna"; }});
    });
    put(u"protocol", {dat, zelm}, {"2026-03-31|0503127", "2026-04-02|0503128"});
    clock.advance(3600);

    reorgd11(context, CheckMode::silent);

    EXPECT_THAT(lines_of(folder().read(u"current"), {col::klient, zelm, tim}), ElementsAre("anna||10:30:00"));
    EXPECT_THAT(lines_of(folder().read(u"protocol"), {dat, zelm}),
                ElementsAre("2026-03-31|0503127", "2026-04-02|0503128", "2026-04-10|Проверка таблиц базы данных"));
    EXPECT_THAT(lines_of(folder().read(u"registr"), {col::klient}), ElementsAre("boris"));
}

// A station that has come in since the check was asked for keeps the tables as they are. Someone at the station is
// told by a message; the daily check at start only says so in passing, and the start goes on without a wait.
TEST_F(TableCheckTest, ABusyFolderIsLeftAsItIs) {
    struct Case {
        CheckMode mode;
        std::vector<std::string> messages, notices;
    };
    const std::vector<Case> cases{
        {CheckMode::interactive, {"Нарушение права доступа.: Проверка таблиц не выполнена. База данных занята."}, {}},
        {CheckMode::silent, {}, {"Проверка не выполнена "}},
    };
    for (const Case& c : cases) {
        DemoContext t;
        t.put(u"kdoh_127", {col::org_id, col::plan}, {"1|0", "99|5"});
        const Context boris = t.station("PC2", "boris");
        if (c.mode == CheckMode::interactive) t.dialogs.will_answer("Выполнить проверку", Answer::yes);

        reorgd11(t.context, c.mode);

        EXPECT_EQ(t.dialogs.messages, c.messages);
        EXPECT_EQ(t.dialogs.notices, c.notices);
        EXPECT_EQ(t.folder().read(u"kdoh_127").size(), 2u);
        EXPECT_THAT(lines_of(t.folder().read(u"current"), {col::klient}), ElementsAre("anna", "boris"));
    }
}

// Every morning nobody is there to read a message: the status line names the file.
TEST_F(TableCheckTest, SilentCheckNamesADamagedTableOnlyInTheStatusLine) {
    write_file(files.year_path() + "/edizm.dbf", "damaged");
    put(u"kdoh_127", {col::org_id, col::plan}, {"1|0", "1|4"});

    reorgd11(context, CheckMode::silent);

    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_THAT(dialogs.notices,
                Contains(AllOf(HasSubstr("edizm.dbf недоступен для проверки."), EndsWith("Продолжить -Enter."))));
    EXPECT_THAT(records(u"kdoh_127", {col::plan}), ElementsAre("4"));
    EXPECT_FALSE(file_exists(backup_path(folder(), "R_")));
}

TEST_F(TableCheckTest, DuplicatesGoAfterABackup) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::plan, col::id, col::klient},
        {"2|3|5|1|a", "2|3|5|2|b", "2|3|5.01|3|a", "1|3|5|4|a"});
    remove_duplicate_rows(context);
    EXPECT_THAT(records(u"kdoh_127", {col::org_id, col::plan}), ElementsAre("1|5", "2|5", "2|5.01"));
    EXPECT_TRUE(file_exists(backup_path(folder(), "R_")));
}

TEST_F(TableCheckTest, DuplicateRemovalDropsDeletedRowsForGood) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::plan}, {"1|3|5", "1|3|7", "1|4|7"});
    folder().transact([](Transaction& change) {
        change.erase(u"kdoh_127", {.where = [](ConstRow row) { return row[col::plan] == 5; }});
    });
    ASSERT_EQ(folder().read(u"kdoh_127", every_record).size(), 3);
    remove_duplicate_rows(context);
    EXPECT_THAT(records(u"kdoh_127", {col::month_n, col::plan}), ElementsAre("3|7", "4|7"));
}

}  // namespace
}  // namespace zelmina
