#include "app/session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/password.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr TextColumn stanc{u"stanc"}, zelm{u"zelm"}, regim{u"regim"}, fio{u"fio"};
constexpr TextColumn timbeg{u"timbeg"}, timend{u"timend"};
constexpr FlagColumn vkl_read{u"vkl_read"}, vkl_ras{u"vkl_ras"}, prosmotr{u"prosmotr"};
constexpr DateColumn dat{u"dat"};

const FormClaim incomes{"0503127-ДОХОДЫ", "7700000001", "БД"};

struct SessionTest : testing::Test, StarterContext {
    SessionTest() { clock = FixedClock(QDateTime({2026, 4, 10}, {9, 30})); }

    // A station whose program opened the folder and was killed, leaving its session behind.
    void station_that_died(const QString& machine, const QString& user) {
        const pid_t dying = fork();
        if (dying == 0) {
            station(machine, user);
            std::raise(SIGKILL);
        }
        ASSERT_EQ(waitpid(dying, nullptr, 0), dying);
    }

    Session session{context};
};

TEST_F(SessionTest, ANewClientGetsEveryRightAndTheInitialPasswordAsADigest) {
    write_file(files.path() + "/zelmina.ini", "initial_password=12,3\n");
    const Context second = station("PC2", "boris");

    const auto opened = Session(second).open();
    const Client& client = opened->client;
    EXPECT_TRUE(client.vkl_ras && client.vkl_corr && client.vkl_adm && client.vkl_reor && client.vkl_copy);
    EXPECT_FALSE(client.vkl_read);
    EXPECT_FALSE(opened->alone);
    EXPECT_FALSE(client.parol.contains("12,3"));
    EXPECT_TRUE(password_matches(" 12,3 ", client.parol));
    EXPECT_FALSE(password_matches("12", client.parol));
    EXPECT_FALSE(password_matches(client.parol, client.parol));
    EXPECT_TRUE(password_matches("typed ", " typed"));
    EXPECT_FALSE(password_matches("", "typed"));
}

// An earlier register has room only for a password as it was typed.
TEST_F(SessionTest, TheInitialPasswordOfANewClientFitsAnEarlierRegister) {
    static constexpr TextColumn parol{u"parol"};
    folder().transact([](Transaction& change) {
        Table clients = change.read(u"registr");
        clients.alter_column(parol, text_field(parol, 10));
        change.create(u"registr", clients);
    });
    write_file(files.path() + "/zelmina.ini", "initial_password=12,3\n");

    const Context second = station("PC2", "boris");
    const auto boris = folder().read(u"registr").first(parol, equals(col::klient, "boris"));
    ASSERT_TRUE(boris);
    EXPECT_TRUE(password_matches("12,3", *boris));
}

TEST_F(SessionTest, RightsComeFromTheLiveRowOfTheRegister) {
    put(u"registr", {col::klient, fio, vkl_read, vkl_ras, col::inn}, {"anna|Удалена|F|T|", "anna|Анна|T|F|7700000001"});
    folder().transact([](Transaction& change) { change.erase(u"registr", {.where = equals(fio, "Удалена")}); });

    const Rights rights = session.open()->client.rights();
    EXPECT_TRUE(rights.vkl_read);
    EXPECT_FALSE(rights.vkl_ras);
    EXPECT_THAT(lines_of(folder().read(u"current"), {fio, stanc}), ElementsAre("Анна|PC1"));

    const Rights limited{.smeta_inn = "7700000001,7700000002"};
    EXPECT_TRUE(limited.may_calculate(u"7700000002"));
    EXPECT_FALSE(limited.may_calculate(u"7700000003"));
}

TEST_F(SessionTest, AStartReusesItsRowAndDropsSessionsWhoseDateWasEmptied) {
    put(u"current", {stanc, col::klient, zelm, dat}, {"PC1|anna|форма|2026-04-01", "PC2|boris||"});
    session.close();

    EXPECT_TRUE(session.open()->alone);
    EXPECT_THAT(lines_of(folder().read(u"current"), {stanc, zelm}), ElementsAre("PC1|"));
    EXPECT_EQ(folder().read(u"current", {.with_deleted = true}).size(), 2u);
}

TEST_F(SessionTest, TheLogIsPurgedOnlyOnceItHasAnEntryOfThisMonth) {
    const struct {
        Lines log;
        std::size_t left;
    } cases[] = {{{"2025-12-31", "2026-03-31", "2026-04-01", "2026-04-02"}, 2},
                 {{"2026-02-01", "2026-03-31"}, 2},
                 {{"2025-04-01", "2025-04-01"}, 2},
                 {{"2025-03-01", "2025-04-01"}, 0}};
    for (const auto& [log, left] : cases) {
        put(u"protocol", {dat}, log);
        session.open();
        EXPECT_EQ(folder().read(u"protocol").size(), left) << log.front();
    }

    put(u"protocol", {dat}, cases[0].log);
    station("PC2", "boris");
    EXPECT_EQ(folder().read(u"protocol").size(), 4u) << "another client is at work";
    // Boris's station has gone without closing its session: its row stays, its lock has gone.
    session.open();
    EXPECT_EQ(folder().read(u"protocol").size(), 2u);
}

bool views_only(const Context& station, const FormClaim& claim) {
    return StationClaim(station, claim).view_only();
}

TEST_F(SessionTest, OnlyOneSessionEditsAFormOfAnOrganisation) {
    const Context other = station("PC2", "anna");
    auto editing = std::make_optional<StationClaim>(other, incomes);
    ASSERT_FALSE(editing->view_only());

    EXPECT_FALSE(views_only(context, {"0503127-РАСХОДЫ", incomes.inn, "БД"}));
    EXPECT_FALSE(views_only(context, {incomes.label, "7700000002", "БД"}));
    EXPECT_FALSE(views_only(context, {incomes.label, incomes.inn, "ВР"}));
    EXPECT_TRUE(views_only(context, {.label = incomes.label, .all_kinds = true}));
    {
        const StationClaim viewing(context, incomes);
        EXPECT_TRUE(viewing.view_only());
        editing.reset();
        EXPECT_FALSE(views_only(other, incomes)) << "a viewer blocks nobody";
    }
    editing.emplace(other, incomes);
    {
        const StationClaim picking(other, DictionaryClaim{"Коды доходов бюджета"});
        EXPECT_TRUE(views_only(context, incomes)) << "picking a code does not give the report up";
    }
    EXPECT_TRUE(views_only(context, incomes)) << "nor does closing the picker";

    clock.advance(24 * 3600);
    EXPECT_TRUE(views_only(context, incomes)) << "yesterday's claim lasts while its program works";
    editing.reset();
    {
        const StationClaim taken(context, incomes);
        EXPECT_FALSE(taken.view_only());
        EXPECT_TRUE(views_only(other, incomes));
    }
    EXPECT_FALSE(views_only(other, incomes)) << "a claim that ends gives the report up";

    context.rights.vkl_read = true;
    EXPECT_TRUE(views_only(context, incomes));
}

// A batch, an export or the picker makes its own claims while the window holds one.
TEST_F(SessionTest, TheRowShowsTheOutermostClaimWhileInnerOnesComeAndGo) {
    const FormClaim expenses{"0503127-РАСХОДЫ", "7700000002", "БД"};
    const Context other = station("PC2", "boris");
    const auto row = [&] {
        return lines_of(folder().read(u"current", {.where = equals(stanc, "PC1")}),
                        {zelm, col::inn, col::plat_mark, prosmotr, timbeg});
    };
    {
        const StationClaim window(context, incomes);
        clock.advance(60);
        {
            const StationClaim batch(context, expenses);
            EXPECT_FALSE(batch.view_only() || batch.outermost());
            const StationClaim picker(context, DictionaryClaim{"Коды доходов бюджета"});
            EXPECT_THAT(row(), ElementsAre("0503127-ДОХОДЫ|7700000001|БД|F|09:30:00"));
            EXPECT_TRUE(views_only(other, incomes));
            EXPECT_FALSE(views_only(other, expenses)) << "only the outermost claim is seen";
        }
        EXPECT_THAT(row(), ElementsAre("0503127-ДОХОДЫ|7700000001|БД|F|09:30:00"));
        EXPECT_TRUE(views_only(other, incomes));
    }
    EXPECT_THAT(row(), ElementsAre("|||F|"));

    auto window = std::make_optional<StationClaim>(context, incomes);
    const StationClaim export_run(context, expenses);
    window.reset();
    EXPECT_THAT(row(), ElementsAre("0503127-РАСХОДЫ|7700000002|БД|F|09:31:00")) << "the next claim takes the row";
    EXPECT_FALSE(views_only(other, incomes));
    EXPECT_TRUE(views_only(other, expenses));
}

TEST_F(SessionTest, ActionsAreLoggedWithTheirTransactionUnderWhatTheirClaimHolds) {
    const StationClaim window(context, incomes);
    const QDateTime started = clock.now().addSecs(30);
    clock.advance(60);
    window.log(ReportAction::saved, 3);
    StationClaim(context, {"0503127-РАСХОДЫ", "7700000002", "БД"}).log(ReportAction::recalculated, 3);
    window.log(ReportAction::imported, 3);
    StationClaim(context, DictionaryClaim{"Организации "}).log("удаление");
    session.log_service("Проверка таблиц базы данных", started);
    error_of([&] {
        folder().transact([&](Transaction&) {
            window.log(ReportAction::deleted, 3);
            throw Error("диск полон");
        });
    });

    EXPECT_THAT(
        lines_of(folder().read(u"protocol"), {zelm, col::inn, regim, timbeg, timend}),
        ElementsAre("0503127-ДОХОДЫ|7700000001|запись (3)|09:30:00|09:31:00",
                    "0503127-РАСХОДЫ|7700000002|пересчет (3)|09:31:00|09:31:00",
                    "0503127-ДОХОДЫ|7700000001|импорт|09:30:00|09:31:00", "Организации||удаление|09:31:00|09:31:00",
                    "Проверка таблиц базы данных|7700000001|импорт|09:30:30|09:31:00"));
    EXPECT_THAT(lines_of(folder().read(u"current"), {zelm, regim}), ElementsAre("0503127-ДОХОДЫ|импорт"));
}

// A station that dies leaves its row of today, but the lock that it held in the lock file has gone with its process.
// One that still works counts whatever day its row bears.
TEST_F(SessionTest, BatchWorkAsksAboutThoseWhoEditAndAreAlive) {
    const Context boris = station("PC1", "boris"), second_anna = station("PC2", "anna"), lena = station("PC6", "lena");
    const pid_t dying = fork();
    if (dying == 0) {
        station("PC5", "dima");
        std::raise(SIGKILL);
    }
    ASSERT_EQ(waitpid(dying, nullptr, 0), dying);
    put(u"current", {stanc, col::klient, col::inn, dat, prosmotr},
        {"PC1|anna|1|2026-04-10|F", "PC1|boris|1|2026-04-10|F", "PC2|anna|2|2026-04-10|F", "PC3|vera|3|2026-04-10|T",
         "PC4|gleb|3|2026-04-09|F", "PC5|dima|3|2026-04-10|F", "PC6|lena|4|2026-04-09|F"});

    dialogs.will_answer("станциях \n PC1#boris PC2#anna PC6#lena", Answer::no);
    EXPECT_FALSE(session.confirm_despite_others());
    std::vector<QString> at_work;
    for (const OpenSession& other : session.others_at_work()) at_work.push_back(other.who());
    EXPECT_THAT(at_work, ElementsAre("PC1#boris", "PC2#anna", "PC6#lena"));
    EXPECT_TRUE(session.confirm_despite_others({}, "3"));
    EXPECT_EQ(session.others().size(), 6u);
}

// A session struck off stops counting, so a station that is still at work must keep its own.
TEST_F(SessionTest, OnlyTheSessionOfAStationThatHasGoneIsStruckOff) {
    const Context boris = station("PC2", "boris");
    ASSERT_NO_FATAL_FAILURE(station_that_died("PC3", "dima"));
    const StationClaim editing(boris, incomes);
    ASSERT_FALSE(editing.view_only());

    EXPECT_TRUE(session.is_at_work({"PC2", "boris"}));
    EXPECT_FALSE(session.is_at_work({"PC3", "dima"}));
    EXPECT_THROW(session.strike_off({"PC2", "boris"}), Error);
    session.strike_off({"PC3", "dima"});

    const auto dated = [&](const QString& machine) {
        return folder().read(u"current", {.where = equals(stanc, machine)}).front()[dat].isValid();
    };
    EXPECT_TRUE(dated("PC2"));
    EXPECT_FALSE(dated("PC3"));
    EXPECT_TRUE(views_only(context, incomes)) << "Boris still edits the report";
}

// A program that works past midnight keeps the report it claimed; a station that died has given its claims up.
TEST_F(SessionTest, AClaimOfAnEarlierDayCountsWhileItsProgramIsAtWork) {
    const Context boris = station("PC2", "boris");
    ASSERT_NO_FATAL_FAILURE(station_that_died("PC3", "dima"));
    const Columns columns{stanc, col::klient, dat, zelm, col::inn, col::plat_mark, prosmotr};
    const std::string claimed = "|0503127-ДОХОДЫ|7700000001|БД|F";
    const std::vector<std::pair<std::string, bool>> cases{
        {"PC2|boris|2026-04-09", true}, {"PC2|boris|2026-03-31", true}, {"PC2|boris|2026-04-11", true},
        {"PC3|dima|2026-04-09", false}, {"PC3|dima|2026-04-10", false}, {"PC4|gleb|2026-04-09", false},
    };
    for (const auto& [other, taken] : cases) {
        put(u"current", columns, {"PC1|anna|2026-04-10||||F", other + claimed});
        EXPECT_EQ(views_only(context, incomes), taken) << other;
        std::vector<QString> asked;
        for (const OpenSession& asked_of : session.others_at_work({}, incomes.inn)) asked.push_back(asked_of.who());
        EXPECT_EQ(asked.size(), taken ? 1u : 0u) << other << ": the batch asks about the same ones";
    }
}

// The others know both copies by one row, which must keep saying what the first one edits.
TEST_F(SessionTest, ASecondCopyOfTheProgramOfAStationOnlyViewsAndLeavesTheRowToTheFirst) {
    const StationClaim editing(context, incomes);
    const Context copy = station("PC1", "anna"), boris = station("PC2", "boris");
    ASSERT_FALSE(editing.view_only());

    EXPECT_TRUE(views_only(boris, incomes)) << "the copy's start has kept the claim";
    EXPECT_TRUE(views_only(copy, {"0503127-РАСХОДЫ", "7700000002", "БД"}));
    EXPECT_TRUE(views_only(boris, incomes)) << "the copy's report has come and gone";
    Session(copy).close();
    EXPECT_TRUE(views_only(boris, incomes)) << "the copy has ended";
    EXPECT_THAT(lines_of(folder().read(u"current"), {stanc, col::klient, zelm}),
                ElementsAre("PC1|anna|0503127-ДОХОДЫ", "PC2|boris|"));
}

TEST_F(SessionTest, AFolderWithoutTheTablesAllowsEverythingAndLogsNothing) {
    folder().transact([](Transaction& change) { change.drop(u"current"); });

    EXPECT_FALSE(session.open());
    EXPECT_FALSE(views_only(context, incomes));
    session.log(incomes, ReportAction::saved, 1);
    session.close();
    EXPECT_TRUE(folder().read(u"protocol").empty());
}

}  // namespace
}  // namespace zelmina
