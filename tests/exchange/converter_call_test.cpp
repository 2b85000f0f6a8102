/*
 * Checks the converter from its command line down to the bytes of the XML that it writes. A list
 * of strings goes through parse_converter_call, which refuses a malformed call, and the parsed
 * call goes with the context to convert, which reads the saved form lines and writes files into
 * the folder that the call names. The fixture supplies the tables, the settings and a correct
 * call, which the tests spoil one position at a time. The last test runs the built program in a
 * process of its own and compares its file with the one that convert writes in this process.
 */
#include "exchange/export/converter_call.h"

#include <QDir>
#include <QProcess>

#include "exchange/export/site_files.h"
#include "exchange/package/layout.h"
#include "platform/xml.h"
#include "support/context.h"

namespace zelmina {
namespace {

// The school's balance of December: two lines, and a line of another month and of another organisation that the
// site's file must not take.
class Converter : public testing::Test, public StarterContext {
protected:
    Converter() {
        Settings& settings = context.settings;
        settings.qmembase.orgtyp_bas = int(OrganisationType::recipient);
        settings.qmembase.month_bas = 12;
        settings.qmembud.inn_bud = "9801000016";
        put(u"org", {col::id, col::inn, col::plat_mark, package_col::org_name},
            {"1|9801000023|БД|Школа № 1", "2|9801000030|БД|Библиотека"});
        // The fields are the organisation's id, month, line number, account, name and figures c3
        // to c8. Only the first two rows match both id 1 and month 12. The decoys hold 1 and 7, so
        // a lost filter would show in the number of lines.
        put(u"k_130",
            {col::org_id, col::month_n, col::str_num, col::chet, TextColumn(u"bal_name"), col::c[3], col::c[4],
             col::c[5], col::c[6], col::c[7], col::c[8]},
            {"1|12|10|10100|Основные средства|1500.5|0.25|1500.75|2000|0|2000",
             "1|12|20|20100|Денежные средства|300.1|0|300.1|250.05|0|250.05",
             "1|11|10|10100|Основные средства|1|0|1|1|0|1", "2|12|10|10100|Основные средства|7|0|7|7|0|7"});
        context.rebuild_forms();
    }

    // The values as the export window passes them, each with a blank after it.
    QStringList site_call(const QString& folder) const {
        // Tests replace values by position, so the order matters: 0 is the verb, which has no
        // blank after it, 2 the INN, 5 the month, 7 the year and 8 the sender's INN.
        QStringList call{"bus"};
        for (const QString& value : {folder + u'/', u"9801000023"_s, u"y"_s, u"03"_s, u"12"_s,
                                     context.BasePath() + u'/', QString::number(context.year()), u"9801000016"_s})
            call << value + u' ';
        return call;
    }

    // Each test gets a new fixture and so an empty folder, which is why the tests can compare its
    // whole listing.
    QTemporaryDir outbox;
};

TEST_F(Converter, WritesTheSitesBalanceOfTheOrganisationsSavedLines) {
    const Sent sent = convert(context, parse_converter_call(site_call(outbox.path())));
    ASSERT_TRUE(sent.done);
    // The other five forms have no rows, so they have no file; nothing else is left in the folder.
    EXPECT_THAT(QDir(outbox.path()).entryList(QDir::Files | QDir::Hidden), ElementsAre("annualBalanceF0503130_№.xml"));
    EXPECT_THAT(sent.files, ElementsAre(outbox.filePath("annualBalanceF0503130_№.xml")));

    const XmlDocument file = XmlDocument::load(outbox.filePath("annualBalanceF0503130_№.xml"));
    EXPECT_EQ(file.encoding(), "utf-8");
    const XmlNode root = file.root();
    EXPECT_EQ(root.name(), "annualBalance");
    // The values arrive with a blank after each and must be written without it: "9801000023 " in
    // the call is "9801000023" here.
    for (const auto& [attribute, value] :
         std::vector<std::pair<QString, QString>>{{"form", "0503130"},
                                                  {"inn", "9801000023"},
                                                  {"name", "Школа № 1"},
                                                  {"year", QString::number(context.year())},
                                                  {"month", "12"},
                                                  {"period", "y"},
                                                  {"version", "03"},
                                                  {"sender", "9801000016"}}) {
        EXPECT_EQ(root.attribute(attribute), value) << attribute.toStdString();
    }
    const std::vector<XmlNode> lines = file.elements("annualBalance/line");
    // Stops the test before lines[0] and lines[1] are read from a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    const auto figures = [](const XmlNode& line) {
        QStringList all{line.attribute("part"), line.attribute("kind"), line.attribute("code")};
        for (const char* column : {"c3", "c4", "c5", "c6", "c7", "c8"}) all << line.attribute(column);
        return all.join(u'|');
    };
    // The kind is the organisation's plat_mark and the code is the row's str_num. Amounts get two
    // decimals whatever was saved: 1500.5 becomes 1500.50 and 0 becomes 0.00.
    EXPECT_EQ(figures(lines[0]), "b_0503130|БД|10|1500.50|0.25|1500.75|2000.00|0.00|2000.00");
    EXPECT_EQ(figures(lines[1]), "b_0503130|БД|20|300.10|0.00|300.10|250.05|0.00|250.05");
}

TEST_F(Converter, WritesNothingForAnOrganisationWithoutTheForms) {
    QStringList call = site_call(outbox.path());
    call[2] = "9801000030 ";
    // The month must change along with the INN: organisation 2 has a December row, and the only
    // November row belongs to organisation 1.
    call[5] = "11 ";
    const Sent sent = convert(context, parse_converter_call(call));
    // Having no saved rows is an outcome returned with a message, while the unknown INN and the
    // wrong year below are thrown as errors.
    EXPECT_FALSE(sent.done);
    EXPECT_THAT(sent.messages.back().text.toStdString(), HasSubstr("Нет сохраненных отчетов"));
    EXPECT_THAT(QDir(outbox.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());

    call[2] = "9801000099 ";
    EXPECT_THAT(error_of([&] { convert(context, parse_converter_call(call)); }), HasSubstr("нет ИНН 9801000099"));
    // With the known INN back, November has a row again, so the year is the only thing left to
    // refuse.
    call[2] = "9801000023 ";
    call[7] = "2001 ";
    EXPECT_THAT(error_of([&] { convert(context, parse_converter_call(call)); }), HasSubstr("запрошены за 2001"));
}

TEST(ConverterCall, RefusesWhatTheExportWindowNeverPasses) {
    const QStringList tax{"fns", "out/ ", "9801000023 ", "2Z ", "2Z1 ", "ze/ ", "2026 "};
    const ConverterCall read = parse_converter_call(tax);
    EXPECT_EQ(read.verb, ConverterCall::Verb::tax_service);
    EXPECT_EQ(QStringList({read.folder, read.inn, read.recipients.fns_intp, read.recipients.fns_intp1, read.year_folder,
                           QString::number(read.year)}),
              QStringList({"out/", "9801000023", "2Z", "2Z1", "ze/", "2026"}));

    const QStringList site{"bus", "out/ ", "9801000023 ", "y ", "01 ", "12 ", "ze/ ", "2026 ", "9801000016 "};
    // Takes the list by value, so every case spoils one position of an otherwise correct call.
    const auto changed = [](QStringList call, int at, const QString& value) {
        call[at] = value;
        return call;
    };
    // The number in the message leaves out the verb: the first six entries of the tax call are
    // five values, and the site's eight with one more are nine.
    for (const auto& [call, error] :
         std::vector<std::pair<QStringList, const char*>>{{{}, "Неизвестная команда «»"},
                                                          {changed(tax, 0, "xml"), "Неизвестная команда «xml»"},
                                                          {tax.mid(0, 6), "передано значений: 5"},
                                                          {site + QStringList{"x "}, "передано значений: 9"},
                                                          {changed(site, 3, "q "), "«q»: y или m"},
                                                          {changed(site, 5, "13 "), "«13»: месяц"},
                                                          {changed(tax, 6, "год "), "«год»: год"}}) {
        EXPECT_THAT(error_of([&] { parse_converter_call(call); }), HasSubstr(error)) << call.join(u'|').toStdString();
    }
}

TEST(ConverterCall, TheTaxServicesPeriodEndsInItsLastMonth) {
    // Blanks around a code are ignored, as " 34 " shows.
    for (const auto& [code, month] : {std::pair{"21", 3}, {"31", 6}, {"33", 9}, {" 34 ", 12}}) {
        EXPECT_EQ(month_of_tax_period(code), month) << code;
    }
    EXPECT_THAT(error_of([] { month_of_tax_period("01"); }), HasSubstr("Неизвестный код отчетного периода «01»"));
    // The period that a report month ends: a month inside a quarter is taken for the year's.
    for (const auto& [month, code] : {std::pair{3, "21"}, {6, "31"}, {9, "33"}, {12, "34"}, {5, "34"}, {1, "34"}}) {
        // The two functions undo each other only for months 3, 6, 9 and 12: May gives "34", which
        // leads back to 12.
        EXPECT_EQ(tax_period_ending_in(month), code) << month;
    }
}

// The program itself: called wrongly it says why and writes nothing; called as the window calls it, it writes what
// the routine writes.
TEST_F(Converter, TheProgramWritesTheSameFilesAndFailsLoudly) {
    // Waits up to two minutes for the program to end, then returns its exit code with what it
    // wrote to standard error, read as UTF-8 because the messages are Cyrillic.
    const auto run = [](const QStringList& arguments) {
        QProcess converter;
        converter.start(CONVERTER_PROGRAM, arguments);
        EXPECT_TRUE(converter.waitForFinished(120'000));
        return std::pair(converter.exitCode(), QString::fromUtf8(converter.readAllStandardError()));
    };
    const auto [wrong, said] = run({"xml", outbox.path() + u'/'});
    EXPECT_EQ(wrong, 2);
    EXPECT_THAT(said.toStdString(), HasSubstr("Неизвестная команда «xml»"));

    // This call is well formed and fails only in the conversion, so the exit code is 1, where the
    // unknown verb above gave 2.
    const auto [unknown, why] = run({"bus", outbox.path() + "/ ", "9801000099 ", "y ", "01 ", "12 ",
                                     context.BasePath() + "/ ", QString::number(context.year()) + u' ', "9801000016 "});
    EXPECT_EQ(unknown, 1);
    EXPECT_THAT(why.toStdString(), HasSubstr("нет ИНН 9801000099"));
    EXPECT_THAT(QDir(outbox.path()).entryList(QDir::Files | QDir::Hidden), IsEmpty());

    // The routine writes to a separate folder, so the file found in outbox can only be the
    // program's.
    const QTemporaryDir own;
    ASSERT_TRUE(convert(context, parse_converter_call(site_call(own.path()))).done);
    const auto [written, nothing] = run(site_call(outbox.path()));
    EXPECT_EQ(written, 0) << nothing.toStdString();
    const QString name = site_file_name(130);
    // Compares raw contents, so a difference in encoding or layout fails too, not only one in the
    // figures.
    EXPECT_EQ(read_file(outbox.filePath(name)), read_file(QDir(own.path()).filePath(name)));
}

}  // namespace
}  // namespace zelmina
