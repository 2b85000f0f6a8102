#include "exchange/export/export_run.h"

#include <QDir>

#include "app/stamp_order.h"
#include "base/code_page.h"
#include "exchange/import/report_import.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/package/export_table.h"
#include "exchange/package/layout.h"
#include "output/explanatory_note.h"
#include "platform/zip.h"
#include "reports/engine/registry.h"
#include "storage/dbf.h"
#include "support/context.h"

namespace zelmina {
namespace {

using package_col::mdk;
using package_col::org_name;
using testing::Contains;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr TextColumn form_num{u"form_num"};
const Columns incomes{col::org_id, col::month_n, col::str_num, col::kod, col::plan, col::k_fact};

// A chief administrator in March: a school and a library of one consolidated INN, and a club outside it.
class Export : public testing::Test, public StarterContext {
protected:
    static constexpr int school = 1, library = 2, club = 3, chief = 4, march = 3;

    Export() {
        Settings& settings = context.settings;
        settings.qmembase.orgtyp_bas = int(OrganisationType::chief_administrator);
        settings.qmembase.month_bas = march;
        settings.qmembud.ved_bud = "901";
        settings.qmembud.inn_bud = "9801000016";
        put(u"org_sv", {col::id, col::inn, org_name}, {"7|9801777777|Культура"});
        put(u"org", {col::id, col::inn, col::plat_mark, org_name, ColumnName(u"sv_id")},
            {"1|9801000023|БД|Школа|7", "2|9801000030|БД|Библиотека|7", "3|9801000048|БД|Клуб|0", "4|901|БД|Свод|0",
             "5|9801000016|БД|Администрация|0"});
        put(u"kdoh_127", incomes,
            {"1|3|11|90111301995050000130|100.01|10", "1|3|12|90111302995050000130|0|0",
             "2|3|11|90111301995050000130|200.02|-10", "3|3|11|90111301995050000130|400.04|1",
             "4|3|11|90111301995050000130|700.07|1", "1|2|11|90111301995050000130|5|5"});
        put(u"mdk", {}, {});
        context.rebuild_forms();
    }

    static Lines income_lines(const ExportRun& run) {
        return lines_of(run.prepared()->shipment.tables.at("f127_d"), {col::inn, org_name, col::plan, col::k_fact});
    }

    static Lines marked(const ExportRun& run) {
        Lines names;
        for (const OfferedForm& offered : run.forms()) {
            if (offered.marked_name() != offered.form_name) names.push_back(offered.marked_name().toStdString());
        }
        return names;
    }

    static void tick(ExportRun& run, QStringView form_kod) {
        run.tick(std::ranges::find(run.forms(), form_kod, &OfferedForm::form_kod) - run.forms().begin(), true);
    }

    void stamp_as_saved(int org_id) {
        const Table rows = folder().read(u"kdoh_127", {.organisations = {{org_id}}});
        f_data_mdk(context, Stamp::saved, context.forms().at(u"0503127_d"), rows);
        clock.advance(60);
    }

    Lines packed_forms() const {
        const auto is_packed = [](ConstRow row) { return row[stamp_column(Stamp::packed)].isValid(); };
        return lines_of(folder().read(u"data_mdk").filter(is_packed), {col::inn, form_num});
    }

    QTemporaryDir outbox;
};

TEST_F(Export, LabelsAndAddsUpRowsAsTheModeSays) {
    const struct {
        int org_id;
        ExportMode mode;
        Lines expected;
    } cases[] = {
        {school, ExportMode::by_organisation, {"9801000023|Школа|100.01|10"}},
        {chief, ExportMode::by_organisation, {"9801000016|Свод|700.07|1"}},
        {0,
         ExportMode::by_organisation,
         {"9801000023|Школа|100.01|10", "9801000030|Библиотека|200.02|-10", "9801000048|Клуб|400.04|1"}},
        {school, ExportMode::by_consolidated_inn, {"9801777777|Культура|300.03|0"}},
        {club, ExportMode::by_consolidated_inn, {"9801000048|Клуб|400.04|1"}},
        {0, ExportMode::summary, {"9801000016|Администрация|700.07|1"}},
    };
    for (const auto& [org_id, mode, expected] : cases) {
        ExportRun run(context, {.org_id = org_id, .month = march, .mode = mode});
        run.prepare();
        ASSERT_TRUE(run.prepared());
        EXPECT_EQ(income_lines(run), expected) << org_id << " in mode " << int(mode);
    }
}

// Grouped lines keep their kinds of support apart. The administration has no row of the library's and the club's
// kind: in the summary their line leaves under its INN and the name of the last of them, the club.
TEST_F(Export, GroupedLinesKeepTheirKindsOfSupportApart) {
    put(u"org", {col::id, col::inn, col::plat_mark, org_name, ColumnName(u"sv_id")},
        {"1|9801000023|БД|Школа|7", "2|9801000030|ПДД|Библиотека|7", "3|9801000048|ПДД|Клуб|0", "4|901|БД|Свод|0",
         "5|9801000016|БД|Администрация|0"});
    const struct {
        int org_id;
        ExportMode mode;
        Lines expected;
    } cases[] = {
        {0, ExportMode::summary, {"9801000016|Администрация|БД|100.01|10", "9801000016|Клуб|ПДД|600.06|-9"}},
        {school,
         ExportMode::by_consolidated_inn,
         {"9801777777|Культура|БД|100.01|10", "9801777777|Культура|ПДД|200.02|-10"}},
    };
    for (const auto& [org_id, mode, expected] : cases) {
        ExportRun run(context, {.org_id = org_id, .month = march, .mode = mode});
        run.prepare();
        ASSERT_TRUE(run.prepared());
        EXPECT_EQ(lines_of(run.prepared()->shipment.tables.at("f127_d"),
                           {col::inn, org_name, col::plat_mark, col::plan, col::k_fact}),
                  expected)
            << int(mode);
    }
}

// 0503177 keeps a typed text beside its amount: organisations under one INN add up their amounts, and the text of
// a line is the greatest of theirs.
TEST_F(Export, OrganisationsUnderOneInnKeepTheGreatestTextOfALine) {
    context.settings.qmembase.god_bas = 2018;
    context.rebuild_forms();
    const TextColumn purposes{u"c5"};
    const Columns form{col::org_id, col::month_n, col::str_num, col::ved,  col::rasd,
                       col::cst,    col::vid,     col::eco_st,  col::c[4], purposes};
    put(u"g_177", form,
        {"1|3|20|901|0702|0110100590|242|221|100|Интернет", "1|3|30|901|0801|0210100590|242|310|7|",
         "2|3|20|901|0702|0110100590|242|221|30|Связь"});
    const auto report = make_report(context, context.forms().at(u"0503177"),
                                    {.month = march, .caller = Caller::exporting, .members = {school, library}});
    report->load();
    const std::vector<ExportLabel> one_inn{{school, "9801777777", "Культура", "БД"},
                                           {library, "9801777777", "Культура", "БД"}};
    const Table exported = export_table(*report, report->saved_rows(march), one_inn, ExportRows::summed);
    // 100 + 30 under "Связь", which comes after "Интернет"; the line without a text keeps none.
    EXPECT_THAT(lines_of(exported, {col::inn, col::str_num, col::cst, col::c[4], purposes}),
                UnorderedElementsAre("9801777777|20|0110100590|130|Связь", "9801777777|30|0210100590|7|"));
}

// 0503168 tells of the assets of budget activity alone: a row of another kind of support stays home, also where
// organisations under one INN add up their lines.
TEST_F(Export, NonFinancialAssetsLeaveOnlyForBudgetActivity) {
    const Columns form{col::org_id, col::month_n, col::str_num, col::chet, col::c[4], col::c[5]};
    put(u"g_268", form, {"1|3|10|010100000|100|5", "2|3|10|010100000|30|7", "3|3|10|010100000|0|0"});
    const auto report = make_report(context, context.forms().at(u"0503168"),
                                    {.month = march, .caller = Caller::exporting, .members = {school, library, club}});
    report->load();
    const std::vector<ExportLabel> own{{school, "9801000023", "Школа", "БД"},
                                       {library, "9801000030", "Библиотека", "ПДД"},
                                       {club, "9801000048", "Клуб", "БД"}};
    const std::vector<ExportLabel> one_inn{{school, "9801777777", "Культура", "БД"},
                                           {library, "9801777777", "Культура", "ПДД"},
                                           {club, "9801777777", "Культура", "БД"}};
    // The club's line of zeros leaves in neither.
    for (const auto& [labels, mode, expected] : {std::tuple{own, ExportRows::as_saved, "9801000023|БД|10|100|5"},
                                                 std::tuple{one_inn, ExportRows::summed, "9801777777|БД|10|100|5"}}) {
        const Table exported = export_table(*report, report->saved_rows(march), labels, mode);
        EXPECT_THAT(lines_of(exported, {col::inn, col::plat_mark, col::str_num, col::c[4], col::c[5]}),
                    ElementsAre(expected));
    }
}

TEST_F(Export, OthersNeverLeaveUnderTheInnThatItWasOpenedFor) {
    ExportRun run(context, {.org_id = school, .month = march});
    run.choose_mode(ExportMode::summary);
    run.prepare();
    EXPECT_THAT(income_lines(run), ElementsAre("9801000016|Администрация|700.07|1"));
    EXPECT_THAT(run.send({outbox.path()}).files, ElementsAre(outbox.filePath("01000016.zip")));
}

TEST_F(Export, PackageHoldsTablesStatusAndNoteAndOnlySendingStamps) {
    stamp_as_saved(school);
    stamp_as_saved(club);
    put(u"kdoh_127", {col::org_id, col::month_n, col::str_num, col::calc_mark, col::plan}, {"1|3|10|T|1"});
    put(u"kras_127", {col::org_id, col::month_n, col::str_num, col::calc_mark, col::cst, col::plan},
        {"1|3|200|T||7.77", "1|3|201|T|0100000110|7.77"});
    put(u"statya", {col::cst, package_col::st_name}, {"0100000110|Содержание школ"});
    const QString note = explanatory_note_path(context, "f_160", "9801000023", march);
    make_folder(QFileInfo(note).path());
    write_file(note, "записка");

    ExportRun run(context, {.org_id = school, .month = march});
    run.prepare();
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("ошибок нет")));
    EXPECT_EQ(run.hints().front(), "Подготовлены 2 отчета за 03 месяц");
    EXPECT_THAT(packed_forms(), IsEmpty());

    const QString package = outbox.filePath("01000023.zip");
    EXPECT_TRUE(run.send({outbox.path()}).done);
    EXPECT_EQ(run.hints().back(), "Файл " + package + " готов для передачи");
    EXPECT_THAT(packed_forms(), ElementsAre("9801000023|0503127_d", "9801000023|0503127_r"));

    // Each entry is a plain file that carries its archive bit, as the files of an archiver do.
    for (const ZipEntry& entry : zip_list(package)) {
        EXPECT_EQ(entry.attributes, ZipEntry::archived) << entry.name.toStdString();
    }
    unzip(package);
    EXPECT_EQ(QDir(outbox.path()).entryList({"*.dbf", "*.xls"}).join(u' '),
              "data_mdk.dbf f127_d.dbf f127_r.dbf f_160.xls");
    const Table expenses = read_dbf(outbox.filePath("f127_r.dbf"));
    EXPECT_THAT(lines_of(expenses, {col::month_n, col::inn, col::plat_mark, col::plan, package_col::st_name, mdk}),
                ElementsAre("3|9801000023|БД|7.77||МДК пройден. Ошибок нет.",
                            "3|9801000023|БД|7.77|Содержание школ|МДК пройден. Ошибок нет."));
    // The stamp of Keysystems is empty, which counts as earlier than the control.
    EXPECT_THAT(lines_of(read_dbf(outbox.filePath("data_mdk.dbf")), {col::inn, form_num, dback}),
                ElementsAre("9801000023|0503127_d|,dt_keys,", "9801000023|0503127_r|,dt_keys,"));
}

// Line codes are not saved: the tables leave with those that the report gives its lines when it is opened, the
// totals of incomes and of expenses and the result of execution with theirs, the code rows without one.
TEST_F(Export, LinesLeaveWithTheirPrintedCodes) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::str_num, col::calc_mark, col::kod, col::plan},
        {"1|3|1000100|T||1", "1|3|1000101|F|90111301995050000130|1"});
    put(u"kras_127", {col::org_id, col::month_n, col::str_num, col::calc_mark, col::rasd, col::cst, col::plan},
        {"1|3|2000000|T|||7.77", "1|3|2000001|F|0702|0100000110|7.77", "1|3|4500000|T|||-6.77"});
    ExportRun run(context, {.org_id = school, .month = march});
    tick(run, u"0503127_r");
    run.prepare();
    ASSERT_TRUE(run.prepared());
    const auto& tables = run.prepared()->shipment.tables;
    EXPECT_THAT(lines_of(tables.at("f127_d"), {col::str_num, col::schem_str, col::plan}),
                UnorderedElementsAre("1000100|10|1", "1000101||1"));
    EXPECT_THAT(lines_of(tables.at("f127_r"), {col::str_num, col::schem_str, col::plan}),
                UnorderedElementsAre("2000000|200|7.77", "2000001||7.77", "4500000|450|-6.77"));
}

// In the budgets' reports on transfers a line's number is only its place, which differs from one organisation to the
// next: two organisations' receipts under one code and income code leave their consolidated INN as one line,
// 100 + 50, and so do their totals, wherever each report has them.
TEST_F(Export, TransferLinesOfOneConsolidatedInnAreSummedByTheirCodesWhateverTheirPlaces) {
    context.settings.qmembase.set_type(OrganisationType::budgets, BudgetLevel::municipal_district);
    context.settings.qmembud.kodb_bud = "9800";
    context.rebuild_forms();
    const TextColumn kod_dop{u"kod_dop"};
    const AmountColumn sum1{u"sum1"};
    const std::string meals = "01.02.53.040|90120225304050000150", roads = "01.04.98.201|90120229999050000150";
    put(u"m_mbt", {col::org_id, col::month_n, col::str_num, col::calc_mark, kod_dop, col::kod, sum1},
        {"1|3|1|T|01.02.53.040||100", "1|3|2|F|" + meals + "|100", "1|3|3|T|ВСЕГО||100", "2|3|1|T|01.02.53.040||50",
         "2|3|2|F|" + meals + "|50", "2|3|3|T|01.04.98.201||7", "2|3|4|F|" + roads + "|7", "2|3|5|T|ВСЕГО||57"});
    ExportRun run(context, {.org_id = school, .month = march, .mode = ExportMode::by_consolidated_inn});
    tick(run, u"0503mbt");
    run.prepare();
    ASSERT_TRUE(run.prepared());
    EXPECT_THAT(
        lines_of(run.prepared()->shipment.tables.at("fmbt"), {col::inn, kod_dop, col::kod, sum1}),
        UnorderedElementsAre("9801777777|01.02.53.040||150", "9801777777|" + meals + "|150",
                             "9801777777|01.04.98.201||7", "9801777777|" + roads + "|7", "9801777777|ВСЕГО||157"));
}

// The receiver sees the stamps of the month of every organisation that was sent, whoever sends now. The club was
// packed but never controlled in the year folder: its control stamps went into the copy that travelled.
TEST_F(Export, StatusCarriesEveryOrganisationAlreadySent) {
    put(u"kdoh_127", {col::org_id, col::month_n, col::str_num, col::calc_mark, col::plan},
        {"1|3|10|T|1", "3|3|10|T|2"});
    stamp_as_saved(school);
    stamp_as_saved(club);
    ExportRun club_run(context, {.org_id = club, .month = march});
    club_run.prepare();
    ASSERT_EQ(club_run.controlled().verdict, ExportControl::Verdict::passed);
    ASSERT_TRUE(club_run.send({outbox.path()}).done);
    clock.advance(60);

    ExportRun run(context, {.org_id = school, .month = march});
    run.prepare();
    ASSERT_TRUE(run.send({outbox.path()}).done);
    unzip(outbox.filePath("01000023.zip"));
    EXPECT_THAT(lines_of(read_dbf(outbox.filePath("data_mdk.dbf")), {col::inn, form_num, dback}),
                ElementsAre("9801000023|0503127_d|,dt_keys,", "9801000048|0503127_d|,dt_mdk,dt_mdksv,"));
}

// The status keeps the report month alone: stamps left from January, when the month was last changed, travel with no
// package of March. The first save of March replaces them, and the next package carries that month's.
TEST_F(Export, StatusTravelsOnlyWhenTheReportMonthHasStamps) {
    context.settings.qmembase.month_bas = 1;
    stamp_as_saved(school);
    context.settings.qmembase.month_bas = march;
    ExportRun run(context, {.org_id = school, .month = march});
    run.prepare();
    ASSERT_TRUE(run.send({outbox.path()}).done);
    unzip(outbox.filePath("01000023.zip"));
    EXPECT_FALSE(QFileInfo::exists(outbox.filePath("data_mdk.dbf")));

    stamp_as_saved(school);
    ExportRun again(context, {.org_id = school, .month = march});
    again.prepare();
    ASSERT_TRUE(again.send({outbox.path()}).done);
    unzip(outbox.filePath("01000023.zip"));
    EXPECT_THAT(lines_of(read_dbf(outbox.filePath("data_mdk.dbf")), {col::inn, form_num, col::month_n}),
                ElementsAre("9801000023|0503127_d|3"));
}

TEST_F(Export, AFailedSendingStampsNothingAndClaimsNothing) {
    stamp_as_saved(school);
    ExportRun run(context, {.org_id = school, .month = march});
    run.prepare();
    dialogs.messages.clear();

    EXPECT_FALSE(run.send({" "}).done);
    EXPECT_FALSE(run.send({outbox.filePath("gone")}).done);
    make_folder(outbox.filePath("01000023.zip/in the way"));
    EXPECT_THAT(error_of([&] { run.send({outbox.path()}); }), HasSubstr("01000023.zip"));
    context.settings.qmembud.inn_bud.clear();
    EXPECT_FALSE(run.send({outbox.path()}).done);

    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("Не определена папка"), HasSubstr("Недоступна папка"),
                                              HasSubstr("не установлен ИНН")));
    EXPECT_THAT(packed_forms(), IsEmpty());
}

TEST_F(Export, AnotherMonthIsNeitherStampedNorCalledControlled) {
    stamp_as_saved(school);
    ExportRun run(context, {.org_id = school, .month = 2});
    run.prepare();
    EXPECT_THAT(lines_of(run.prepared()->shipment.tables.at("f127_d"), {col::month_n, col::plan, mdk}),
                ElementsAre("2|5|МДК не пройден."));
    EXPECT_TRUE(run.send({outbox.path()}).done);
    EXPECT_THAT(packed_forms(), IsEmpty());
}

// The house of culture stands in the directory under its state assignment: the controls of the institutions' forms
// run when it is among those exported, and not for the school alone.
TEST_F(Export, ControlsTheInstitutionsFormsOnlyWhenAnInstitutionIsExported) {
    put(u"org", {col::id, col::inn, col::plat_mark, org_name, ColumnName(u"sv_id")},
        {"1|9801000023|БД|Школа|7", "2|9801000030|БД|Библиотека|7", "3|9801000048|БД|Клуб|0", "4|901|БД|Свод|0",
         "5|9801000016|БД|Администрация|0", "6|9801000079|ГМЗ|Дом культуры|0"});
    context.rebuild_forms();
    stamp_as_saved(school);
    const auto controls_of = [&](int org_id) {
        dialogs.notices.clear();
        ExportRun run(context, {.org_id = org_id, .month = march});
        run.prepare();
        EXPECT_TRUE(run.prepared());
        std::vector<std::string> by_instruction;
        for (const std::string& notice : dialogs.notices) {
            if (notice.starts_with("Выполняется расчет контрольных соотношений")) by_instruction.push_back(notice);
        }
        return by_instruction;
    };
    EXPECT_THAT(controls_of(school), ElementsAre("Выполняется расчет контрольных соотношений по пр.191"));
    EXPECT_THAT(controls_of(0), ElementsAre("Выполняется расчет контрольных соотношений по пр.33",
                                            "Выполняется расчет контрольных соотношений по пр.191"));
}

TEST_F(Export, MarksWhatItCouldNotPrepareAndPreparesTheRest) {
    put(u"kist_127", {col::org_id, col::month_n, col::str_num, col::plan}, {"1|3|999|0.01"});
    put(u"kras_127", {col::org_id, col::month_n, col::plan}, {"2|3|1"});
    write_file(resolve_path(folder().path(), "bdoh_127.dbf"), "not a table");

    ExportRun run(context, {.org_id = school, .month = march});
    tick(run, u"0503127_r");
    run.prepare();
    run.prepare();
    EXPECT_THAT(marked(run), ElementsAre(testing::StartsWith("Нет отчета! 0503127-РАСХОДЫ"),
                                         testing::StartsWith("Ошибка999! 0503127-ИСТОЧНИКИ"),
                                         testing::StartsWith("Ошибка! 0503127")));
    ASSERT_EQ(run.hints().size(), 2);
    EXPECT_EQ(run.hints().front(), "Ошибка при формировании файла экспорта");
    EXPECT_THAT(run.hints().back().toStdString(), HasSubstr("bdoh_127"));
    EXPECT_EQ(run.prepared()->pages.size(), 2);
}

TEST_F(Export, SaysThatAReportIsMissingOnlyWhenOthersHaveItAndSomethingWasPrepared) {
    put(u"kras_127", {col::org_id, col::month_n, col::plan}, {"2|3|1"});
    put(u"kist_127", {col::org_id, col::month_n, col::plan}, {"1|2|1"});  // nobody's in March
    ExportRun run(context, {.org_id = school, .month = march});
    tick(run, u"0503127_r");
    tick(run, u"0503127_i");
    run.prepare();
    EXPECT_THAT(marked(run), ElementsAre(testing::StartsWith("Нет отчета! 0503127-РАСХОДЫ")));

    constexpr int administration = 5;  // has no report at all
    ExportRun nothing(context, {.org_id = administration, .month = march});
    tick(nothing, u"0503127_r");
    nothing.prepare();
    EXPECT_FALSE(nothing.prepared());
    EXPECT_THAT(nothing.hints(), Contains("Отчеты не созданы или не выбраны для экспорта"));
    EXPECT_THAT(marked(nothing), IsEmpty());
}

// What the Keysystems files and the tax service's files cannot be made without stops the preparation before any form.
TEST_F(Export, AFormatThatLacksItsRequisitesPreparesNothing) {
    context.settings.qmembud.okato_bud.clear();
    QFile::remove(resolve_path(folder().path(), "fil_fns.dbf"));
    const struct {
        ExportTarget target;
        Message refusal;
    } cases[] = {
        {ExportTarget::keysystems, {"В \"Сервисе\" на вкладке \"Реквизиты\" не заполнен ОКТМО. ", "Возврат"}},
        {ExportTarget::tax_service,
         {"Отстуствует файл описания шаблонов " + resolve_path(context.BasePath(), "fil_fns.dbf"),
          "Выполните в Сервисе Обновление схем отчетов"}},
    };
    for (const auto& [target, refusal] : cases) {
        dialogs.messages.clear();
        ExportRun run(context, {.org_id = school, .month = march, .target = target});
        run.prepare();
        EXPECT_FALSE(run.prepared()) << int(target);
        EXPECT_THAT(dialogs.messages, ElementsAre((refusal.title + ": " + refusal.text).toStdString())) << int(target);
        EXPECT_THAT(run.hints(), IsEmpty()) << int(target);
        EXPECT_TRUE(std::ranges::none_of(run.forms(), &OfferedForm::form_inc)) << int(target);
    }
}

// A consolidated INN that no organisation has chooses nobody: the user is told for which INN, and the forms of the
// organisations chosen before stay listed.
TEST_F(Export, AConsolidatedInnOfNobodyKeepsTheFormerChoice) {
    ExportRun run(context, {.org_id = school, .month = march, .filter_text = " 9801999999 "});
    const std::size_t listed = run.forms().size();
    ASSERT_GT(listed, 0u);
    dialogs.messages.clear();
    run.choose_mode(ExportMode::by_consolidated_inn);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Нет подготовленных документов для 9801999999"));
    EXPECT_EQ(run.organisations().mode, ExportMode::by_organisation);
    EXPECT_EQ(run.organisations().key, "9801000023");
    EXPECT_EQ(run.forms().size(), listed);
}

// A form of only zeros leaves as an empty table: it is prepared, shown and counted, and no stamp says it was sent.
TEST_F(Export, AFormOfZerosIsPreparedWithoutRowsAndStampsNothing) {
    stamp_as_saved(school);
    put(u"kras_127", {col::org_id, col::month_n, col::str_num, col::plan}, {"1|3|200|0", "2|3|200|5"});
    ExportRun run(context, {.org_id = school, .month = march});
    tick(run, u"0503127_r");
    run.prepare();
    ASSERT_TRUE(run.prepared());
    const auto expenses = std::ranges::find(run.forms(), u"0503127_r"_s, &OfferedForm::form_kod);
    EXPECT_TRUE(expenses->form_inc);
    EXPECT_EQ(expenses->kol, 1);
    EXPECT_THAT(marked(run), IsEmpty());
    EXPECT_TRUE(run.prepared()->shipment.tables.at("f127_r").empty());
    EXPECT_EQ(std::ranges::count(run.prepared()->pages, u"f127_r"_s, &ExportPage::ei_alias), 1);
    EXPECT_EQ(run.hints().front(), "Подготовлены 2 отчета за 03 месяц");

    EXPECT_TRUE(run.send({outbox.path()}).done);
    EXPECT_THAT(packed_forms(), ElementsAre("9801000023|0503127_d"));
}

// Under one consolidated INN the school and the library leave as one line, and the list says that two took part.
TEST_F(Export, AConsolidatedInnCountsItsOrganisations) {
    ExportRun run(context, {.org_id = school, .month = march, .mode = ExportMode::by_consolidated_inn});
    run.prepare();
    ASSERT_TRUE(run.prepared());
    const auto incomes = std::ranges::find(run.forms(), u"0503127_d"_s, &OfferedForm::form_kod);
    EXPECT_EQ(incomes->kol, 2);
    EXPECT_THAT(income_lines(run), ElementsAre("9801777777|Культура|300.03|0"));
}

// Once the window is open the main window's organisation is forgotten: grouping by consolidated INN then takes the
// INN of the filter text, and an empty one those that have none, whoever the export was opened for.
TEST_F(Export, ALaterChoiceOfConsolidatedInnsLooksAtTheWholeDirectory) {
    const struct {
        int opened_for;
        const char* filter_text;
        Lines chosen;
    } cases[] = {
        {club, "", {"901", "9801000016", "9801000048"}},
        {school, "", {"901", "9801000016", "9801000048"}},
        {club, " 9801777777 ", {"9801000023", "9801000030"}},
    };
    for (const auto& [opened_for, filter_text, chosen] : cases) {
        ExportRun run(context, {.org_id = opened_for, .month = march, .filter_text = filter_text});
        run.choose_mode(ExportMode::by_consolidated_inn);
        Lines inns;
        for (const Organisation& one : run.organisations().chosen) inns.push_back(one.inn.toStdString());
        EXPECT_EQ(run.organisations().mode, ExportMode::by_consolidated_inn) << opened_for << " " << filter_text;
        EXPECT_EQ(inns, chosen) << opened_for << " " << filter_text;
    }
}

TEST_F(Export, AccountsShareOneTableAndLeaveOnlyWhenTheSchemeSaysSo) {
    const TextColumn f_chet{u"f_chet"};
    put(u"templ25", {col::str_num, col::chet, ColumnName(u"voc_den1")},
        {"1|140110151|T", "2|140120251|T", "3|120551000|F", "4|130251000|F", "5|130404000|T"});
    put(u"m_125", {col::org_id, col::month_n, f_chet, col::c[6]},
        {"1|3|140110151|1", "1|3|140120251|2", "1|3|120551000|4"});
    context.rebuild_forms();

    ExportRun run(context, {.org_id = school, .month = march});
    Lines accounts;
    for (const OfferedForm& offered : run.forms()) {
        if (!offered.form.is_account() || offered.hidden) continue;
        accounts.push_back(offered.form_kod.toStdString() + (offered.exp_inc ? "+" : ""));
    }
    EXPECT_THAT(accounts, ElementsAre("140110151+", "140120251+", "120551000", "130404000"));

    run.prepare();
    EXPECT_THAT(lines_of(run.prepared()->shipment.tables.at("f125"), {f_chet, col::c[6]}),
                ElementsAre("140110151|1", "140120251|2"));
    EXPECT_EQ(std::ranges::count(run.prepared()->pages, u"0503125"_s, &ExportPage::caption), 1);
}

TEST_F(Export, APageIsNamedForTheFormOrForTheWholeItBelongsTo) {
    const struct {
        const char* form_num;
        const char* caption;
    } cases[] = {
        {"0503127_r", "0503127_r"},    // a form of its own
        {"0503110gr", "0503110gr"},    // a section that leaves with all the rows of its table
        {"0503169.1_д", "0503169.1"},  // debtors and creditors of a section share a page
        {"0503172_1", "0503172_1"},    // the sections of one table of debts leave apart
        {"0503772_1", "0503772_1"},
    };
    for (const auto& [form_num, caption] : cases) {
        EXPECT_EQ(export_page_caption(context.forms().at(QString(form_num))), caption) << form_num;
    }
}

// An institution's accounts stay in the list whether or not they have rows or are flagged for export.
TEST_F(Export, AnInstitutionsAccountsAreNeverHidden) {
    constexpr int house_of_culture = 6;
    const TextColumn f_chet{u"f_chet"};
    put(u"org", {col::id, col::inn, col::plat_mark, org_name, ColumnName(u"sv_id")},
        {"4|901|БД|Свод|0", "5|9801000016|БД|Администрация|0", "6|9801000079|ГМЗ|Дом культуры|0"});
    put(u"templ725", {col::str_num, col::chet, ColumnName(u"voc_den1")},
        {"1|020511000|T", "2|020521000|T", "3|030302000|F", "4|030403000|F"});
    put(u"m_725", {col::org_id, col::month_n, f_chet, col::c[6]}, {"6|3|020511000|1", "6|3|030302000|4"});
    context.rebuild_forms();

    ExportRun run(context, {.org_id = house_of_culture, .month = march});
    Lines accounts;
    for (const OfferedForm& offered : run.forms()) {
        if (!offered.form.is_account() || offered.form.parent_n != u"0503725") continue;
        accounts.push_back(offered.form_kod.toStdString() + (offered.exp_inc ? "+" : "") +
                           (offered.hidden ? " hidden" : ""));
    }
    EXPECT_THAT(accounts, ElementsAre("020511000+", "020521000", "030302000", "030403000"));
}

// A budget's own reports leave at its level and another budget's at the level below: a consolidation of budgets
// exports its own as 5 and a member's as 4, a financial body its own as 4 (4(1) for a city district) and another's
// as 3.
TEST_F(Export, TheFormsOfferedFollowTheLevelOfTheBudgetExported) {
    constexpr int own_budget = 9, other_budget = 8;
    context.settings.qmembud.kodb_bud = "9801";
    put(u"org", {col::id, col::inn, col::plat_mark, org_name, ColumnName(u"sv_id")},
        {"8|9802|БД|Поселение|0", "9|9801|БД|Бюджет|0"});
    const struct {
        OrganisationType type;
        BudgetLevel level;
        int opened_for;
        Lines offered;  // of 0503242 (exported by 4) and 0503mbt (by 4 and 5)
    } cases[] = {
        {OrganisationType::budgets, BudgetLevel::none, own_budget, {"0503mbt"}},
        {OrganisationType::budgets, BudgetLevel::none, other_budget, {"0503242", "0503mbt"}},
        {OrganisationType::financial_body, BudgetLevel::municipal_district, own_budget, {"0503242", "0503mbt"}},
        {OrganisationType::financial_body, BudgetLevel::city_district, own_budget, {}},
        {OrganisationType::financial_body, BudgetLevel::municipal_district, other_budget, {}},
    };
    for (const auto& [type, level, opened_for, offered] : cases) {
        context.settings.qmembase.set_type(type, level);
        context.rebuild_forms();
        ExportRun run(context, {.org_id = opened_for, .month = march});
        Lines forms;
        for (const OfferedForm& one : run.forms()) {
            if (one.form_kod == u"0503242" || one.form_kod == u"0503mbt") forms.push_back(one.form_kod.toStdString());
        }
        EXPECT_EQ(forms, offered) << int(type) << " " << int(level) << " " << opened_for;
    }
}

TEST_F(Export, KeysystemsTextsWaitForTheirSettingsAndReadBackToTheKopeck) {
    stamp_as_saved(school);
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::city_district);
    context.settings.qmembud.okato_bud.clear();
    ExportRun run(context, {.org_id = school, .month = march, .target = ExportTarget::keysystems});
    run.prepare();
    EXPECT_FALSE(run.prepared());
    EXPECT_THAT(dialogs.messages, ElementsAre(HasSubstr("не заполнен ОКТМО")));

    context.settings.qmembud.okato_bud = "98601000";
    run.prepare();
    EXPECT_FALSE(run.send({outbox.path()}).done);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("не заполнены код источника"));
    KeysystemsSettings{.form_fk_prd = "3",
                       .form_fk_rdt = "01.04.2026",
                       .form_fk_vid = "13",
                       .form_fk_ist = "55555",
                       .form_fk_vv = "01",
                       .form_fk_vb = "13",
                       .form_fk_org = "Школа"}
        .save(context);
    EXPECT_FALSE(run.send({outbox.path()}).done);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Код бюджетополучателя в Кейсистемс\" для ИНН 9801000023"));
    EXPECT_FALSE(has_stamp(folder().read(u"data_mdk"), Stamp::keysystems));

    // The code names a folder: nothing but digits may come into its name.
    put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {"9801000023|../12"});
    EXPECT_FALSE(run.send({outbox.path()}).done);
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("должны состоять из цифр"));
    EXPECT_FALSE(QDir(outbox.path()).exists("9801000023_../12"));

    // The school is subordinate: its files go to a folder of its own, which holds nothing of an earlier export,
    // while the chosen folder keeps what it holds.
    put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {"9801000023|12345"});
    const QString own = outbox.filePath("9801000023_12345");
    write_file(make_folder(own) + "/0503127Q02.txt", "прежний");
    write_file(outbox.filePath("earlier.txt"), "прежний");
    const Sent sent = run.send({outbox.path()});
    ASSERT_TRUE(sent.done);
    // The file is named by the period of this export, March closing a quarter, not by the one saved.
    EXPECT_EQ(sent.files, QStringList{"0503127Q01.txt"});
    EXPECT_EQ(KeysystemsSettings::load(context).form_fk_prd, "4");
    EXPECT_EQ(QDir(own).entryList(QDir::Files), QStringList{"0503127Q01.txt"});
    EXPECT_TRUE(file_exists(outbox.filePath("earlier.txt")));
    EXPECT_TRUE(has_stamp(folder().read(u"data_mdk"), Stamp::keysystems));
    const QStringList lines = decode(read_file(own + "/0503127Q01.txt"), CodePage::windows_1251).split("\r\n");
    EXPECT_THAT(lines.mid(0, 6), ElementsAre("РДТ=01.04.2026", "ВИД=4", "ИСТ=12345", "ПРД=3", "ВБ=4", "ТБ=01|"));

    // Read back through the import's Keysystems map of the incomes.
    ReportImport import(context, {.organisation = Organisations(folder()).at(school),
                                  .month = march,
                                  .chosen_form = context.forms().at(u"0503127_d")});
    dialogs.will_choose(own + "/0503127Q01.txt");
    ASSERT_TRUE(import.read({.options = {.source = ImportSource::keysystems}}));
    const Lines read = lines_of(import.pages().front().rows, {col::kod, col::plan, col::k_fact});
    EXPECT_THAT(read, Contains("90111301995050000130|100.01|10"));
    EXPECT_EQ(read, lines_of(run.prepared()
                                 ->shipment.tables.at("f127_d")
                                 .filter([](ConstRow row) { return !row[col::kod].isEmpty(); })
                                 .sorted_by({col::schem_str, col::kod}),
                             {col::kod, col::plan, col::k_fact}));
}

// The composition table keeps the administrator of 0503125 under the form's number, which its accounts take unless
// the user refuses it for this export: then "000" takes the place of 901.
TEST_F(Export, KeysystemsAccountsTakeTheUsersSwitchesAndElseThoseOfTheirForm) {
    const TextColumn f_chet{u"f_chet"}, adm{u"adm"};
    put(u"klassot", {form_num, FlagColumn(u"voc_adm")}, {"0503125|T"});
    put(u"templ25", {col::str_num, col::chet, ColumnName(u"voc_den1"), col::rasdel}, {"1|140110151|T|1"});
    put(u"m_125", {col::org_id, col::month_n, f_chet, col::kod, col::c[6]},
        {"1|3|140110151|90100000000000000510|1.25"});
    stamp_as_saved(school);
    context.settings.qmembud.okato_bud = "98601000";
    context.rebuild_forms();
    const auto codes = [&](std::optional<bool> user_keeps) {
        ExportRun run(context, {.org_id = school, .month = march, .target = ExportTarget::keysystems});
        if (user_keeps) run.set_keysystems_switches({{.form_num = "0503125", .exported = {.vvv_adm = *user_keeps}}});
        run.prepare();
        EXPECT_TRUE(run.prepared()) << testing::PrintToString(dialogs.messages);
        return run.prepared() ? lines_of(run.prepared()->shipment.tables.at("qf1251"), {adm, col::kod}) : Lines{};
    };
    EXPECT_THAT(codes(std::nullopt), ElementsAre("901|00000000000000510"));
    EXPECT_THAT(codes(false), ElementsAre("000|00000000000000510"));
}

TEST_F(Export, KeysystemsSends0503125InTheInternalLayoutAccountByAccount) {
    const TextColumn f_chet{u"f_chet"};
    put(u"templ25", {col::str_num, col::chet, ColumnName(u"voc_den1"), col::rasdel},
        {"1|140110151|T|1", "2|140120251|T|1", "530||F|0"});
    put(u"m_125", {col::org_id, col::month_n, f_chet, col::kod, col::c[6]},
        {"1|3|140110151|00000000000000000510|1.25", "1|3|140120251|00000000000000000610|2"});
    stamp_as_saved(school);
    context.settings.qmembud.okato_bud = "98601000";
    context.rebuild_forms();
    put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {"9801000023|12345"});
    KeysystemsSettings{.form_fk_rdt = "01.04.2026",
                       .form_fk_vid = "13",
                       .form_fk_ist = "55555",
                       .form_fk_vv = "01",
                       .form_fk_vb = "13",
                       .form_fk_org = "Школа"}
        .save(context);
    ExportRun run(context, {.org_id = school, .month = march, .target = ExportTarget::keysystems});
    run.prepare();
    ASSERT_TRUE(run.prepared());
    const Sent sent = run.send({outbox.path()});
    ASSERT_TRUE(sent.done) << dialogs.messages.back();
    EXPECT_THAT(sent.files, Contains("0503125Q01.txt"));
    const QStringList lines =
        decode(read_file(outbox.filePath("9801000023_12345/0503125Q01.txt")), CodePage::windows_1251).split("\r\n");
    // The school's own subordinate budget is "1"; an empty text writes nothing; the block comes for each account.
    EXPECT_THAT(lines, ElementsAre("ВФ=6", "КБП=12345", "ВБ=1", "КФ=0503125M", "ПРД=4",
                                   u"ДФ=31.03.%1"_s.arg(context.year()), "ДТ=01.04.2026", "Школа",
                                   "REPORTS_ATR_ACC_125=140110151", "||||000|00000000000000510||||||||||1.25|0|",
                                   "REPORTS_ATR_ACC_125=140120251", "||||000|00000000000000610||||||||||2|0|", ""));
    EXPECT_TRUE(has_stamp(folder().read(u"data_mdk"), Stamp::keysystems));
}

// The closing certificate of a financial body's own accounts never goes to Keysystems; every other form may.
TEST_F(Export, KeysystemsTakesEveryFormButTheFinancialBodysClosingCertificate) {
    for (const OrganisationType type : {OrganisationType::chief_administrator, OrganisationType::financial_body}) {
        context.settings.qmembase.set_type(type);
        context.rebuild_forms();
        int left_out = 0;
        for (const FormRow& form : context.forms().rows()) {
            const bool is_taken = export_format(ExportTarget::keysystems).takes(form);
            EXPECT_EQ(is_taken, !form.form_num.contains(u"110fo")) << form.form_num.toStdString();
            left_out += is_taken ? 0 : 1;
            EXPECT_TRUE(export_format(ExportTarget::package).takes(form));
        }
        EXPECT_EQ(left_out, 2) << int(type);
    }
}

// A package's table has room for ten letters of a name, and its first columns are the sender's.
TEST_F(Export, EveryFormFitsTheLayoutOfAPackage) {
    for (const FormRow& form : context.forms().rows()) {
        if (!form.is_report() || !has_report_class(form) || !folder().has(form.param_str)) continue;
        const auto report = make_report(context, form, {.month = march, .caller = Caller::exporting});
        report->load();
        for (const ColumnName& column : exchanged_columns(*report)) {
            EXPECT_LE(column.view().size(), 10) << form.form_num.toStdString();
            EXPECT_THAT((Columns{col::inn, org_name, col::plat_mark, mdk}), Not(Contains(column)))
                << form.form_num.toStdString();
        }
    }
}

TEST_F(Export, TheReceiverLooksForTheNameThatTheSenderGives) {
    using enum OrganisationType;
    const struct {
        OrganisationType sender_type, receiver_type;
        QString own_inn, chosen, known_as, name;
    } cases[] = {
        {recipient, chief_administrator, "9801000023", "", "9801000023", "01000023.zip"},
        {recipient, chief_administrator, "980100002345", "", "980100002345", "01000023.zip"},
        {chief_administrator, financial_body, "9801000016", "901", "9801000016", "01000016.zip"},
        {chief_administrator, financial_body, "9801000016", "9801000030", "9801000030", "01000030.zip"},
        {financial_body, budgets, "9801000016", "9801", "98009801", "9801.zip"},
        {budgets, budgets, "9801000016", "98010005", "98010005", "0005.zip"},
    };
    context.settings.qmembud.kodb_bud = "9801";
    for (const auto& each : cases) {
        context.settings.qmembase.set_type(each.sender_type);
        context.settings.qmembud.inn_bud = each.own_inn;
        EXPECT_EQ(sent_package_name(context, each.chosen), each.name);
        context.settings.qmembase.set_type(each.receiver_type);
        EXPECT_EQ(expected_package_name(context, each.known_as), each.name);
    }
}

}  // namespace
}  // namespace zelmina
