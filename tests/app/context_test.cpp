#include "support/context.h"

#include <QDir>
#include <QFileInfo>

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/turnover_files.h"
#include "expr/expression.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

struct ContextTest : testing::Test, StarterContext {};

// Saving adds the columns that the edits need, except the job titles of the own organisation's signatories, which
// come only with the structure of a new version and stay the usual ones until then.
TEST_F(ContextTest, SettingsOfAnOlderStructureLoadAndKeepTheirEditsWhenSaved) {
    folder().transact([](Transaction& change) {
        change.create(u"membase", table_of({integer_field(IntColumn{u"month_bas"})}, {"7"}));
        change.create(u"membud", table_of({text_field(TextColumn{u"ved_bud"}, 3)}, {"901"}));
        change.drop(u"membux");
    });
    Settings settings = load_settings(folder());
    EXPECT_EQ(settings.qmembase.month_bas, 7);
    EXPECT_EQ(settings.qmembase.isklpg_bas, 1);
    EXPECT_EQ(settings.qmembud.buh_title(), "Главный бухгалтер");

    settings.qmembase.vidbud_bas = 2;
    settings.qmembud.buh_ = "Бухгалтер";
    settings.qmembud.buhcb_ = "Бухгалтер ЦБ";
    settings.qmembux.ogrn_bux = "1027700000001";
    save_settings(folder(), settings);
    Settings stored = settings;
    stored.qmembud.buh_.clear();
    EXPECT_TRUE(load_settings(folder()) == stored);
    EXPECT_EQ(stored.qmembud.buh_title(), "Главный бухгалтер");

    context.settings = settings;
    EXPECT_TRUE(Expression("mainobject.kppp=='901' and qmembase.vidbud_bas+mainobject.reportmonth=9")
                    .evaluate(context.names())
                    .as<bool>());
}

// The settings count the kinds of budget from the region for an institution and from the city district for a
// financial body.
TEST_F(ContextTest, TheKindOfBudgetNamesALevelByTheType) {
    using enum OrganisationType;
    using enum BudgetLevel;
    const std::tuple<OrganisationType, int, BudgetLevel, bool> cases[] = {
        {recipient, 1, region, false},
        {chief_administrator, 2, city_district, false},
        {administrator, 6, federal, false},
        {financial_body, 1, city_district, true},
        {financial_body, 2, municipal_district, false},
        {financial_body, 4, urban_settlement, false},
        {financial_body, 0, none, false},
        {financial_body, 5, none, false},
        {financial_body, 6, none, false},
        {recipient, 7, none, false},
        {budgets, 2, none, true}};
    for (const auto& [type, kind, level, consolidates] : cases) {
        context.settings.qmembase.orgtyp_bas = int(type);
        context.settings.qmembase.vidbud_bas = kind;
        EXPECT_EQ(context.budget_level(), level) << int(type) << '(' << kind << ')';
        EXPECT_EQ(context.consolidates_budgets(), consolidates) << int(type) << '(' << kind << ')';
        if (level != none) {
            EXPECT_EQ(budget_kind(type, level), kind) << int(type) << '(' << kind << ')';
        }
    }
}

TEST_F(ContextTest, TheConsolidatingOrganisationFollowsTheType) {
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembud.ved_bud = "901";
    using enum OrganisationType;
    for (const auto& [type, inn] : {std::pair{recipient, ""},
                                    {administrator, "901"},
                                    {chief_administrator, "901"},
                                    {financial_body, "9801"},
                                    {budgets, "9801"},
                                    {regional_body, ""}}) {
        context.settings.qmembase.set_type(type);
        EXPECT_EQ(context.consolidating_inn(), inn);
        EXPECT_FALSE(context.is_consolidating(u""));
    }
}

// The client's list of INNs admits the INNs that it names whole, and the rights to calculate and to edit come first.
TEST(Rights, TheListOfInnsAdmitsOnlyTheInnsThatItNames) {
    const struct {
        Rights rights;
        QStringView inn;
        bool may;
    } cases[] = {
        {{}, u"7700000001", true},
        {{.smeta_inn = "7700000001,7700000002"}, u"7700000002", true},
        {{.smeta_inn = "7700000001; 770000000123 "}, u" 770000000123", true},
        {{.smeta_inn = "770000000123"}, u"7700000001", false},
        {{.smeta_inn = "7700000001"}, u"770000000", false},
        {{.smeta_inn = "7700000001"}, u"", false},
        {{.vkl_read = true}, u"7700000001", false},
        {{.vkl_ras = false}, u"7700000001", false},
    };
    for (const auto& [rights, inn, may] : cases) {
        EXPECT_EQ(rights.may_calculate(inn), may)
            << rights.smeta_inn.toStdString() << " / " << inn.toString().toStdString();
    }
}

TEST(Context, TheDemoHasADirectoryAndALastYear) {
    DemoContext demo;
    const Organisations directory(demo.folder());
    EXPECT_EQ(directory.find(demo::administration.inn, u"ВР ")->id, demo::deposits_id);
    EXPECT_FALSE(directory.at(demo::consolidated_id).in_consolidation());
    EXPECT_THAT(error_of([&] { directory.at(99); }), HasSubstr("99"));
    EXPECT_EQ(load_settings(*demo.context.last_year()).qmembase.god_bas, demo.context.year() - 1);

    demo.context.settings.qmembase.puthpg_bas = "ze1999\\";
    EXPECT_EQ(demo.context.last_year(), nullptr);
}

TEST_F(ContextTest, ALookupTellsNoRowFromNoTableFromADamagedOne) {
    constexpr TextColumn vbd{u"vbd"};
    EXPECT_EQ(voc_temp(folder(), u"org_vbd", vbd, equals(col::plat_mark, "ГМЗ")), "4");
    EXPECT_EQ(voc_temp(folder(), u"org_vbd", vbd, equals(col::plat_mark, "нет")), "");
    EXPECT_EQ(voc_temp(folder(), u"org_vbd", col::plan), std::nullopt);
    EXPECT_EQ(voc_temp(folder(), u"absent", vbd), std::nullopt);

    write_file(resolve_path(files.year_path(), "org_vbd.dbf"), "damaged");
    EXPECT_THAT(error_of([&] { voc_temp(folder(), u"org_vbd", vbd); }), HasSubstr("org_vbd"));

    QFile::remove(resolve_path(files.year_path(), "org_vbd.dbf"));
    EXPECT_EQ(SupportKinds(folder()).plat_mark(Funding::medical_insurance), "ОМС");
}

TEST_F(ContextTest, AtTheTurnOfTheYearTheReportMonthsTurnoverFileIsKept) {
    const QString res = make_folder(files.postings_path()), inn = "7712345678";
    const auto export_month = [&](const char* name, const char* month) {
        write_dbf(res + u'/' + name, table_of({text_field(TextColumn{u"mes"}, 2)}, {month}));
    };
    const auto choice = [&](QDate today) {
        clock = FixedClock(today.startOfDay());
        const TurnoverFolder chosen = main_fil(context, inn);
        return chosen.dfoxusf.mid(res.size()) + (chosen.fits ? "" : "unfit");
    };
    context.settings.qmembase.god_bas = 2025;
    context.settings.qmembase.month_bas = 12;
    context.settings.qmembud.kodb_bud = "9801";

    EXPECT_EQ(choice({2026, 2, 1}), "unfit");
    export_month("12345678.dbf", "01");
    EXPECT_EQ(choice({2026, 2, 1}), "unfit");

    export_month("12345678.dbf", "12");
    export_month("9801.dbf", "12");
    EXPECT_EQ(choice({2026, 1, 20}), "");
    export_month("9801.dbf", "01");
    EXPECT_EQ(choice({2026, 3, 31}), "/2025");
    EXPECT_TRUE(file_exists(turnover_file(res + "/2025", inn)));
    EXPECT_EQ(choice({2026, 4, 1}), "");
    EXPECT_EQ(choice({2027, 2, 1}), "");

    EXPECT_THAT(error_of([&] { turnover_file(res, "77../../x"); }), HasSubstr("Недопустимый ИНН"));
}

// Only from January to March, and only for a report month that may still be reported then: December of last year,
// January and February of this year, or any other month of this year.
TEST_F(ContextTest, TheTurnOfTheYearIsTheFirstQuarterForTheMonthsStillReported) {
    const QString res = make_folder(files.postings_path()), inn = "7712345678";
    constexpr TextColumn mes{u"mes"};
    const auto export_month = [&](const QString& folder, const char* month) {
        write_dbf(make_folder(folder) + "/12345678.dbf", table_of({text_field(mes, 2)}, {month}));
    };
    struct Case {
        QDate today;
        int year, month;
        const char *in_res, *in_copies;  // "": no copy
        const char* chosen;              // the folder after `res`, " unfit" when the result is false
        bool copied;                     // the copy holds the file of `res`
    };
    const Case cases[] = {
        {{2026, 3, 15}, 2026, 2, "03", "02", "/2026", false},
        {{2026, 3, 15}, 2026, 2, "03", "", " unfit", false},
        {{2026, 2, 10}, 2025, 12, "01", "11", " unfit", false},
        {{2026, 2, 10}, 2025, 12, "12", "11", "", true},
        {{2026, 1, 10}, 2025, 11, "11", "", "", true},
        {{2026, 3, 31}, 2026, 3, "03", "", "", true},
        // Outside it nothing is copied or chosen, whatever the months.
        {{2026, 2, 10}, 2025, 1, "02", "01", "", false},
        {{2026, 2, 10}, 2024, 12, "01", "12", "", false},
        {{2026, 1, 10}, 2025, 2, "01", "", "", false},
        {{2026, 4, 1}, 2025, 12, "12", "", "", false},
        {{2026, 4, 1}, 2026, 3, "04", "03", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1, %2/%3").arg(c.today.toString(Qt::ISODate)).arg(c.month).arg(c.year).toStdString());
        QDir(res).removeRecursively();
        export_month(res, c.in_res);
        const QString copies = res + u'/' + QString::number(c.year);
        if (*c.in_copies) {
            // A copy kept at an earlier export: one of the file's own size and time would be taken for the file.
            export_month(copies, c.in_copies);
            QFile copy(turnover_file(copies, inn));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite) &&
                        copy.setFileTime(c.today.addDays(-30).startOfDay(), QFileDevice::FileModificationTime));
        }
        clock = FixedClock(c.today.startOfDay());
        context.settings.qmembase.god_bas = c.year;
        context.settings.qmembase.month_bas = c.month;

        const TurnoverFolder chosen = main_fil(context, inn);
        EXPECT_EQ(chosen.dfoxusf.mid(res.size()) + (chosen.fits ? "" : " unfit"), c.chosen);
        const QString copy = turnover_file(copies, inn);
        EXPECT_EQ(file_exists(copy) && read_dbf_first(copy, {mes}).first(mes) == QString(c.in_res), c.copied);
    }
}

// A calculation of all reports reads from the copies of the year, and a form that chooses its files again inside it
// chooses from `res` as set at start: the copies have no copies of their own.
TEST_F(ContextTest, AChoiceInsideACalculationStartsFromTheFolderSetAtStart) {
    const QString res = make_folder(files.postings_path()), inn = "7712345678";
    const auto export_month = [&](const QString& folder, const char* month) {
        write_dbf(make_folder(folder) + "/12345678.dbf", table_of({text_field(TextColumn{u"mes"}, 2)}, {month}));
    };
    clock = FixedClock(QDate(2026, 1, 20).startOfDay());
    context.settings.qmembase.god_bas = 2025;
    context.settings.qmembase.month_bas = 12;
    context.workplace.dfoxusf = res + "/2025";

    export_month(res, "12");
    export_month(res + "/2025", "12");
    TurnoverFolder chosen = main_fil(context, inn);
    EXPECT_EQ(chosen.dfoxusf, res);
    EXPECT_FALSE(chosen.is_copy);

    export_month(res, "01");
    chosen = main_fil(context, inn);
    EXPECT_EQ(chosen.dfoxusf, res + "/2025");
    EXPECT_TRUE(chosen.is_copy);
    EXPECT_FALSE(QFileInfo::exists(res + "/2025/2025"));
}

// A file that the accounting program exported for another year is never read, nor kept, as the report year's: none
// of its postings is dated in the report year. One of the report year may hold postings of the year before.
TEST_F(ContextTest, ATurnoverFileOfAnotherYearIsRefusedUnlessTheYearsCopyOfTheMonthIsKept) {
    const QString res = make_folder(files.postings_path()), inn = "7712345678";
    const auto export_month = [&](const QString& folder, const char* name, const char* month, const char* date) {
        const std::string earlier = std::to_string(QString(date).left(4).toInt() - 1) + "-12-10";
        write_dbf(make_folder(folder) + u'/' + name,
                  table_of({text_field(TextColumn{u"mes"}, 2), date_field(DateColumn{u"dv"})},
                           {std::string(month) + '|' + earlier, std::string(month) + '|' + date}));
    };
    const auto choice = [&](QDate today) {
        clock = FixedClock(today.startOfDay());
        const TurnoverFolder chosen = main_fil(context, inn);
        return chosen.dfoxusf.mid(res.size()) + (chosen.is_copy ? " copy" : "") + (chosen.fits ? "" : " unfit");
    };
    const auto refusal = [&](QDate today) { return error_of([&] { choice(today); }); };
    context.settings.qmembase.god_bas = 2027;
    context.settings.qmembase.month_bas = 1;
    context.settings.qmembud.kodb_bud = "9801";
    const QDate in_summer{2026, 7, 1}, at_the_turn{2027, 1, 20};

    // Last year's twelve months, December first, are still all that res/ holds.
    export_month(res, "12345678.dbf", "12", "2026-01-01");
    for (const QDate today : {in_summer, at_the_turn}) {
        EXPECT_THAT(refusal(today), AllOf(HasSubstr(turnover_file(res, inn).toStdString()),
                                          HasSubstr("проводки 2026 года"), HasSubstr("за 2027 год")));
    }
    EXPECT_FALSE(file_exists(turnover_file(res + "/2027", inn)));
    EXPECT_THAT(error_of([&] { check_turnover_year(context, turnover_file(res, inn)); }), HasSubstr("2026 года"));

    // A copy of January that is itself of last year is no better.
    export_month(res + "/2027", "12345678.dbf", "01", "2026-01-01");
    EXPECT_THAT(refusal(in_summer), HasSubstr("проводки 2026 года"));
    export_month(res + "/2027", "12345678.dbf", "01", "2027-01-01");
    EXPECT_EQ(choice(in_summer), "/2027 copy");
    EXPECT_EQ(choice(at_the_turn), "/2027 copy");

    // So is the budget's own file, which joins the organisation's.
    export_month(res, "9801.dbf", "12", "2026-01-01");
    EXPECT_THAT(refusal(in_summer), HasSubstr(budget_turnover_file(res, "9801").toStdString()));
    QFile::remove(budget_turnover_file(res, "9801"));

    // Once the accounting program exports the new year, its file is read from res/ and kept at the turn of the year.
    export_month(res, "12345678.dbf", "01", "2027-01-01");
    QFile::remove(turnover_file(res + "/2027", inn));
    EXPECT_EQ(choice(in_summer), "");
    EXPECT_FALSE(file_exists(turnover_file(res + "/2027", inn)));
    EXPECT_EQ(choice(at_the_turn), "");
    EXPECT_TRUE(file_exists(turnover_file(res + "/2027", inn)));
    EXPECT_NO_THROW(check_turnover_year(context, turnover_file(res, inn)));

    // For December of the year before, that January, with postings of December in it, is only of another month; one
    // whose postings are all of the new year is refused. December is then taken from its own copy, and a file of no
    // date is of any year.
    context.settings.qmembase.god_bas = 2026;
    context.settings.qmembase.month_bas = 12;
    EXPECT_EQ(choice(at_the_turn), " unfit");
    const Fields dated{text_field(TextColumn{u"mes"}, 2), date_field(DateColumn{u"dv"})};
    write_dbf(turnover_file(res, inn), table_of(dated, {"01|2027-01-01", "01|2027-01-15"}));
    EXPECT_THAT(refusal(at_the_turn), HasSubstr("проводки 2027 года"));
    export_month(res + "/2026", "12345678.dbf", "12", "2026-01-01");
    EXPECT_EQ(choice(at_the_turn), "/2026 copy");
    write_dbf(turnover_file(res, inn), table_of(dated, {"12|NULL"}));
    EXPECT_EQ(choice(in_summer), "");
    EXPECT_NO_THROW(check_turnover_year(context, turnover_file(res, inn)));
}

TEST_F(ContextTest, ATurnoverFileNamedAsATableOfTheFolderIsNeverCopiedIntoIt) {
    const QString res = make_folder(files.postings_path());
    const QString named_as_table = turnover_file(res, "77templ730");
    write_dbf(named_as_table, table_of({text_field(TextColumn{u"mes"}, 2)}, {"03"}));
    EXPECT_THAT(error_of([&] { copies_on_save({named_as_table}, folder()); }), HasSubstr("templ730"));
    EXPECT_TRUE(folder().read(u"templ730").size() > 0);

    const QString own = turnover_file(res, "7712345678");
    write_dbf(own, table_of({text_field(TextColumn{u"mes"}, 2)}, {"03"}));
    folder().transact([&](Transaction& change) { copies_on_save({own}, folder())(change); });
    EXPECT_TRUE(file_exists(resolve_path(files.year_path(), "12345678.dbf")));
}

TEST_F(ContextTest, AKeptCopyOfTheSameSizeAndTimeIsTakenForTheSameExportUnread) {
    const QString res = make_folder(files.postings_path()), source = res + "/12345678.dbf";
    const QString copy = make_folder(files.year_path()) + "/12345678.dbf";
    const QDateTime exported(QDate(2026, 3, 2), QTime(10, 15, 30, 250));
    const auto write = [](const QString& path, const char* content, const QDateTime& time) {
        write_file(path, content);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    write(source, "abcd", exported);
    const struct {
        const char* content;  // of the copy, none when null
        int seconds_later;
        bool kept;
    } cases[] = {
        {nullptr, 0, false}, {"abcd", 0, true},
        {"abcd", 60, true},  // the same bytes, copied before copies kept the time
        {"abce", 0, true},   // only another export gives other bytes, and it has another time
        {"abce", 60, false}, {"abcde", 0, false},
    };
    for (const auto& each : cases) {
        QFile::remove(copy);
        if (each.content) write(copy, each.content, exported.addSecs(each.seconds_later));
        EXPECT_EQ(is_kept_copy_of(copy, source), each.kept) << (each.content ? each.content : "none");
        EXPECT_EQ(files_to_copy(source, files.year_path()).contains("12345678.dbf"), !each.kept);
    }
}

}  // namespace
}  // namespace zelmina
