#include <QDir>
#include <QThread>

#include "exchange/export/converter.h"
#include "exchange/export/side_files.h"
#include "exchange/export/tax_file_settings.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "exchange/package/sending.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "support/context.h"

namespace zelmina {
namespace {

class ExportFiles : public testing::Test, public StarterContext {
protected:
    // A program that writes down its arguments, each followed by "|".
    QString install(const QString& name) const {
        const QString program = context.WorkDir() + u'/' + name;
        write_file(program, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.part\"; mv \"$0.part\" \"$0.args\"\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        return program;
    }

    static QString arguments_of(const QString& program) {
        for (int wait = 0; wait < 1000 && !QFile::exists(program + ".args"); ++wait) QThread::msleep(10);
        return QString::fromUtf8(read_file(program + ".args"));
    }

    // The school's requisites that the tax service's files need, but the column left empty.
    void put_requisites(const QString& left_empty = {}) {
        const QStringList names{"kpp", "priznak", "famil1", "name1", "zelmec1"};
        QStringList values{"980101001", "2", "Иванова", "Анна", "Петровна"};
        if (!left_empty.isEmpty()) values[names.indexOf(left_empty)] = "";
        Columns columns{col::inn};
        for (const QString& name : names) columns.push_back(ColumnName(name));
        put(u"org_rek", columns, {("9801000023|" + values.join(u'|')).toStdString()});
    }

    QTemporaryDir outbox;
    const Shipment shipment{.month = 12, .period = ControlPeriod::annual, .inn = "9801000023"};
};

// The converter's files are named by the organisation's INN and KPP and by the first day after the reporting month.
TEST_F(ExportFiles, TheConverterReplacesOnlyTheOrganisationsFilesOfThePeriod) {
    context.settings.qmembase.month_bas = 12;
    const QString next_year = QString::number(context.year() + 1), year = QString::number(context.year());
    const QString own = "_9801000023980101001_" + next_year + "0101_1.xml";
    const QStringList replaced{"NO_BOUCHR.2_2Z_2Z1" + own, "NO_BOBUDG_2Z_2Z1" + own};
    const QStringList kept{// another organisation's, another period's, another program's
                           "NO_BOUCHR.2_2Z_2Z1_9801000030980101001_" + next_year + "0101_1.xml",
                           "NO_BOBUDG_2Z_2Z1_9801000023980101001_" + year + "1001_1.xml", "other" + own};
    for (const QString& file : replaced + kept) write_file(outbox.filePath(file), "<a/>");
    const auto convert = [&] { return convert_for_tax_service(context, shipment, outbox.path(), {"98; rm", "9802"}); };

    // The title is the program's own, with its Latin "x".
    const Message no_kpp = convert().messages.at(0);
    EXPECT_EQ(no_kpp.text, "В классификаторе \"Реквизитов организаций\" не заполнен КПП");
    EXPECT_EQ(no_kpp.title, "Выxод");
    put_requisites();
    EXPECT_TRUE(convert().messages.at(0).text.startsWith("Не найден файл"));
    for (const QString& file : replaced) EXPECT_TRUE(file_exists(outbox.filePath(file))) << file.toStdString();

    const QString parser = install("parser");
    EXPECT_TRUE(convert().done);
    EXPECT_EQ(
        arguments_of(parser),
        u"fns|%1/ |9801000023 |98; rm |9802 |%2/ |%3 |"_s.arg(outbox.path(), context.BasePath()).arg(context.year()));
    for (const QString& file : replaced) EXPECT_FALSE(file_exists(outbox.filePath(file))) << file.toStdString();
    for (const QString& file : kept) EXPECT_TRUE(file_exists(outbox.filePath(file))) << file.toStdString();
}

// The converter writes the files of the period that the dialog saved, so those are the files replaced: the report
// month's stay when another period is sent.
TEST_F(ExportFiles, TheConverterReplacesTheFilesOfThePeriodThatItWrites) {
    context.settings.qmembase.month_bas = 12;
    put_requisites();
    TaxFileSettings settings = TaxFileSettings::load(context);
    settings.period = "33";  // nine months: the first day after is the 1st of October
    settings.save(context);
    const QString year = QString::number(context.year());
    const QString of_september = "NO_BOBUDG_2Z_2Z1_9801000023980101001_" + year + "1001_1.xml";
    const QString of_december =
        "NO_BOBUDG_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml";
    for (const QString& file : {of_september, of_december}) write_file(outbox.filePath(file), "<a/>");
    install("parser");
    EXPECT_TRUE(convert_for_tax_service(context, shipment, outbox.path(), {"2Z", "2Z1"}).done);
    EXPECT_FALSE(file_exists(outbox.filePath(of_september)));
    EXPECT_TRUE(file_exists(outbox.filePath(of_december)));

    // A code of no period is said before anything is erased.
    settings.period = "35";
    settings.save(context);
    write_file(outbox.filePath(of_september), "<a/>");
    EXPECT_THAT(error_of([&] {
                    convert_for_tax_service(context, shipment, outbox.path(), {"2Z", "2Z1"});
                }),
                HasSubstr("Неизвестный код отчетного периода «35»"));
    EXPECT_TRUE(file_exists(outbox.filePath(of_september)));
}

// Whatever the converter would refuse to write without is said in the window, which hears nothing from the
// converter, and the files sent before stay.
TEST_F(ExportFiles, TheConverterIsNotStartedWithoutTheRequisitesThatItsFilesNeed) {
    context.settings.qmembase.month_bas = 12;
    const QString earlier =
        "NO_BOUCHR.2_2Z_2Z1_9801000023980101001_" + QString::number(context.year() + 1) + "0101_1.xml";
    write_file(outbox.filePath(earlier), "<a/>");
    const QString parser = install("parser");
    const std::pair<const char*, const char*> cases[]{
        {"priznak", "В классификаторе реквизитов организаций для ИНН 9801000023 не заполнен признак подписи "},
        {"famil1", "В классификаторе \"Реквизиты организаций\" не заполнена Фамилия руководителя"},
        {"name1", "В классификаторе \"Реквизиты организаций\" не заполнено Имя руководителя"},
        {"zelmec1", "В классификаторе \"Реквизиты организаций\" не заполнено Отчество руководителя"}};
    for (const auto& [left_empty, said] : cases) {
        SCOPED_TRACE(left_empty);
        put_requisites(left_empty);
        const Sent sent = convert_for_tax_service(context, shipment, outbox.path(), {"2Z", "2Z1"});
        EXPECT_FALSE(sent.done);
        ASSERT_EQ(sent.messages.size(), 1U);
        EXPECT_EQ(sent.messages[0].text, said);
        EXPECT_EQ(sent.messages[0].title, "Возврат");
        EXPECT_TRUE(file_exists(outbox.filePath(earlier)));
    }
    QThread::msleep(200);
    EXPECT_FALSE(file_exists(parser + ".args")) << "the converter was started";

    put_requisites();
    EXPECT_TRUE(convert_for_tax_service(context, shipment, outbox.path(), {"2Z", "2Z1"}).done);
    EXPECT_EQ(arguments_of(parser).section(u'|', 0, 0), "fns");
    EXPECT_FALSE(file_exists(outbox.filePath(earlier)));
}

TEST_F(ExportFiles, TheTaxServiceFormatHandsTheConverterTheKeptRecipients) {
    put_requisites();
    TaxFileSettings settings = TaxFileSettings::load(context);
    settings.recipient = "2Z9";
    settings.final_recipient = "2Z91";
    settings.save(context);
    const QString parser = install("parser");
    EXPECT_TRUE(export_format(ExportTarget::tax_service).send(context, shipment, outbox.path()).done);
    EXPECT_THAT(arguments_of(parser).toStdString(), HasSubstr("|9801000023 |2Z9 |2Z91 |"));
}

TEST_F(ExportFiles, AnOlderSiteFileIsNotAnnounced) {
    write_file(outbox.filePath("annualBalanceF0503130_№.xml"), "<a/>");
    const QString parser = install("parser");
    const Sent sent = convert_for_official_site(context, shipment, outbox.path());
    EXPECT_TRUE(arguments_of(parser).startsWith(u"bus|%1/ |9801000023 |y |01 |"_s.arg(outbox.path())));
    EXPECT_FALSE(sent.messages.at(0).text.contains("готовы"));
}

// The site's converter waits for the source and the organisation that the settings of the Keysystems files name, and
// is handed the version of the files kept with them.
TEST_F(ExportFiles, TheSiteFormatStartsTheConverterWithTheKeysystemsSettings) {
    const QString parser = install("parser");
    const ExportFormat& site = export_format(ExportTarget::official_site);
    const Sent refused = site.send(context, shipment, outbox.path());
    EXPECT_FALSE(refused.done);
    EXPECT_THAT(refused.messages.at(0).text.toStdString(), HasSubstr("не заполнены код источника"));
    QThread::msleep(50);
    EXPECT_FALSE(file_exists(parser + ".args"));

    for (const auto& [kept, handed] : {std::pair{"", "01"}, {"03", "03"}}) {
        KeysystemsSettings{.form_fk_ist = "1234567890", .form_fk_vv = kept, .form_fk_org = "Школа"}.save(context);
        QFile::remove(parser + ".args");
        EXPECT_TRUE(site.send(context, shipment, outbox.path()).done) << kept;
        EXPECT_TRUE(arguments_of(parser).startsWith(u"bus|%1/ |9801000023 |y |%2 |"_s.arg(outbox.path(), handed)))
            << kept;
    }
}

// The converter writes the files of one organisation. An export of many gives it no INN, so it is not started: the
// user is told why, not that its files are coming, nor that a KPP is missing.
TEST_F(ExportFiles, TheConverterIsNotStartedForManyOrganisations) {
    put_requisites();
    KeysystemsSettings{.form_fk_ist = "1234567890", .form_fk_org = "Школа"}.save(context);
    const QString parser = install("parser");
    const Shipment of_many{.month = 12, .period = ControlPeriod::annual};
    for (const ExportTarget target : {ExportTarget::tax_service, ExportTarget::official_site}) {
        const Sent refused = export_format(target).send(context, of_many, outbox.path());
        EXPECT_FALSE(refused.done) << int(target);
        ASSERT_EQ(refused.messages.size(), 1u) << int(target);
        EXPECT_EQ(refused.messages[0].text,
                  "Конвертер пишет файлы одной организации: выберите ее в списке организаций");
        EXPECT_EQ(refused.messages[0].title, "Прерывание");
    }
    QThread::msleep(50);
    EXPECT_FALSE(file_exists(parser + ".args"));
    // Of the one organisation the converter is started.
    EXPECT_TRUE(export_format(ExportTarget::official_site).send(context, shipment, outbox.path()).done);
    EXPECT_TRUE(arguments_of(parser).startsWith("bus|"));
}

// The window may export another month than the report month.
TEST_F(ExportFiles, TheSiteConverterIsToldTheExportedMonth) {
    context.settings.qmembase.month_bas = 3;
    context.settings.qmembud.inn_bud = "9801000016";
    KeysystemsSettings{.form_fk_ist = "1234567890", .form_fk_vv = "07", .form_fk_org = "Школа"}.save(context);
    const QString parser = install("parser");
    ASSERT_TRUE(export_format(ExportTarget::official_site).send(context, shipment, outbox.path()).done);
    EXPECT_EQ(arguments_of(parser), u"bus|%1/ |9801000023 |y |07 |12 |%2/ |%3 |9801000016 |"_s.arg(
                                        outbox.path(), context.BasePath(), QString::number(context.year())));
}

// The site takes an institution's annual forms only under the body that holds the founder's powers: while a table of
// them holds December and the requisites do not name that body, the converter is not started.
TEST_F(ExportFiles, TheSiteWantsTheFoundersBodyForAnnualForms) {
    const QString parser = install("parser");
    const struct {
        QStringView table;
        int month;
        QString founders_body;
        bool is_refused;
    } cases[] = {
        {u"k_730", 12, "", true},
        {u"k_737", 12, "", true},
        {u"k_721", 11, "", false},
        {u"k_721", 12, "Управление культуры", false},
    };
    for (const auto& [table, month, founders_body, is_refused] : cases) {
        for (const QStringView each : {u"k_730", u"k_721", u"k_737"}) put(each, {col::org_id, col::month_n}, {});
        put(table, {col::org_id, col::month_n}, {"1|" + std::to_string(month)});
        context.settings.qmembux.name2_bux = founders_body;
        QFile::remove(parser + ".args");
        const Sent sent = convert_for_official_site(context, shipment, outbox.path(), "01");
        EXPECT_EQ(sent.done, !is_refused) << table.toString().toStdString() << " " << month;
        if (!is_refused) {
            EXPECT_TRUE(arguments_of(parser).startsWith("bus|"));
            continue;
        }
        ASSERT_EQ(sent.messages.size(), 1u);
        EXPECT_EQ(sent.messages[0].text,
                  "В \"Сервисе\" на вкладке \"Реквизиты\", \"Реквизиты учредителя, ЦБ\" не заполнено поле \"Орган, "
                  "осуществляющий полномочия учредителя\" (ООПУ).\nНаименование ООПУ должно совпадать с "
                  "наименованием ООПУ, указанным на едином сайте в Личном кабинете.");
        EXPECT_EQ(sent.messages[0].title, "Внимание! Экспорт невозможен.");
        EXPECT_EQ(sent.messages[0].icon, Icon::warning);
        QThread::msleep(50);
        EXPECT_FALSE(file_exists(parser + ".args")) << table.toString().toStdString();
    }
}

TEST_F(ExportFiles, ANewArchiveNeverReplacesAnOlderOne) {
    EXPECT_FALSE(archive_text_files(context, 3, "901"));
    const QString month = make_folder(resolve_path(context.BasePath(), "copy/03"));
    write_file(month + "/9012.zip", "the first one was deleted");
    write_file(context.TmpDir() + "/127M01.TXT", "ФК");

    EXPECT_EQ(archive_text_files(context, 3, "901"), month + "/9013.zip");
    EXPECT_EQ(zip_list(month + "/9013.zip").at(0).name, "127M01.TXT");
    EXPECT_EQ(read_file(month + "/9012.zip"), "the first one was deleted");
}

TEST_F(ExportFiles, AnOwnersCodeWithASeparatorPacksNoArchive) {
    write_file(context.TmpDir() + "/127M01.TXT", "ФК");
    EXPECT_THROW(archive_text_files(context, 3, "../98"), Error);
    EXPECT_FALSE(folder_exists(resolve_path(context.BasePath(), "copy")));
    EXPECT_TRUE(file_exists(context.TmpDir() + "/127M01.TXT"));
}

TEST_F(ExportFiles, OnlyTheAnnualPrintsAreCopied) {
    const QDir printed(make_folder(context.reports_folder()));
    const QString january = u"%1"_s.arg(context.year() % 100 + 1) + "0101_f_";
    const QString annual = january + "130.xls", newer = january + "110.xlsx";
    for (const QString& name : {annual, newer, u"%1"_s.arg(context.year() % 100) + "1201_f_127.xls"})
        write_file(printed.filePath(name), "x");
    write_file(make_folder(outbox.filePath("Excel")) + "/older.xlsx", "x");

    // The workbooks of the older office come first.
    const auto told = copy_printed_reports(context, 12, outbox.path());
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text, "В папке " + outbox.filePath("Excel") + " готовы файлы: " + annual + "," + newer);
    EXPECT_THAT(QDir(outbox.filePath("Excel")).entryList(QDir::Files), ElementsAre(newer, annual));
    // Another month empties the folder and copies nothing.
    write_file(outbox.filePath("Excel/older.xls"), "x");
    EXPECT_FALSE(copy_printed_reports(context, 11, outbox.path()));
    EXPECT_THAT(QDir(outbox.filePath("Excel")).entryList(QDir::Files), IsEmpty());
}

// December's appendices are printed under the first day of January, and gathered under the package's code or the
// budget's; the act of reconciliation keeps its own name.
TEST_F(ExportFiles, TheAppendicesOfDecemberAreGatheredUnderTheirSendersCode) {
    using enum OrganisationType;
    const QString january = u"%1"_s.arg(context.year() % 100 + 1, 2, 10, QChar(u'0')) + "0101_";
    const struct {
        OrganisationType type;
        QStringList printed, gathered;
    } cases[] = {
        {recipient,
         {"f_pril1", "fpril4", "fpril8", "f_pril4", "f_242"},
         {"01000016_pril1.xls", "01000016_pril4.xls", "01000016_pril8.xls"}},
        {financial_body,
         {"f_pril3", "f_pril12", "f_242", "f_mbt", "akt_9801", "f_pril1"},
         {january + "akt_9801.xls", "9801_242.xls", "9801_mbt.xls", "9801_pril12.xls", "9801_pril3.xls"}},
    };
    context.settings.qmembase.month_bas = 12;
    context.settings.qmembud.kodb_bud = "9801";
    context.settings.qmembud.inn_bud = "9801000016";
    const QDir printed(make_folder(context.reports_folder()));
    const QDir gathered(resolve_path(context.TmpDir(), "XML"));
    for (const auto& [type, names, expected] : cases) {
        context.settings.qmembase.set_type(type);
        for (const QFileInfo& older : printed.entryInfoList(QDir::Files)) QFile::remove(older.filePath());
        for (const QString& name : names) write_file(printed.filePath(january + name + ".xls"), "x");
        write_file(printed.filePath(u"%1"_s.arg(context.year() % 100) + "1201_f_pril1.xls"), "November's");
        const Sent sent = exp_zip(context, {.month = 12}, outbox.path());
        ASSERT_TRUE(sent.done) << (sent.messages.empty() ? "" : sent.messages[0].text.toStdString());
        EXPECT_EQ(gathered.entryList({"*.xls"}, QDir::Files), expected) << int(type);
    }
}

// A financial body sending an institution's package gathers its own appendices by the budget's code; a code that
// holds a separator gathers none of them, rather than into another folder.
TEST_F(ExportFiles, ABudgetCodeWithASeparatorGathersNoAppendix) {
    context.settings.qmembase.set_type(OrganisationType::financial_body);
    context.settings.qmembud.kodb_bud = "../98";
    context.settings.qmembud.inn_bud = "9801000016";
    const QString january = u"%1"_s.arg(context.year() % 100 + 1, 2, 10, QChar(u'0')) + "0101_";
    const QDir printed(make_folder(context.reports_folder()));
    for (const char* name : {"f_pril3", "f_242"}) write_file(printed.filePath(january + name + ".xls"), "x");

    const Sent sent = exp_zip(context, {.month = 12, .inn = "9801000023"}, outbox.path());
    ASSERT_TRUE(sent.done) << (sent.messages.empty() ? "" : sent.messages[0].text.toStdString());
    EXPECT_EQ(sent.files, QStringList{outbox.filePath("01000023.zip")});
    EXPECT_THAT(QDir(context.TmpDir()).entryList({"*.xls"}, QDir::Files), IsEmpty());
    EXPECT_THAT(QDir(resolve_path(context.TmpDir(), "XML")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                IsEmpty());
}

TEST_F(ExportFiles, TheMailClientGetsACoverAndTheFolder) {
    const QString file = outbox.filePath("01000023.zip");
    EXPECT_THAT(error_of([&] { hand_over_to_mail(outbox.filePath("none"), {}, file); }), HasSubstr("Не найден файл"));

    const QString client = install("mail");
    hand_over_to_mail(client, {"9801000016", "Школа <1> & Ко", "Отчет"}, file);
    EXPECT_EQ(arguments_of(client), u"received|%1/|"_s.arg(outbox.path()));
    EXPECT_EQ(parse_xml(read_file(outbox.filePath("txt/01000023.zip.xml")), "").text_of("name"), "Школа <1> & Ко");
}

}  // namespace
}  // namespace zelmina
