#include "app/session.h"

#include "app/password.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr TextColumn stanc{u"stanc"}, zelm{u"zelm"}, regim{u"regim"}, fio{u"fio"}, parol{u"parol"};
constexpr TextColumn timbeg{u"timbeg"}, timend{u"timend"};
constexpr FlagColumn vkl_read{u"vkl_read"}, vkl_ras{u"vkl_ras"}, prosmotr{u"prosmotr"};
constexpr DateColumn dat{u"dat"};

const FormClaim incomes{"0503127-ДОХОДЫ", "7700000001", "БД"};

struct SessionTest : testing::Test, StarterContext {
    SessionTest() { clock = FixedClock(QDateTime({2026, 4, 10}, {9, 30})); }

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
}

TEST_F(SessionTest, OnlyOneSessionEditsAFormOfAnOrganisation) {
    const Context other_station = station("PC2", "anna");
    const Session other(other_station);
    ASSERT_FALSE(other.open_form(incomes));

    EXPECT_FALSE(session.open_form({"0503127-РАСХОДЫ", incomes.inn, "БД"}));
    EXPECT_FALSE(session.open_form({incomes.label, "7700000002", "БД"}));
    EXPECT_FALSE(session.open_form({incomes.label, incomes.inn, "ВР"}));
    EXPECT_TRUE(session.open_form({.label = incomes.label, .all_kinds = true}));
    EXPECT_TRUE(session.open_form(incomes));
    EXPECT_FALSE(other.open_form(incomes)) << "a viewer blocks nobody";

    other.open_dictionary("Коды доходов бюджета");
    other.release_dictionary();
    EXPECT_TRUE(session.open_form(incomes)) << "picking a code does not give the report up";

    clock.advance(24 * 3600);
    EXPECT_FALSE(session.open_form(incomes)) << "yesterday's claim has lapsed";
    session.release_form();
    EXPECT_FALSE(other.open_form(incomes));

    other.release_form();
    context.rights.vkl_read = true;
    EXPECT_TRUE(session.open_form(incomes));
}

TEST_F(SessionTest, ActionsAreLoggedWithTheirTransaction) {
    session.open_form(incomes);
    const QDateTime started = clock.now().addSecs(30);
    clock.advance(60);
    session.log(ReportAction::saved, 3);
    session.log(ReportAction::imported, 3);
    session.log_dictionary("Организации ", "удаление");
    session.log_service("Проверка таблиц базы данных", started);
    error_of([&] {
        folder().transact([&](Transaction&) {
            session.log(ReportAction::deleted, 3);
            throw Error("диск полон");
        });
    });

    EXPECT_THAT(lines_of(folder().read(u"protocol"), {zelm, regim, timbeg, timend}),
                ElementsAre("0503127-ДОХОДЫ|запись (3)|09:30:00|09:31:00", "0503127-ДОХОДЫ|импорт|09:30:00|09:31:00",
                            "Организации|удаление|09:30:00|09:31:00",
                            "Проверка таблиц базы данных|удаление|09:30:30|09:31:00"));
    EXPECT_THAT(lines_of(folder().read(u"current"), {zelm, regim}), ElementsAre("0503127-ДОХОДЫ|удаление"));
}

TEST_F(SessionTest, BatchWorkAsksAboutThoseWhoEditToday) {
    put(u"current", {stanc, col::klient, col::inn, dat, prosmotr},
        {"PC1|anna|1|2026-04-10|F", "PC1|boris|1|2026-04-10|F", "PC2|anna|2|2026-04-10|F", "PC3|vera|3|2026-04-10|T",
         "PC4|gleb|3|2026-04-09|F"});

    dialogs.will_answer("станциях \n PC1#boris PC2#anna", Answer::no);
    EXPECT_FALSE(session.confirm_despite_others());
    EXPECT_TRUE(session.confirm_despite_others({}, "3"));
    EXPECT_EQ(session.others().size(), 4u);
}

TEST_F(SessionTest, AFolderWithoutTheTablesAllowsEverythingAndLogsNothing) {
    folder().transact([](Transaction& change) { change.drop(u"current"); });

    EXPECT_FALSE(session.open());
    EXPECT_FALSE(session.open_form(incomes));
    session.log(ReportAction::saved, 1);
    session.close();
    EXPECT_TRUE(folder().read(u"protocol").empty());
}

}  // namespace
}  // namespace zelmina
