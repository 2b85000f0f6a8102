#include "app/plans.h"

#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

Field text(const char16_t* name, int width) {
    return text_field(TextColumn(name), width);
}

Field number(const char16_t* name) {
    return amount_field(AmountColumn(name));
}

struct PlansTest : testing::Test, StarterContext {
    const QString plans = make_folder(files.path() + "/plans");

    PlansTest() {
        context.settings.qmembase.god_bas = 2026;
        context.settings.qmembase.vemo8_bas = plans + "\\";
    }

    void write_expense_plan() const {
        write_dbf(plans + "/ZEPLAN.DBF",
                  table_of({text(u"rk", 4), text(u"rasd", 5), text(u"cst", 11), text(u"cstv", 4), text(u"pvid", 5),
                            text(u"st", 6), number(u"sumst"), date_field(DateColumn{u"dat"}), text(u"imrk", 30),
                            text(u"imcst", 30)},
                           {"902|0702|0100000010|244|7|226001|10.01|2026-03-31|Отдел|Школы",
                            "902|0702|0100000010|244|8|226002|0.02|2026-03-31|Отдел|Школы",
                            "902|0702|0100000010|244||310|5|2026-03-31|Отдел|Школы",
                            "901|0702|0100000010|244||226|100|2026-03-31||Школы",
                            "903|0702|0100000010|240||226|7|2026-03-31|На группе видов|",
                            "901|0702|0100000010|||226|1000|2026-03-31||"}));
    }
};

TEST_F(PlansTest, TheExpensePlanIsSummedByCodeAndExtendsTheClassifiersOnce) {
    put(u"ved_cl", {col::ved, TextColumn{u"ved_name"}}, {"901|Администрация"});
    put(u"statya", {col::cst, TextColumn{u"st_name"}}, {"0100000010|Старое название"});
    write_expense_plan();
    const QByteArray before = read_file(plans + "/zeplan.dbf");

    plan_bo(context, {3});
    EXPECT_THAT(lines_of(plan_bo(context, {3}), {col::ved, col::vid, col::eco_st, col::plan, col::c[4]}),
                ElementsAre("901|244|226|100|100", "902|244|226|10.03|10.03", "902|244|310|5|5", "903|240|226|7|7"));
    EXPECT_THAT(lines_of(folder().read(u"ved_cl"), {col::ved, TextColumn{u"ved_name"}}),
                ElementsAre("901|Администрация", "902|Отдел"));
    EXPECT_THAT(lines_of(folder().read(u"statya"), {TextColumn{u"st_name"}}), ElementsAre("Школы"));
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), {col::ved, col::vid, col::eco_st}),
                ElementsAre("901|244|", "902|244|"));
    EXPECT_EQ(read_file(plans + "/zeplan.dbf"), before);
}

TEST_F(PlansTest, PartsOfTheExpenseCodeMayBeLeftOutOrRefined) {
    write_expense_plan();
    const Table zeros = folder().read(u"ved_cl");
    EXPECT_THAT(lines_of(plan_bo(context, {.month = 3, .administrator = false, .target_article = false}),
                         {col::ved, col::cst, col::vid, col::plan}),
                ElementsAre("000|0000000000|000|117.03", "000|0000000000|000|5"));
    EXPECT_EQ(folder().read(u"ved_cl"), zeros);

    EXPECT_THAT(lines_of(plan_bo(context, {.month = 3, .subkind = true}), {col::vid}),
                ElementsAre("244", "244", "244 7", "244 8", "240"));
}

TEST_F(PlansTest, AMissingOrStalePlanGivesNoRows) {
    EXPECT_TRUE(plan_bo(context, {3}).empty());
    EXPECT_TRUE(plandI(context, {CodeKind::sources, 3, 1, "1"}).empty());
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Не выполнен расчёт файла"), HasSubstr("ошибочный путь")));

    write_expense_plan();
    dialogs.will_answer("Отчётная дата 01/01/2027.", Answer::no);
    EXPECT_TRUE(plan_bo(context, {12}).empty());
    EXPECT_TRUE(folder().read(u"ras_cl").empty());
}

TEST_F(PlansTest, IncomesAndSourcesAreSummedUpToTheMonthWithoutExcludedAccounts) {
    const auto entries = [](const char16_t* code) {
        return table_of(
            {text(code, 20), number(u"sum1"), number(u"sum2"), number(u"sum3"), number(u"sum4"), number(u"edizm"),
             text(u"chet", 5), text(u"nbank", 2), text(u"krn", 4), date_field(DateColumn{u"dv"})},
            {"90101020000050000810|1|2|3|4.5|1000|40204|1|12|2026-03-31",
             "90201020000050000810|0.25|0|0|0|1|40204|1|12|2026-01-01",
             "90101020000050000710|7|0|0|0|1|40204|1|12|2026-01-01",
             "90101020000050000710|20|0|0|0|1|40204|1|12|2026-04-01",
             "90101020000050000710|40|0|0|0|1|40204|2|12|2026-01-01",
             "90101020000050000710|80|0|0|0|1|40204|1|13|2026-01-01",
             "90101030000050000710|5|-5|0|0|1|40204|1|12|2026-01-01"});
    };
    write_dbf(plans + "/pland.dbf", entries(u"rasd"));
    EXPECT_TRUE(plandI(context, {CodeKind::sources, 3, 8, "12"}).empty());
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("ошибочный путь")));
    write_dbf(plans + "/plani.dbf", entries(u"ist"));
    write_dbf(plans + "/bchet.dbf",
              table_of({text(u"chet", 5), text(u"nomb", 2), text(u"pbank", 1)}, {"40204|1|", "40204|2|-"}));

    EXPECT_THAT(lines_of(plandI(context, {CodeKind::income, 3, 8, "12"}), {col::org_id, col::kod, col::plan}),
                ElementsAre("8|90101020000050000710|7", "8|90101020000050000810|10500", "8|90201020000050000810|0.25"));
    EXPECT_THAT(lines_of(plandI(context, {CodeKind::sources, 3, 8, "12", false}), {col::kod, col::plan}),
                ElementsAre("00001020000050000710|7", "00001020000050000810|-10500.25"));
}

}  // namespace
}  // namespace zelmina
