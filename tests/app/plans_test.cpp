/*
 * Checks three ways of getting planned sums: plan_bo from one expense plan file, plandI from a
 * pair of files, and planras1 from the budget documents of an older database. Each test writes
 * small tables into a temporary plans folder, runs a calculation and compares its rows. plan_bo
 * and planras1 also add codes to the year folder's classifiers, so the tests read those tables
 * back. Calls within one test share the context, its folder and the scripted dialogs, so their
 * order matters: earlier calls leave classifier rows and messages behind.
 */
#include "app/plans.h"

#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::EndsWith;

Field text(const char16_t* name, int width) {
    return text_field(TextColumn(name), width);
}

Field number(const char16_t* name) {
    return amount_field(AmountColumn(name));
}

struct PlansTest : testing::Test, StarterContext {
    // files comes from a base class, which is constructed before this member, so its path can be
    // used here.
    const QString plans = make_folder(files.path() + "/plans");

    PlansTest() {
        context.settings.qmembase.god_bas = 2026;
        // The path is set with a closing backslash, while the messages checked below show it with
        // a forward slash.
        context.settings.qmembase.vemo8_bas = plans + "\\";
    }

    // The amounts let each row be traced in a sum. 226001 and 226002 fall under one item, 226, and
    // differ in pvid; 903 has only the group of kinds 240; the last row has no kind of expense,
    // and its 1000 appears in none of the expected sums.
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

    // Run once for its side effects: the second run shows that codes already added to the
    // classifiers are not added again.
    plan_bo(context, {3});
    // For 902 the item is cut to three digits, so 226001 and 226002 meet in one row: 10.01 + 0.02
    // = 10.03.
    EXPECT_THAT(lines_of(plan_bo(context, {3}), {col::ved, col::vid, col::eco_st, col::plan, col::c[4]}),
                ElementsAre("901|244|226|100|100", "902|244|226|10.03|10.03", "902|244|310|5|5", "903|240|226|7|7"));
    // 901 keeps its name and 902 arrives with the plan's. 903, planned on the group 240, is added
    // neither here nor to ras_cl, although its row carries a name.
    EXPECT_THAT(lines_of(folder().read(u"ved_cl"), {col::ved, TextColumn{u"ved_name"}}),
                ElementsAre("901|Администрация", "902|Отдел"));
    EXPECT_THAT(lines_of(folder().read(u"statya"), {TextColumn{u"st_name"}}), ElementsAre("Школы"));
    // The item stays blank in this classifier, so 226 and 310 of 902 share one row.
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), {col::ved, col::vid, col::eco_st}),
                ElementsAre("901|244|", "902|244|"));
    EXPECT_EQ(read_file(plans + "/zeplan.dbf"), before);
}

TEST_F(PlansTest, TargetArticlesTakeThePlansNamesOnlyWhereItHasThem) {
    put(u"statya", {col::cst, TextColumn{u"st_name"}}, {"0100000010|Старое", "0200000020|Своё"});
    // There are no pvid and imrk columns here, so the calculation has to manage without them. The
    // blank imcst of 0200000020 must not wipe out the name already in the classifier.
    write_dbf(plans + "/zeplan.dbf",
              table_of({text(u"rk", 4), text(u"rasd", 5), text(u"cst", 11), text(u"cstv", 4), text(u"st", 6),
                        number(u"sumst"), date_field(DateColumn{u"dat"}), text(u"imcst", 30)},
                       {"902|0702|0100000010|244|226|1|2026-03-31|Школы", "902|0702|0200000020|244|226|2|2026-03-31|",
                        "902|0702|0300000030|244|226|3|2026-03-31|Сады"}));
    plan_bo(context, {3});
    EXPECT_THAT(lines_of(folder().read(u"statya"), {col::cst, TextColumn{u"st_name"}}),
                ElementsAre("0100000010|Школы", "0200000020|Своё", "0300000030|Сады"));
}

TEST_F(PlansTest, PartsOfTheExpenseCodeMayBeLeftOutOrRefined) {
    write_expense_plan();
    const Table zeros = folder().read(u"ved_cl");
    // Rows now merge by item alone: 10.01 + 0.02 + 100 + 7 = 117.03 for 226, and 5 for 310. The
    // row without a kind stays out even though the kind is shown as zeros.
    EXPECT_THAT(lines_of(plan_bo(context, {.month = 3, .administrator = false, .target_article = false}),
                         {col::ved, col::cst, col::vid, col::plan}),
                ElementsAre("000|0000000000|000|117.03", "000|0000000000|000|5"));
    // A run with parts left out must not extend the classifier, or 000 would turn up among the
    // administrators.
    EXPECT_EQ(folder().read(u"ved_cl"), zeros);

    // The subkind splits 226 of 902 into 7 and 8, making five rows of the usual four. Rows with a
    // blank pvid show the kind alone.
    EXPECT_THAT(lines_of(plan_bo(context, {.month = 3, .subkind = true}), {col::vid}),
                ElementsAre("244", "244", "244 7", "244 8", "240"));
}

TEST_F(PlansTest, AMissingOrStalePlanGivesNoRows) {
    EXPECT_TRUE(plan_bo(context, {3}).empty());
    EXPECT_TRUE(plandI(context, {CodeKind::sources, 3, 1, "1"}).empty());
    EXPECT_THAT(dialogs.messages,
                ElementsAre("План не выбран!: Не выполнен расчёт файла " + plans.toStdString() + "/zeplan.dbf  ",
                            HasSubstr("ошибочный путь")));

    // The file is named as the user knows it, whatever the letter case of its name on the disk.
    write_expense_plan();
    // The report date is the day after the report month ends: month 12 of 2026 gives 01/01/2027,
    // later than the plan's 31/03/2026. The answer has to be set before the call that asks.
    dialogs.will_answer("Внимание!: Отчётная дата 01/01/2027.\nРасчёт плана в файле " + plans +
                            "/zeplan.dbf выполнен на 31/03/2026.\n\nПродолжить расчёт?",
                        Answer::no);
    EXPECT_TRUE(plan_bo(context, {12}).empty());
    EXPECT_EQ(dialogs.questions.back().preselected, Answer::no);
    // A refusal leaves the classifiers as they were, so the question must come before they are
    // extended.
    EXPECT_TRUE(folder().read(u"ras_cl").empty());
    EXPECT_FALSE(plan_bo(context, {3}).empty());
    EXPECT_EQ(dialogs.questions.size(), 1u) << "a plan of the report month is taken without a word";
}

TEST_F(PlansTest, IncomesAndSourcesAreSummedUpToTheMonthWithoutExcludedAccounts) {
    const auto entries = [](const char16_t* code) {
        // With month 3 and "12", the row of 20 falls out by its April date, that of 40 by its
        // account, and that of 80 by its krn. The last row sums to 5 - 5 = 0 and yields no line.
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
    // Either plan file missing: the folder is not the accounting program's.
    write_dbf(plans + "/plani.dbf", entries(u"ist"));
    EXPECT_TRUE(plandI(context, {CodeKind::sources, 3, 8, "12"}).empty());
    ASSERT_TRUE(QFile::remove(plans + "/plani.dbf"));
    write_dbf(plans + "/pland.dbf", entries(u"rasd"));
    EXPECT_TRUE(plandI(context, {CodeKind::sources, 3, 8, "12"}).empty());
    EXPECT_THAT(dialogs.messages, ElementsAre(EndsWith("ошибочный путь к базе данных  " + plans.toStdString() + "/"),
                                              HasSubstr("ошибочный путь")));
    write_dbf(plans + "/plani.dbf", entries(u"ist"));
    // The "-" in pbank is what excludes account 40204/2.
    write_dbf(plans + "/bchet.dbf",
              table_of({text(u"chet", 5), text(u"nomb", 2), text(u"pbank", 1)}, {"40204|1|", "40204|2|-"}));

    // The four sums are added and multiplied by edizm: (1 + 2 + 3 + 4.5) * 1000 = 10500.
    EXPECT_THAT(lines_of(plandI(context, {CodeKind::income, 3, 8, "12"}), {col::org_id, col::kod, col::plan}),
                ElementsAre("8|90101020000050000710|7", "8|90101020000050000810|10500", "8|90201020000050000810|0.25"));
    // The last argument, false, turns the first three digits into zeros, so 901 and 902 merge. For
    // sources the code ending in 810 is negated, -(10500 + 0.25), while the one ending in 710
    // keeps its sign.
    EXPECT_THAT(lines_of(plandI(context, {CodeKind::sources, 3, 8, "12", false}), {col::kod, col::plan}),
                ElementsAre("00001020000050000710|7", "00001020000050000810|-10500.25"));
}

// The budget documents of an early version of the accounting program, in the folder that the year folder's old
// settings name. Account 40204/1 plans; 40205/2 is of facts and 40206/3 left out of plans. Kind 01 is a plan, 02 one
// marked "ц", 03 a fact.
struct LegacyPlanTest : PlansTest {
    LegacyPlanTest() {
        context.settings.qmembase.vemo8_bas.clear();  // only the old settings count
        // The settings file is put together by hand: a 32-byte header with the type and the
        // value's length, then the 12-character name preceded by its own length, then the value.
        // The closing zero counts in the value's length.
        const QByteArray folder = plans.toLocal8Bit() + '\0';
        QByteArray variable = QByteArray().leftJustified(32, '\0');
        variable[11] = 'c';
        variable[16] = char(folder.size());
        write_file(folder_path() + "/BaseMem.mem",
                   variable + QByteArray(1, 12) + '\0' + "MEMBASEVEMO8" + folder + '\x1a');
        put(u"templ27", {FlagColumn{u"voc_plan"}, FlagColumn{u"voc_adm"}}, {"T|T"});
        put(u"rasdel", {col::rasd}, {"0702", "0801"});
        put(u"vid_ras", {col::vid}, {"244"});
        put(u"eco_cl", {col::eco_st, col::eco_name}, {"225|Содержание имущества", "226|Прочие работы, услуги"});
        put(u"ved_cl", {col::ved}, {"901"});
        write_dbf(plans + "/bsp9.dbf", table_of({text(u"vo", 2), text(u"planfakt", 10), text(u"pr", 2)},
                                                {"01|План|", "02|План|ц", "03|Факт|"}));
        write_dbf(plans + "/bchet.dbf",
                  table_of({text(u"chet", 5), text(u"nomb", 1), text(u"p_f", 1), text(u"pbank", 1)},
                           {"40204|1||", "40205|2|ф|", "40206|3||-"}));
        // Only the first two rows count: (100 + 50) * 1 + 0.5 * 1000 = 650.
        write_dbf(plans + "/bd01.dbf",
                  table_of(documents(), {"902|0702|4219900|244|226001|100|50|0|0|1|40204|1|01|2026-03-10|01902|001|1",
                                         "902|0702|4219900|244|226|0.5|0|0|0|1000|40204|1|01|2026-02-01|01902|001|1",
                                         "181|0702|4219900|244|226|7777|0|0|0|1|40204|1|01|2026-03-10|01181|002|1",
                                         "902|0702|4219900|244|226|1|0|0|0|1|40204|1|02|2026-03-10|01902|001|1",
                                         "902|0702|4219900|244|226|2|0|0|0|1|40204|1|01|2026-04-01|01902|001|1",
                                         "902|0702|4219900|244|226|3|0|0|0|1|40205|2|01|2026-03-10|01902|001|1"}));
        write_dbf(plans + "/bd02.dbf",
                  table_of(documents(), {"903|0801|0800000|244|225|40|0|0|0|1|40204|1|01|2026-01-05|01903|003|1"}));
        write_dbf(plans + "/tsp12.dbf", table_of({text(u"cst", 10), text(u"im", 30)}, {"4219900|Школы"}));
        // 903 is left out on purpose, so that one planned administrator has no known name.
        write_dbf(plans + "/bsprk.dbf", table_of({text(u"rk", 3), text(u"im", 30)}, {"902|Отдел образования"}));
        // Ties personal account 01902 to the INN; the documents themselves carry only the account.
        write_dbf(plans + "/bspl.dbf",
                  table_of({text(u"lich", 10), text(u"inn", 12), text(u"innsv", 12)}, {"01902|7700000001|"}));
        // planras1 takes no month argument, so the limit that shuts out the document of 1 April is
        // set here.
        context.settings.qmembase.month_bas = 3;
    }
    QString folder_path() const { return folder().path(); }
    static Fields documents() {
        return {text(u"rk", 3),    text(u"rasd", 4),
                text(u"cst", 10),  text(u"cstv", 3),
                text(u"st", 6),    number(u"sum1"),
                number(u"sum2"),   number(u"sum3"),
                number(u"sum4"),   number(u"edizm"),
                text(u"chet", 5),  text(u"nbank", 1),
                text(u"vo", 2),    date_field(DateColumn{u"dv"}),
                text(u"lich", 10), text(u"nrs", 3),
                text(u"nomb", 1)};
    }

    // The target keeps what was executed: its line 226 of 902 executed 120, its line of 905 planned 300.
    Table target() const {
        // Both lines start with plans that the documents do not confirm, 999 and 300, so a value
        // left over from before would show.
        return table_of({text(u"org_name", 20), text(u"inn", 12), text(u"plat_mark", 3), integer_field(col::month_n),
                         text(u"eco_name", 30), integer_field(col::str_num), text(u"ved", 3), text(u"rasd", 4),
                         text(u"cst", 10), text(u"vid", 3), text(u"eco_st", 3), number(u"plan"), number(u"limit"),
                         number(u"k_fact"), number(u"fact"), logical_field(col::calc_mark)},
                        {"Школа|7700000001|БД|3|Услуги|2000001|902|0702|4219900|244|226|999|999|120|120|",
                         "Школа|7700000001|БД|3||2000001|905|0113|9900000|244|226|300|300|30|30|"});
    }
};

TEST_F(LegacyPlanTest, TheDocumentsPlanUpToTheReportMonthReplacesTheTargetsPlanAndLimits) {
    // These four values match the name, INN, mark and month in the target's lines.
    const LegacyPlanTarget school{"Школа", "7700000001", "БД", 3};
    const Columns shown{col::ved,  col::rasd,    col::cst, col::eco_st, col::plan, AmountColumn{u"limit"},
                        col::fact, col::eco_name};
    // 150 and 0.5 thousand of 902; 181, the kind marked "ц", April and the account of facts do not count.
    // A line of the target keeps its name; 903's administrator is in no classifier, so its new line has none.
    const std::optional<Table> plan = planras1(context, {}, target(), school);
    ASSERT_TRUE(plan);
    // 905 has no documents: its plan and limit drop to 0, but the line stays because it holds 30
    // executed. 903 is new, so its executed sum is 0.
    EXPECT_THAT(lines_of(*plan, shown), ElementsAre("902|0702|4219900|226|650|650|120|Услуги",
                                                    "903|0801|0800000|225|40|40|0|", "905|0113|9900000|226|0|0|30|"));
    EXPECT_THAT(lines_of(folder().read(u"ved_cl"), {col::ved}), ElementsAre("901", "902"));
    EXPECT_THAT(lines_of(folder().read(u"statya"), {col::cst}), testing::Contains("4219900"));
    // The one code whose parts are all known now; it is offered in the pickers.
    EXPECT_THAT(lines_of(folder().read(u"ras_cl"), {col::ved, col::rasd, col::cst, col::vid, col::show_flag}),
                ElementsAre("902|0702|4219900|244|T"));

    // One INN's documents are those of its personal accounts; without the administrators all are "000". A document
    // that names no account belongs to no INN.
    put(u"templ27", {FlagColumn{u"voc_plan"}, FlagColumn{u"voc_adm"}}, {"T|F"});
    // The blank personal account would add 5 under 225 if it were counted for the INN.
    write_dbf(plans + "/bd03.dbf",
              table_of(documents(), {"904|0801|0800000|244|225|5|0|0|0|1|40204|1|01|2026-01-05|||"}));
    // Only the target's structure is passed, so no old line can appear and the single row comes
    // from the documents.
    EXPECT_THAT(lines_of(*planras1(context, "7700000001", target().structure(), school), {col::ved, col::plan}),
                ElementsAre("000|650"));
    // An unknown INN gives no table at all, not an empty one, and the user is told why.
    EXPECT_FALSE(planras1(context, "7700000099", target(), school));
    EXPECT_EQ(dialogs.messages.back(), "В бюджетной базе не найден ИНН 7700000099");

    // Without the plan's option nothing is calculated.
    put(u"templ27", {FlagColumn{u"voc_plan"}}, {"F"});
    EXPECT_FALSE(planras1(context, {}, target(), school));
}

}  // namespace
}  // namespace zelmina
