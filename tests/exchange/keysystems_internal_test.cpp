// The recipient's internal layout: 0503125 and 0503725 with their blocks of accounts, the forms of several parts,
// and 0503125 in the second layout.

#include <QTemporaryDir>

#include "base/code_page.h"
#include "exchange/keysystems/internal_format.h"
#include "exchange/keysystems/older_text_export.h"
#include "exchange/keysystems/sender_codes.h"
#include "exchange/keysystems/text_export.h"
#include "exchange/keysystems/xml_exports.h"
#include "storage/paths.h"
#include "support/context.h"

namespace zelmina {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The twelve columns of a template row in the order in which the tests' piped rows give them. In
// "325|0503725|4|m_725|1|ВФ=||||||" the first five are filled, ВФ= falls into const and six empty
// fields follow, so a row that loses one bar shifts its later values into the wrong columns.
const Columns template_columns{ColumnName(u"kodf"),   ColumnName(u"kod"),   ColumnName(u"vbd"),   ColumnName(u"fil"),
                               col::str_num,          ColumnName(u"const"), ColumnName(u"fil0"),  ColumnName(u"pole"),
                               ColumnName(u"dopusl"), ColumnName(u"ord"),   ColumnName(u"mproc"), ColumnName(u"pri")};
// Columns that several tests share. f_chet stands both in the month's tables of accounts (m_725,
// m_125) and in the exported ones, and a template row ties the two with "and f_chet = rf_chet",
// where rf_chet is the account of the block being written.
const ColumnName tipu(u"tipu"), tipuk(u"tipuk"), sv_id(u"sv_id"), f_chet(u"f_chet"), kod_budp(u"kod_budp");

// A chief administrator of a city district in March, code 901, whose institution is a state one.
class InternalLayout : public testing::Test, public StarterContext {
protected:
    // The month shipped by nearly all the tests below. The date in the settings, 01.04.2026, is
    // the day after its end, and rows of m_725 or m_125 with another month_n serve as lines that
    // must stay out.
    static constexpr int march = 3;

    // Sets up what the header lines are worked out from: the organisation's type and level, its
    // code, the directory of organisations and the saved settings. A test that needs another body
    // overrides these values before it makes its run.
    InternalLayout() {
        Settings& settings = context.settings;
        settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::city_district);
        settings.qmembase.month_bas = march;
        settings.qmembud.ved_bud = "901";
        settings.qmembud.kodb_bud = "9800";
        // INN 901 has two rows, told apart by the kind of support: id 7 is ГМЗ and id 8 is БД.
        // Accounts of the 0503725 tests hang on id 7, those of 0503125 on id 8. Row 7 also differs
        // in tipu (К) and tipuk (А), which shows the column a header reads: 0503725 expects
        // "Казенный", 0503737 "Автономный".
        put(u"org", {col::id, col::inn, col::plat_mark, tipu, tipuk, sv_id},
            {"7|901|ГМЗ|К|А|0", "8|901|БД|Б|Г|0", "9|9801000023|ГМЗ|А|К|0"});
        // Saved rather than passed on, because run_of and the exporters take the settings from the
        // context. The values come back in the expected files: 55555 as КБП= or ИСТ=, the date as
        // ДТ= or РДТ=, and the organisation's name on the КНАМ line.
        KeysystemsSettings{.form_fk_prd = "3",
                           .form_fk_rdt = "01.04.2026",
                           .form_fk_vid = "3",
                           .form_fk_ist = "55555",
                           .form_fk_vv = "01",
                           .form_fk_vb = "04",
                           .form_fk_rkr = "",
                           .form_fk_org = "Школа № 5"}
            .save(context);
    }

    // Loads the settings anew on each call, so a test that changes them must save them first and
    // only then ask for a run. A new run also starts with empty lists of files and tables, which
    // lets a test export twice and check the second export by itself.
    KeysystemsRun run_of(const Shipment& shipment) {
        return {context, shipment, KeysystemsSettings::load(context), outbox.path()};
    }

    // Decodes the file as windows-1251 and splits it at CR LF. The last line ends with CR LF too,
    // which leaves one empty string at the end of the split; that one is dropped, while a blank
    // line elsewhere stays and would fail the comparison. An empty file gives an empty list.
    QStringList lines_in(const QString& name) const {
        QStringList lines = decode(read_file(outbox.filePath(name)), CodePage::windows_1251).split("\r\n");
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

    // The folder chosen for the export. QTemporaryDir deletes it together with its contents when
    // the fixture goes, and since GoogleTest builds a fixture per test, files of one test cannot
    // be seen by another.
    QTemporaryDir outbox;
    // The year is taken from the context and not written out, so the expected ДФ= line follows the
    // starter data. As a member initialiser it is worked out before the constructor's body runs.
    const QString last_of_march = u"31.03.%1"_s.arg(context.year());
};

// Rows 11 to 13 carry the same mark in pri and so form the block, which is repeated per account;
// the rows without a mark are written once. Account 201110000 stands twice among March's rows for
// id 7 and still gets a single block, and the blocks come in the order of the accounts, not of the
// rows.
TEST_F(InternalLayout, Of0503725TheBlockComesOncePerAccountOfTheMonthWithItsHeader) {
    // kodf|kod|vbd|fil|str_num|const|fil0|pole|dopusl|ord|mproc|pri
    put(u"textfk02", template_columns,
        {"325|0503725|4|m_725|1|ВФ=||||||", "325|0503725|4|m_725|2|КБП=||||||", "325|0503725|4|m_725|3|ВБ=99||||||",
         "325|0503725|4|m_725|4|КФ=||||||", "325|0503725|4|m_725|5|ПРД=||||||", "325|0503725|4|m_725|6|ДФ=||||||",
         "325|0503725|4|m_725|7|ДТ=||||||", "325|0503725|4|m_725|8|REPORTS_ATR_TYPE_ORG=||||||",
         "325|0503725|4|m_725|9|REPORTS_ATR_PRP=||||||", "325|0503725|4|m_725|10|КНАМ||||||",
         "325|0503725|4|m_725|11|REPORTS_ATR_ACC_725=||||||REPORTS_ATR_ACC_725",
         "325|0503725|4|m_725|12||f725|kod, k_name, c6|and f_chet = rf_chet|kod||REPORTS_ATR_ACC_725",
         "325|0503725|4|m_725|13|&||||||REPORTS_ATR_ACC_725", "325|0503725|4|m_725|14|КОНЕЦ||||||"});
    // Accounts of other months and organisations stay out of the blocks.
    put(u"m_725", {col::org_id, col::month_n, f_chet},
        {"7|3|201110000", "7|3|120551000", "7|3|201110000", "7|2|999999999", "9|3|888888888"});
    // No period is given, so the default applies: it shows as the letter M both in the file's name
    // and in КФ=0503725M.
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503725", "0503725", "m_725", "f725"}};
    // The rows are out of order on purpose: 0610 comes before 0510 under account 201110000, and
    // the template's ord column (kod) turns them round. Amounts lose their trailing zeros, 12.50
    // to 12.5 and 0.10 to 0.1, and the empty name of the first row is written as "-".
    shipment.tables["f725"] =
        table_of({text_field(f_chet, 9), text_field(col::kod, 20), text_field(ColumnName(u"k_name"), 50),
                  number_field(col::c[6], 19, 2)},
                 {"120551000|00000000000000000130||12.50", "201110000|00000000000000000610|Банк|100",
                  "201110000|00000000000000000510|Банк|0.10"});
    KeysystemsRun run = run_of(shipment);
    // The writer returns a refusal when it cannot go on and nothing when it succeeds, so a false
    // value here means success. Asserting it first keeps the later checks from reading a file that
    // was not written.
    ASSERT_FALSE(write_settlements(run, SettlementFile::institutions_725));

    // The name joins the template's code 325, the period's letter and the version 01.
    EXPECT_EQ(run.files, QStringList{"325M01.txt"});
    EXPECT_EQ(run.tables, QStringList{"f725"});
    // The file is kept in the temporary folder as well as in the chosen one, so checks of a file's
    // absence have to look at both.
    EXPECT_TRUE(file_exists(resolve_path(context.TmpDir(), "325M01.txt")));
    // The header's values replace what the template holds: ВБ=99 becomes ВБ=4 for the city
    // district. ПРД= reads 4 though the settings say 3, so it does not repeat form_fk_prd here.
    // The row "&" closes the block and leaves no line of its own.
    EXPECT_THAT(
        lines_in("325M01.txt"),
        ElementsAre("ВФ=6", "КБП=55555", "ВБ=4", "КФ=0503725M", "ПРД=4", "ДФ=" + last_of_march, "ДТ=01.04.2026",
                    "REPORTS_ATR_TYPE_ORG=Казенный", "REPORTS_ATR_PRP=500", "Школа № 5",
                    "REPORTS_ATR_ACC_725=120551000", "00000000000000000130|-|12.5|", "REPORTS_ATR_ACC_725=201110000",
                    "00000000000000000510|Банк|0.1|", "00000000000000000610|Банк|100|", "КОНЕЦ"));

    // A month without accounts has no block, and a file without data rows is left in neither folder.
    put(u"m_725", {col::org_id, col::month_n, f_chet}, {"7|2|201110000"});
    // Both copies from the first run are deleted beforehand; otherwise the checks of absence below
    // could not tell an old file from one written by the second run.
    QFile::remove(outbox.filePath("325M01.txt"));
    QFile::remove(resolve_path(context.TmpDir(), "325M01.txt"));
    KeysystemsRun empty = run_of(shipment);
    ASSERT_FALSE(write_settlements(empty, SettlementFile::institutions_725));
    EXPECT_TRUE(empty.files.isEmpty());
    EXPECT_FALSE(file_exists(outbox.filePath("325M01.txt")));
    EXPECT_FALSE(file_exists(resolve_path(context.TmpDir(), "325M01.txt")));
}

// The exported table has no priz column; the expected lines show it as 1 where k_name is empty and
// 0 where it is "Банк". An empty k_name stays empty in this form, while 0503725 writes "-" for it.
TEST_F(InternalLayout, Of0503125TheSectionFollowsTheAccountAndAnEmptyTextIsNothing) {
    put(u"textfk02", template_columns,
        {"0503125|0503125|1|m_125|1|ВФ=||||||", "0503125|0503125|1|m_125|2|КФ=||||||",
         "0503125|0503125|1|m_125|3|ПРД=||||||",
         "0503125|0503125|1|m_125|5|REPORTS_ATR_ACC_125=||||||REPORTS_ATR_ACC_125",
         "0503125|0503125|1|m_125|6||f125|kod, rasdel, priz, k_name, c6||kod||REPORTS_ATR_ACC_125",
         "0503125|0503125|1|m_125|7|&||||||REPORTS_ATR_ACC_125",
         "0425|0503125|1|m_125|1|КФ=||||||"});  // the consolidating finance body's
    // Account 120551000 has section 1 in the scheme, so its row, shipped with rasdel 0, is written
    // with section 1.
    put(u"templ25", {col::str_num, col::chet, col::rasdel, ColumnName(u"v_chet")},
        {"10|120551000|1|", "530||0|c6 > 1"});
    // The directory's income code starts with 182 and the shipped one with 000, yet the row is
    // expected in section 1: the two agree from the fourth digit on. With a comparison of the
    // whole code it would fall into section 2.
    put(u"dohod", {col::kod}, {"18210102010010000110"});
    put(u"ist_fin", {col::kod}, {"00001050201050000510"});
    // The annual period changes the header, to КФ=0503125G and ПРД=1, but not the file's name,
    // which keeps the letter M.
    Shipment shipment{.month = march, .period = ControlPeriod::annual, .inn = "901"};
    shipment.forms = {{"0503125", "0503125", "m_125", "f125"}};
    // The three rows of account 130404000 take the three ways of choosing a section: an income
    // code, a source of financing, and a code found in neither directory. They are written in the
    // order of kod, so the sections come out as 3, 2, 1.
    shipment.tables["f125"] =
        table_of({text_field(f_chet, 9), text_field(col::kod, 20), number_field(col::rasdel, 2),
                  text_field(ColumnName(u"k_name"), 50), number_field(col::c[6], 19, 2)},
                 {"130404000|00010102010010000110|0||5", "130404000|00001050201050000510|0|Банк|1",
                  "130404000|00001130000000000000|0||2.5", "120551000|00000000000000000180|0||7"});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements(run, SettlementFile::own_125));

    ASSERT_EQ(run.files, QStringList{"0503125M01.txt"});
    // Incomes are section 1, sources 3, the rest 2 on 304 04; other accounts take the scheme's section.
    EXPECT_THAT(
        lines_in("0503125M01.txt"),
        ElementsAre("ВФ=6", "КФ=0503125G", "ПРД=1", "REPORTS_ATR_ACC_125=120551000", "00000000000000000180|1|1||7|",
                    "REPORTS_ATR_ACC_125=130404000", "00001050201050000510|3|0|Банк|1|",
                    "00001130000000000000|2|1||2.5|", "00010102010010000110|1|1||5|"));
}

// The texts of a 0503125 code name its own kind of support; the organisation is the budget activity's all the same.
TEST_F(InternalLayout, Of0503125TheTemplatesKindOfSupportAndTheBudgetActivitysOrganisation) {
    // Two rows with one INN but different ids and names, so the expected line shows which row a
    // value came from: ПДД belongs to id 6, while the id 8 and the name "Школа (бюджет)" belong to
    // the БД row.
    put(u"org", {col::id, col::inn, col::plat_mark, col::org_name},
        {"6|901|ПДД|Школа (доходы)", "8|901|БД|Школа (бюджет)"});
    // The template's vbd is 2, and the fields vbd0 and vbd00 give that digit and its mark ПДД.
    // None of vbd0, vbd00, orgvg and kknam is a column of the shipped table; the export supplies
    // them while it reads the rows.
    put(u"textfk02", template_columns,
        {"0503125|0503125|2|m_125|1|REPORTS_ATR_ACC_125=||||||REPORTS_ATR_ACC_125",
         "0503125|0503125|2|m_125|2||f125|vbd0, vbd00, orgvg, kknam, kod||kod||REPORTS_ATR_ACC_125",
         "0503125|0503125|2|m_125|3|&||||||REPORTS_ATR_ACC_125"});
    put(u"templ25", {col::str_num, col::chet, col::rasdel, ColumnName(u"v_chet")}, {"10|220551000|1|"});
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503125", "0503125", "m_125", "f125"}};
    shipment.tables["f125"] = table_of({text_field(f_chet, 9), text_field(col::kod, 20), number_field(col::rasdel, 2)},
                                       {"220551000|00000000000000000180|0"});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements(run, SettlementFile::own_125));
    EXPECT_THAT(lines_in("0503125M01.txt"),
                ElementsAre("REPORTS_ATR_ACC_125=220551000", "2|ПДД|8|Школа (бюджет)|00000000000000000180|"));
}

// The main files run the fix-ups that read the year folder too: 0503738's gives each line the digit of its kind of
// support from the directory.
TEST_F(InternalLayout, TheMainFilesFixUpsReadTheYearFolder) {
    // The second row names the fix-up ff738 in mproc. The field list asks for vbd, which f738 does
    // not have, so the export depends on the fix-up running before the rows are written.
    put(u"textfk02", template_columns,
        {"0503738|0503738|4|m_738|1|ПРД=||||||", "0503738|0503738|4|m_738|2||f738|kod, vbd||kod|ff738|"});
    put(u"klassot", {ColumnName(u"form_num"), ColumnName(u"prd"), ColumnName(u"prdg")}, {"0503738|3|5"});
    // The directory the fix-up reads: a row marked ГМЗ gets the digit 4 and one marked БД gets 1.
    // The expected lines are in the order of kod, so the БД row comes first although it is shipped
    // second.
    put(u"org_vbd", {ColumnName(u"vbd"), col::plat_mark}, {"1|БД", "4|ГМЗ"});
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503738", "0503738", "m_738", "f738"}};
    shipment.tables["f738"] = table_of({text_field(col::plat_mark, 10), text_field(col::kod, 20)},
                                       {"ГМЗ|00000000000000000211", "БД|00000000000000000111"});
    // This goes through the whole export and not through one writer. Its outcome is in sent.done,
    // and the texts shown to the user are printed on a failure because they hold the reason.
    const Sent sent = send_keysystems_texts(context, shipment, outbox.path());
    ASSERT_TRUE(sent.done) << testing::PrintToString(dialogs.messages);
    EXPECT_THAT(lines_in("0503738M01.txt"), ElementsAre("ПРД=3", "00000000000000000111|1|", "00000000000000000211|4|"));
}

// An archive that an earlier export made of a code's files goes, though this export leaves no file of the code:
// its name joins the source's code less its first digit, the date, the code, the period's letter and the version.
TEST_F(InternalLayout, TheStaleArchiveOfACodeIsRemovedFromBothFolders) {
    // The condition in the second row asks for the code 'нет', which the single shipped row, 001,
    // does not meet. The export thus ends without data rows and without a file, and the old
    // archive has to go even so.
    put(u"textfk02", template_columns,
        {"325|0503725|4|m_725|1|ВФ=||||||", "325|0503725|4|m_725|2||f725|kod|and kod = 'нет'|||"});
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503725", "0503725", "m_725", "f725"}};
    shipment.tables["f725"] = table_of({text_field(col::kod, 20)}, {"001"});
    // The source's code 55555 loses its first digit and gives 5555; the date 01.04.2026 becomes
    // 01042026. The second name differs only in the period's letter, Q for M, and must survive, so
    // the deletion has to match the exact name.
    const QString stale = "5555_01042026_325_M_01.ZIP", other = "5555_01042026_325_Q_01.ZIP";
    // Both folders get both archives. The temporary folder is passed through make_folder before
    // the first file is written into it, as no export has run yet in this test.
    for (const QString& folder : {context.TmpDir(), outbox.path()}) {
        write_file(resolve_path(make_folder(folder), stale), "old");
        write_file(resolve_path(folder, other), "old");
    }
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements(run, SettlementFile::institutions_725));
    EXPECT_TRUE(run.files.isEmpty());
    for (const QString& folder : {context.TmpDir(), outbox.path()}) {
        EXPECT_FALSE(file_exists(resolve_path(folder, stale))) << folder.toStdString();
        EXPECT_TRUE(file_exists(resolve_path(folder, other))) << folder.toStdString();
        EXPECT_FALSE(file_exists(resolve_path(folder, "325M01.txt"))) << folder.toStdString();
    }

    // A source's code of other than five digits leaves the administrator's code as the stem.
    KeysystemsSettings settings = KeysystemsSettings::load(context);
    // Seven digits, so the code cannot give the stem and the administrator's code 901 takes its
    // place in 901_01042026_325_M_01.ZIP.
    settings.form_fk_ist = "1234567";
    settings.form_fk_rkr = "901";
    settings.save(context);
    write_file(resolve_path(outbox.path(), "901_01042026_325_M_01.ZIP"), "old");
    KeysystemsRun by_administrator = run_of(shipment);
    ASSERT_FALSE(write_settlements(by_administrator, SettlementFile::institutions_725));
    EXPECT_FALSE(file_exists(resolve_path(outbox.path(), "901_01042026_325_M_01.ZIP")));
}

// The names come from the delivered template and the shared settings; one that leads out of the chosen folder
// neither writes a file there nor deletes one.
TEST_F(InternalLayout, ANameThatLeadsOutOfTheFolderWritesAndDeletesNothing) {
    // The code "../325" would give "../325M01.txt". The export goes to a folder inside the outbox,
    // so a file that got out would land in the outbox itself, where the test can look for it.
    put(u"textfk02", template_columns,
        {"../325|0503725|4|m_725|1|ВФ=||||||", "../325|0503725|4|m_725|2||f725|kod||||"});
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503725", "0503725", "m_725", "f725"}};
    shipment.tables["f725"] = table_of({text_field(col::kod, 20)}, {"001"});
    const QString inside = make_folder(outbox.filePath("inside"));
    // Built by hand because run_of sends files to the outbox, and here the outbox has to be the
    // folder above the chosen one.
    KeysystemsRun run{context, shipment, KeysystemsSettings::load(context), inside};
    // A bad name comes out as an error that error_of catches, not as the refusal that the writer
    // returns. The run then lists no file.
    EXPECT_THAT(error_of([&] { write_settlements(run, SettlementFile::institutions_725); }),
                HasSubstr("«../325M01.txt» не годится в имена файлов"));
    EXPECT_FALSE(file_exists(outbox.filePath("325M01.txt")));
    EXPECT_TRUE(run.files.isEmpty());

    // An administrator's code with a path in the settings names no archive of this export.
    KeysystemsSettings settings = KeysystemsSettings::load(context);
    // As the source's code has seven digits, the stem would be "../901", and the archive's path
    // would lead from the inner folder to the file in the outbox that the test plants below.
    settings.form_fk_ist = "1234567";
    settings.form_fk_rkr = "../901";
    settings.save(context);
    // The code is a plain 325 again and no row brings data. The writer therefore gets past the
    // check of the file's name and as far as the removal of an old archive, which is the step
    // under test.
    put(u"textfk02", template_columns, {"325|0503725|4|m_725|1|ВФ=||||||"});
    const QString victim = outbox.filePath("901_01042026_325_M_01.ZIP");
    write_file(victim, "чужой");
    KeysystemsRun by_administrator{context, shipment, KeysystemsSettings::load(context), inside};
    ASSERT_FALSE(write_settlements(by_administrator, SettlementFile::institutions_725));
    EXPECT_TRUE(file_exists(victim));
}

// Two rules for the recipient's code. An INN other than the administrator's own needs a code in
// its requisites, and without one the export is refused. A shipment for a whole level takes the
// largest code among the level's members.
TEST_F(InternalLayout, ASubordinateInnWithoutItsCodeStopsAndALevelTakesItsMembersLargest) {
    put(u"textfk02", template_columns, {"325|0503725|4|m_725|1|КБП=||||||"});
    Shipment of_school{.month = march, .inn = "9801000023"};
    of_school.forms = {{"0503725", "0503725", "m_725", "f725"}};
    // The organisation is in the directory but has no requisites yet, so the lookup for КБП= finds
    // nothing. The refusal carries the INN, which tells the user whose requisites to fill in, and
    // it is returned, not thrown.
    KeysystemsRun run = run_of(of_school);
    const auto refusal = write_settlements(run, SettlementFile::institutions_725);
    ASSERT_TRUE(refusal);
    EXPECT_THAT(refusal->text.toStdString(), HasSubstr("Код бюджетополучателя в Кейсистемс для ИНН 9801000023"));
    EXPECT_EQ(refusal->title, "Возврат");

    // The level has id 3, and sv_id ties the first two organisations to it. The third belongs to
    // no level and has the largest code, 00990; if membership were not checked, that code would be
    // returned in place of 00340.
    put(u"org_sv", {col::id, col::inn}, {"3|9801777777"});
    put(u"org", {col::id, col::inn, col::plat_mark, sv_id},
        {"1|9801000023|БД|3", "2|9801000030|БД|3", "3|9801000048|БД|0"});
    put(u"org_rek", {col::inn, kod_budp}, {"9801000023|00120", "9801000030|00340", "9801000048|00990"});
    // The level is given by consolidated_inn and inn is left empty, which is how the lookup tells
    // a level from a single organisation.
    const Shipment of_level{.month = march, .consolidated_inn = "9801777777"};
    EXPECT_EQ(recipient_code(context, of_level), "00340");
}

// The demo's roles export their own reports as subordinates, and Keysystems' files cannot name them without the
// code of their requisites; the folder of the files is named by it as well, so it is all digits. (The consolidator
// of the budgets sends under its budgets' codes.)
TEST(KeysystemsOnTheDemo, EverySubordinateHasItsRecipientCode) {
    using enum demo::Role;
    // Each role gets a demo context of its own, so its code is looked up in that role's data.
    for (const demo::Role role : {chief_administrator, financial_body, school, library, culture_house, sports_school}) {
        DemoContext demo(role);
        const QString inn = demo::organisation_of(role).inn.toString();
        const QString code = recipient_code(demo.context, {.inn = inn});
        // Checked apart from the digits because all_of is true for an empty string: a missing code
        // would otherwise pass the next check.
        EXPECT_FALSE(code.isEmpty()) << inn.toStdString();
        EXPECT_TRUE(std::ranges::all_of(code, [](QChar digit) { return digit.isDigit(); })) << code.toStdString();
    }
}

// Follows three runs over the same shipment: one line fit for export, no line fit for it, and a
// writer that fails. The data comes from the month's table k_387m and the scheme templ487, so the
// shipment carries no tables.
TEST_F(InternalLayout, Of0503387OnlyTheOrganisationsExportedLinesOfTheMonthGoToBars) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name")},
        {"8|901|БД|Школа № 5", "7|901|ГМЗ|Другая"});
    put(u"templ487", {col::str_num, ColumnName(u"ctr"), ColumnName(u"voc_prin1")},
        {"10|010|F", "20|020|T", "30|030|F"});
    const Columns columns{col::org_id, col::month_n,      col::str_num, ColumnName(u"ctr"),
                          col::c[4],   ColumnName(u"f4"), col::c[5],    ColumnName(u"f5")};
    // Kept: the first line. Left out: a line that the scheme keeps out, one without amounts, another kind of
    // support, another month, and a line that the scheme lacks.
    put(u"k_387m", columns,
        {"8|3|10|010|100.50|0|0|0", "8|3|20|020|5|0|0|0", "8|3|30|030|0|0|0|0", "7|3|10|010|9|0|0|0",
         "8|2|10|010|7|0|0|0", "8|3|40|040|1|0|0|0"});
    Shipment shipment{.month = march, .inn = "901"};
    KeysystemsRun run = run_of(shipment);
    write_bars_387(run);
    // Named by the month in two digits. The amount 100.50 is written as "100,5", with a decimal
    // comma, unlike the text files, and the count of "<a " shows that a single line passed the
    // filters.
    ASSERT_EQ(run.files, QStringList{"03_387.bxml"});
    const QString file = decode(read_file(outbox.filePath("03_387.bxml")), CodePage::windows_1251);
    EXPECT_THAT(file.toStdString(), HasSubstr("<c ID=\"Учреждение\">Школа № 5</c>"));
    EXPECT_THAT(file.toStdString(), HasSubstr("КодСтроки=\"010\" Сумма4=\"100,5\""));
    EXPECT_EQ(file.count("<a "), 1);

    // The one line left is allowed by the scheme but is all zeros, so there is nothing to export
    // and the run lists no file.
    put(u"k_387m", columns, {"8|3|30|030|0|0|0|0"});
    KeysystemsRun nothing = run_of(shipment);
    write_bars_387(nothing);
    EXPECT_TRUE(nothing.files.isEmpty());

    // A writer's failure is told under its own title, and the run goes on without the file.
    QFile::remove(outbox.filePath("03_387.bxml"));
    put(u"k_387m", columns, {"8|3|10|010|100.50|0|0|0"});
    // Without this XML template the writer cannot build its document. The failure reaches the user
    // through a message, and the run's list of files stays empty.
    QFile::remove(resolve_path(context.BasePath(), "XMLTMPLT_b.xml"));
    KeysystemsRun failed = run_of(shipment);
    write_bars_387(failed);
    EXPECT_TRUE(failed.files.isEmpty());
    EXPECT_THAT(dialogs.messages.back(), testing::StartsWith("Ошибка: "));
    EXPECT_FALSE(file_exists(outbox.filePath("03_387.bxml")));
}

// This writer takes its rows from the table f125 alone: the shipment has no forms and no template
// is set up. The month 9 gives both the file's prefix 09 and the date in the XML.
TEST_F(InternalLayout, Of0503125TheFintechFileNamesItsSourceAndPeriod) {
    context.settings.qmembase.set_type(OrganisationType::budgets);
    context.settings.qmembase.month_bas = 9;
    KeysystemsSettings settings = KeysystemsSettings::load(context);
    // The name holds a line break, outer blanks and a run of three blanks. In the XML attribute
    // they come down to single blanks, "Финансовое управление района", whereas the text layouts
    // keep the inner blanks of a name.
    settings.form_fk_org = " Финансовое\r\nуправление   района ";
    settings.save(context);
    Shipment shipment{.month = 9, .period = ControlPeriod::quarterly, .inn = "9800"};
    shipment.tables["f125"] =
        table_of({text_field(f_chet, 9), text_field(ColumnName(u"priz"), 1), text_field(col::kod, 20),
                  number_field(col::rasdel, 2), number_field(col::c[3], 19, 2), number_field(col::c[4], 19, 2)},
                 {"120551000|1|00000000000000000180|1|12.50|0"});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_fintech_125(run));
    // The consolidating finance body's own budget reports as 425.
    ASSERT_EQ(run.files, QStringList{"09_425.xml"});
    const std::string xml = decode(read_file(outbox.filePath("09_425.xml")), CodePage::windows_1251).toStdString();
    EXPECT_THAT(xml, HasSubstr(u"Code=\"03\" Date=\"%1-09-01\""_s.arg(context.year()).toStdString()));
    EXPECT_THAT(xml, HasSubstr("ClassCode=\"5\" ClassName=\"Муниципальные образования\" Code=\"55555\" "
                               "Name=\"Финансовое управление района\""));

    // A subordinate INN of that body writes 125 under its own code, or not at all without one.
    Shipment of_subordinate = shipment;
    of_subordinate.inn = "9801000023";
    KeysystemsRun refused = run_of(of_subordinate);
    const auto refusal = write_fintech_125(refused);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "Возврат");
    EXPECT_TRUE(refused.files.isEmpty());
}

TEST_F(InternalLayout, TheOlderTemplateRepeatsTheBlockOfEachAccountAndTouchesNoOtherFile) {
    context.settings.qmembase.set_type(OrganisationType::budgets);
    context.settings.qmembud.okato_bud = "98601000";
    put(u"org", {col::id, col::inn, col::plat_mark}, {"1|9800|БД"});
    // Account 120551000 stands twice for March and gets one block; 140110000 belongs to February
    // and gets none. 120211000 has no rows in f125 but still gets its block, with the header lines
    // and "#&" and nothing between them.
    put(u"m_125", {col::org_id, col::month_n, f_chet},
        {"1|3|130404000", "1|3|120551000", "1|3|120211000", "1|3|120551000", "1|2|140110000"});
    // Two files that are not part of this export. They stand in the chosen folder beforehand and
    // must still be there afterwards.
    write_file(outbox.filePath("earlier.txt"), "прежний");
    write_file(outbox.filePath("other.xml"), "<x/>");
    Shipment shipment{.month = march, .inn = "9800"};
    shipment.forms = {{"0503125", "0503125", "m_125", "f125"}};
    // The texts inn125, kod_ppp, okato, vidb and korrch are empty and come out as "-", so a data
    // line reads "-|-|-|-|" before the code. The zero in c7 is written as 0 and not as an empty
    // value.
    shipment.tables["f125"] =
        table_of({text_field(f_chet, 9), text_field(ColumnName(u"inn125"), 12), text_field(ColumnName(u"kod_ppp"), 4),
                  text_field(ColumnName(u"okato"), 11), text_field(ColumnName(u"vidb"), 2), text_field(col::kod, 20),
                  text_field(ColumnName(u"korrch"), 9), number_field(col::c[6], 19, 2), number_field(col::c[7], 19, 2),
                  number_field(col::str_num, 6)},
                 {"120551000|||||00000000000000000180||7|0|10", "130404000|||||00010102010010000110||0.5|0|20"});
    // The starter template, with the columns of the internal layout's.
    const Table template_rows = folder().read(u"textfk01");

    const Sent sent = send_older_keysystems_texts(context, shipment, outbox.path());
    ASSERT_TRUE(sent.done);
    // The consolidating body's 0503125 is 425, in the file and its header; the template stays 225.
    EXPECT_EQ(sent.files, QStringList{"425M01.txt"});
    // The list of tables is present but empty. Checking the optional first keeps the test from
    // reading a list that is not there.
    EXPECT_TRUE(sent.tables && sent.tables->isEmpty());
    EXPECT_EQ(lines_of(folder().read(u"textfk01")), lines_of(template_rows));
    EXPECT_TRUE(file_exists(outbox.filePath("earlier.txt")));
    EXPECT_TRUE(file_exists(outbox.filePath("other.xml")));
    const QStringList lines = lines_in("425M01.txt");
    // ВБ=04, ВИД=3 and ПРД=3 are the settings' own values, as they were typed. The internal
    // layouts work out ВБ= from the organisation and its level.
    EXPECT_EQ(lines.mid(0, 6), (QStringList{"РДТ=01.04.2026", "ФОРМА=425", "ВИД=3", "ИСТ=55555", "ПРД=3", "ВБ=04"}));
    // A block for each of the three accounts of March, each ending in "#&".
    EXPECT_EQ(lines.mid(6),
              (QStringList{"КСБУ=120211000", "ОКАТО=98601000", "ПРП=500", "#&", "КСБУ=120551000", "ОКАТО=98601000",
                           "ПРП=500", "-|-|-|-|00000000000000000180|-|7|0|", "#&", "КСБУ=130404000", "ОКАТО=98601000",
                           "ПРП=500", "-|-|-|-|00010102010010000110|-|0.5|0|", "#&"}));

    // Without accounts in the month there is no block, and the last line before it ends the blocks.
    put(u"m_125", {col::org_id, col::month_n, f_chet}, {"1|2|140110000"});
    // Here the rows of data come first and ВБ= is the last line before the block. With no account
    // in March neither ВБ= nor КСБУ= appears: after the two data lines there is a single "#&" in
    // their place.
    put(u"textfk01", template_columns,
        {"225|0503125|1|m_125|1||f125|kod||kod||", "225|0503125|1|m_125|2|ВБ=||||||",
         "225|0503125|1|m_125|3|КСБУ=||||||КСБУ", "225|0503125|1|m_125|4|#&||||||КСБУ"});
    ASSERT_TRUE(send_older_keysystems_texts(context, shipment, outbox.path()).done);
    EXPECT_EQ(lines_in("425M01.txt"), (QStringList{"00000000000000000180|", "00010102010010000110|", "#&"}));

    // The files are listed only after the official site's export of this run; otherwise a passing line tells of them.
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_EQ(dialogs.notices.back(), "Выполняется подготовка файлов ");
    // The last argument says that the official site's export belongs to this run. The list of
    // files then comes back as a message of the result, while the call without it returned no
    // message and showed a notice.
    const Sent listed = send_older_keysystems_texts(context, shipment, outbox.path(), true);
    ASSERT_EQ(listed.messages.size(), 1u);
    EXPECT_EQ(listed.messages.front().text, "В папке " + outbox.path() + " готовы отчеты: \n425M01.txt");
    EXPECT_EQ(listed.messages.front().title, "Текстовые файлы.");
}

// ВБ= is worked out from three things: the type of the body that exports, the level of its budget
// and whose INN is shipped. The cases go through them for the consolidating body, a chief
// administrator and a financial body.
TEST_F(InternalLayout, TheBudgetElementFollowsTheOrganisationAndItsBudget) {
    put(u"textfk02", template_columns, {"325|0503725|4|m_725|1|ВБ=||||||", "325|0503725|4|m_725|2||f725|kod||kod||"});
    // The two rows stand for levels, and their inn field holds the level's number, 4 or 5. An
    // organisation reaches its level through sv_id, so 9801000023 is of level 4 and 9801000030 of
    // level 5.
    put(u"org_sv", {col::id, col::inn}, {"1|4", "2|5"});
    put(u"org", {col::id, col::inn, col::plat_mark, sv_id}, {"1|9801000023|БД|1", "2|9801000030|БД|2"});
    // Both subordinates need a recipient's code here, because the export refuses a shipment for a
    // subordinate INN without one and no file would be written to check.
    put(u"org_rek", {col::inn, kod_budp}, {"9801000023|111", "9801000030|222"});
    using enum OrganisationType;
    // A chief administrator's subordinate takes the administrator's level: region gives 2 both for
    // 901 and for 9801000023. For the consolidating body the shipped INN decides: 5 for its own
    // 9800, the member's level for the others.
    const struct {
        OrganisationType type;
        BudgetLevel level;
        QString inn, element;
    } cases[] = {
        {budgets, BudgetLevel::none, "9800", "5"},
        {budgets, BudgetLevel::none, "9801000023", "БС"},  // its level is 4
        {budgets, BudgetLevel::none, "9801000030", "БГ"},  // its level is 5
        {chief_administrator, BudgetLevel::region, "901", "2"},
        {chief_administrator, BudgetLevel::municipal_district, "901", "15"},
        {chief_administrator, BudgetLevel::region, "9801000023", "2"},
        {financial_body, BudgetLevel::urban_settlement, "9800", "БГ"},
        {financial_body, BudgetLevel::rural_settlement, "9800", "БС"},
        {financial_body, BudgetLevel::city_district, "9801000023", "4"},
    };
    // The cases write the same file, 325M01.txt, one over the other. The type and level are set
    // before the run is made, and a refusal stops the whole test, so an earlier case's file is not
    // read by mistake.
    for (const auto& [type, level, inn, element] : cases) {
        context.settings.qmembase.set_type(type, level);
        Shipment shipment{.month = march, .inn = inn};
        shipment.forms = {{"0503725", "0503725", "m_725", "f725"}};
        shipment.tables["f725"] = table_of({text_field(col::kod, 20)}, {"001"});
        KeysystemsRun run = run_of(shipment);
        ASSERT_FALSE(write_settlements(run, SettlementFile::institutions_725));
        EXPECT_EQ(lines_in("325M01.txt").front(), "ВБ=" + element) << inn.toStdString() << " " << int(type);
    }
}

// The forms of several parts: the codes that a family takes, and what its header carries.
class MultiPart : public InternalLayout {
protected:
    // Takes the tables by value so that they can be moved into the shipment instead of copied. The
    // month is March and the INN 901; tests of the consolidating body change the INN to 9800
    // afterwards.
    Shipment shipment_of(std::vector<ShippedForm> forms, std::map<QString, Table> tables) {
        Shipment shipment{.month = march, .inn = "901"};
        shipment.forms = std::move(forms);
        for (auto& [alias, table] : tables) shipment.tables[alias] = std::move(table);
        return shipment;
    }

    // A file's lines from its first part on, past its header.
    std::vector<QString> body_of(const QString& name) const {
        // The list is kept in a variable because the iterators below point into it. If the file
        // has no line "ТБ=01|", the search ends at the end of the list and the result is empty, so
        // the test fails on the comparison.
        const QStringList lines = lines_in(name);
        const auto first = std::ranges::find(lines, u"ТБ=01|"_s);
        return {first, lines.end()};
    }

    // The closing certificate of 0503710: its lines of accounts and their twelve amounts.
    static Fields closing_fields() {
        // Eighteen fields: five that name the line, the amounts c2 to c13 and calc_mark. In a
        // test's row the first amount is therefore the sixth value, and 1500.5 as the fifth amount
        // stands in c6.
        Fields closing{text_field(col::plat_mark, 30), integer_field(col::rasdel), integer_field(col::str_num),
                       text_field(col::chet, 9), text_field(col::kod, 20)};
        for (int n = 2; n <= 13; ++n) closing.push_back(number_field(col::c[n], 19, 2));
        closing.push_back(logical_field(col::calc_mark));
        return closing;
    }
    // Its part of the amounts charged by section and KOSGU.
    static Fields charged_fields() {
        return {text_field(col::plat_mark, 30), integer_field(col::str_num),    text_field(col::chet, 9),
                text_field(col::kod, 20),       text_field(col::rasd, 4),       text_field(col::eco_st, 3),
                number_field(col::c[4], 19, 2), number_field(col::c[5], 19, 2), logical_field(col::calc_mark)};
    }

    // A small table for tests that look at headers and codes rather than amounts. A line may stop
    // before its last field: "001|" gives a code and an empty name and leaves out the amount.
    static Table named_lines(const Lines& lines) {
        return table_of(
            {text_field(col::kod, 20), text_field(ColumnName(u"kod_name"), 60), number_field(col::c[4], 19, 2)}, lines);
    }
};

// The template offers the same form under two codes, and the type of the exporting body picks one
// of them. The file's name follows the code picked, and КФ= gets the ending _D from its last
// letter.
TEST_F(MultiPart, TheConsolidatingBodysCodesOf0503769AndItsHeader) {
    context.settings.qmembase.set_type(OrganisationType::budgets);
    // kodf|kod|vbd|fil|str_num|const|fil0|pole|dopusl|ord|mproc|pri
    put(u"textfk02", template_columns,
        {"0503769_1д|0503769|4|m_769|1|КФ=||||||", "0503769_1д|0503769|4|m_769|2||f769|kod, kod_name||kod||",
         "0503769_2д|0503769|4|m_769|1|КФ=||||||", "0503769_2д|0503769|4|m_769|2||f769|kod, kod_name||kod||"});
    const Shipment shipment =
        shipment_of({{"0503769", "0503769", "m_769", "f769"}}, {{"f769", named_lines({"001|Поставщик|1"})}});
    // The consolidating body ships its own INN, 9800. The original shipment with 901 stays as it
    // is for the second half of the test.
    Shipment own = shipment;
    own.inn = "9800";
    KeysystemsRun run = run_of(own);
    ASSERT_FALSE(write_multi_part_forms(run));
    EXPECT_EQ(run.files, QStringList{"0503769_1дM01.txt"});
    EXPECT_THAT(lines_in("0503769_1дM01.txt"), ElementsAre("КФ=0503769M_D", "001|Поставщик|"));

    // Any other body takes the other codes, "_КБК" after them.
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::city_district);
    KeysystemsRun other = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(other));
    EXPECT_EQ(other.files, QStringList{"0503769_2дM01.txt"});
    EXPECT_THAT(lines_in("0503769_2дM01.txt"), ElementsAre("КФ=0503769M_D_КБК", "001|Поставщик|"));
}

// One run writes three families of forms with different headers and different rules for an empty
// text: in 0503373 and 0503737 an empty name stays empty.
TEST_F(MultiPart, HeadersOfTheBudgetCodeAndInstitutionLayoutsAndTheTextsOfTheirLines) {
    // The code 0503373_104 ends in 04, which is this row's zna, so its kokr, СП, goes into
    // КодБюджета=. No row has 05, and the file of 0503373_105 carries the line with nothing after
    // the sign.
    put(u"org_sv", {col::id, col::inn, ColumnName(u"zna"), ColumnName(u"kokr")}, {"1|4|04|СП"});
    put(u"textfk02", template_columns,
        {"0503373_104|0503373|1|m_373|1|ВФ=||||||", "0503373_104|0503373|1|m_373|2|КодБюджета=||||||",
         "0503373_104|0503373|1|m_373|3|КФ=||||||", "0503373_104|0503373|1|m_373|4|ДФ=||||||",
         "0503373_104|0503373|1|m_373|5||f373|kod, kod_name||kod||", "0503373_105|0503373|1|m_373|1|КодБюджета=||||||",
         "0503373_105|0503373|1|m_373|2||f373|kod||kod||", "0503175_1|0503175|1|m_1751|1|КФ=||||||",
         "0503175_1|0503175|1|m_1751|2||f1751|kod, kod_name, c4||kod||",
         "0503737|0503737|4|m_737|1|REPORTS_ATR_TYPE_ORG=||||||",
         "0503737|0503737|4|m_737|2||f737|kod, kod_name||kod||"});
    const Shipment shipment = shipment_of({{"0503373_104", "0503373_104", "f373", "f373"},
                                           {"0503373_204", "0503373_204", "f373", "f373"},
                                           {"0503175_1", "0503175_1", "m_1751", "f1751"},
                                           {"0503737", "0503737", "f737", "f737"}},
                                          {{"f373", named_lines({"002||0", "001|Итого|0"})},
                                           {"f1751", named_lines({"001| в том числе|12.5", "002|   Всего|-3"})},
                                           {"f737", named_lines({"001|"})}});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(run));
    // Each file is listed once, though both rows of the family scan it.
    EXPECT_EQ(run.files,
              (QStringList{"0503737M01.txt", "0503373_104M01.txt", "0503373_105M01.txt", "0503175_1M01.txt"}));
    // 0503373's file is always annual; "КодБюджета=" names the budget kind whose code ends the form's code.
    EXPECT_THAT(lines_in("0503373_104M01.txt"),
                ElementsAre("ВФ=6", "КодБюджета=СП", "КФ=0503373G", u"ДФ=01.01.%1"_s.arg(context.year()), "001|Итого|",
                            "002||"));
    EXPECT_THAT(lines_in("0503373_105M01.txt"), ElementsAre("КодБюджета=", "001|", "002|"));
    // A single leading blank of a line's name in 0503175 tells its level.
    EXPECT_THAT(lines_in("0503175_1M01.txt"), ElementsAre("КФ=0503175M", "001| в том числе|12.5|", "002| Всего|-3|"));
    // The institution's type in its own words; an empty text of 0503737 stays empty.
    EXPECT_THAT(lines_in("0503737M01.txt"), ElementsAre("REPORTS_ATR_TYPE_ORG=Автономный", "001||"));
}

// The form list names an institution's base table "k_737" and its export table "f737": the header follows the latter.
TEST_F(MultiPart, AnInstitutionsFormTakesTheInstitutionsHeaderByItsExportTable) {
    // Each case gives the expected type line and how an empty name is written: 0503737 leaves it
    // empty, the other forms put "-".
    const struct {
        ShippedForm form;
        QString type_line, empty_name;
    } cases[] = {
        // The state assignment's organisation is an autonomous one ("А").
        {{"0503737", "0503737", "k_737", "f737"}, "REPORTS_ATR_TYPE_ORG=Автономный", ""},
        {{"0503723_1", "0503723_1", "k_723", "f723"}, "REPORTS_ATR_TYPE_ORG=Автономный", "-"},
        {{"0503790", "0503790", "k_790", "f790"}, "REPORTS_ATR_TYPE_ORG=Автономный", "-"},
        // A budget's own form has the plain header, which leaves the template's line as it stands.
        {{"0503190", "0503190", "k_190", "f190"}, "REPORTS_ATR_TYPE_ORG=Казенный", "-"},
    };
    for (const auto& [form, type_line, empty_name] : cases) {
        // The first seven characters are the form without the number of its part, so 0503723_1 is
        // looked for in the template as 0503723 and written to 0503723M01.txt.
        const QString kod = form.form_num.left(7), kodf = kod;
        // The template's own text says "Казенный". An institution's header replaces it with the
        // type from the directory, so a case that keeps the word shows that the plain header was
        // taken.
        put(u"textfk02", template_columns,
            {(kodf + "|" + kod + "|4|" + form.param_str + "|1|ВФ=||||||").toStdString(),
             (kodf + "|" + kod + "|4|" + form.param_str + "|2|REPORTS_ATR_TYPE_ORG=Казенный||||||").toStdString(),
             (kodf + "|" + kod + "|4|" + form.param_str + "|3||" + form.ei_alias + "|kod, kod_name||kod||")
                 .toStdString()});
        const Shipment shipment = shipment_of({form}, {{form.ei_alias, named_lines({"001||0"})}});
        KeysystemsRun run = run_of(shipment);
        ASSERT_FALSE(write_multi_part_forms(run));
        ASSERT_EQ(run.files, QStringList{kodf + "M01.txt"}) << kodf.toStdString();
        EXPECT_THAT(lines_in(kodf + "M01.txt"), ElementsAre("ВФ=6", type_line, "001|" + empty_name + "|"))
            << kodf.toStdString();
    }
}

// 0503164's lines may be chosen and written by the share of the quarter that its scheme gives (`par164`).
TEST_F(MultiPart, Of0503164TheTemplateMayNameTheShareOfTheQuarter) {
    // March is in the first quarter: the share is `proc_1` of the first line of section 2.
    put(u"templ64", {col::rasdel, col::str_num, ColumnName(u"proc_1")}, {"1|10|90", "2|20|5", "2|30|7"});
    // par164 serves both in the condition and as a written field. With a share of 5, the line of
    // amount 4 is left out, while 5 and 6.5 pass and carry the 5 as their last value.
    put(u"textfk02", template_columns,
        {"0503164|0503164|1|g_164|1|ВФ=||||||",
         "0503164|0503164|1|g_164|2||f164|kod, c4, par164|and c4 >= par164|kod||"});
    const Shipment shipment = shipment_of({{"0503164", "0503164", "g_164", "f164"}},
                                          {{"f164", named_lines({"001||4", "002||5", "003||6.5"})}});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(run));
    EXPECT_THAT(lines_in("0503164M01.txt"), ElementsAre("ВФ=6", "002|5|5|", "003|6.5|5|"));
}

// Checks the one header line that sets each family apart. kodf, which names the file, may differ
// from the form's own code: b_0503320 goes out as 0503320M01.txt.
TEST_F(MultiPart, EachFamilyNamesItsFormInTheHeader) {
    // Needed by the last case, 0503164, whose header line carries the share of 5 after a blank,
    // "REPORTS_ATR_PERCENT= 5".
    put(u"templ64", {col::rasdel, col::str_num, ColumnName(u"proc_1")}, {"1|10|90", "2|20|5"});
    const struct {
        ShippedForm form;
        QString kodf, line;
    } cases[] = {
        {{"0503387m", "0503387m", "f387m", "f387m"}, "0503387m", "КФ=0503387M_ROKAN_2018"},
        {{"pril9", "Приложение 9 к отчету", "fpril9", "fpril9"}, "pril9", "КФ=Приложение 9"},
        {{"0503174", "0503174", "f174", "f174"}, "0503174", "КФ=0503174G"},
        {{"b_0503320", "b_0503320", "f320", "f320"}, "0503320", "КФ=0503320M"},
        {{"0503321_1", "0503321_1", "f321", "f321"}, "0503321", "КФ=0503321M"},
        {{"0503128b", "0503128b", "f128b_r", "f128b_r"}, "0503128b", "КФ=0503128M"},
        {{"0503710", "0503710", "f710", "f710"}, "0503710", "КФ=0503710M_КБК"},
        {{"0503178", "0503178", "f178", "f178"}, "0503178", "КФ=0503178M_СВ"},
        {{"0503164", "0503164", "f164", "f164"}, "0503164", "REPORTS_ATR_PERCENT= 5"},
    };
    for (const auto& [form, kodf, line] : cases) {
        const QString kod = form.form_num;
        // Both header rows go into each case's template, so one layout of rows serves for the
        // families that fill КФ= and for the one that fills the share.
        put(u"textfk02", template_columns,
            {(kodf + "|" + kod + "|1|x|1|КФ=||||||").toStdString(),
             (kodf + "|" + kod + "|1|x|2|REPORTS_ATR_PERCENT=||||||").toStdString(),
             (kodf + "|" + kod + "|1|x|3||" + form.ei_alias + "|kod||kod||").toStdString()});
        const Shipment shipment = shipment_of({form}, {{form.ei_alias, named_lines({"001||0"})}});
        KeysystemsRun run = run_of(shipment);
        ASSERT_FALSE(write_multi_part_forms(run));
        ASSERT_EQ(run.files, QStringList{kodf + "M01.txt"}) << kodf.toStdString();
        EXPECT_THAT(lines_in(kodf + "M01.txt"), testing::Contains(line)) << kodf.toStdString();
        // The regional appendix is not stamped.
        EXPECT_EQ(run.tables, kodf == u"pril9" ? QStringList() : QStringList{form.ei_alias}) << kodf.toStdString();
    }
}

// The long text comes from the letter Г in the tipuk of the БД row. The template's line ends with
// a blank after the sign, and that blank is not carried into the file.
TEST_F(MultiPart, TheBudgetAssignmentsReportNameTheirAdministratorsType) {
    put(u"textfk02", template_columns,
        {"0503128b|0503128b|1|x|1|REPORTS_ATR_TYPE_ORG_2017= ||||||", "0503128b|0503128b|1|x|2||f128b_r|kod||kod||"});
    const Shipment shipment =
        shipment_of({{"0503128b", "0503128b", "f128b_r", "f128b_r"}}, {{"f128b_r", named_lines({"001||0"})}});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(run));
    EXPECT_EQ(lines_in("0503128bM01.txt").front(),
              "REPORTS_ATR_TYPE_ORG_2017=ГРБС, ГАД, ГАИФ (отчет о бюджетных назначениях)");
    // No message may have been shown so far; this also lets the check below count the second run's
    // messages alone.
    EXPECT_TRUE(dialogs.messages.empty());

    // Without the type the files are written all the same, and the user is told once, by a message to be closed.
    put(u"textfk02", template_columns,
        {"0503128b|0503128b|1|x|1|REPORTS_ATR_TYPE_ORG_2017= ||||||", "0503128b|0503128b|1|x|2||f128b_r|kod||kod||",
         "0503127bd|0503127b_d|1|x|1|REPORTS_ATR_TYPE_ORG_2017=||||||",
         "0503127bd|0503127b_d|1|x|2||f127b_d|kod||kod||",
         "0503127br|0503127b_r|1|x|1|REPORTS_ATR_TYPE_ORG_2017=||||||",
         "0503127br|0503127b_r|1|x|2||f127b_r|kod||kod||"});
    // Replaces the directory with a row whose tipuk is empty. Three files then lack the type, but
    // a single message is expected, so the warning belongs to the run and not to the file.
    put(u"org", {col::id, col::inn, col::plat_mark, tipuk}, {"8|901|БД|"});
    const Shipment parts = shipment_of({{"0503128b", "0503128b", "f128b_r", "f128b_r"},
                                        {"0503127b_d", "0503127b_d", "f127b_d", "f127b_d"},
                                        {"0503127b_r", "0503127b_r", "f127b_r", "f127b_r"}},
                                       {{"f128b_r", named_lines({"001||0"})},
                                        {"f127b_d", named_lines({"002||0"})},
                                        {"f127b_r", named_lines({"003||0"})}});
    KeysystemsRun untyped = run_of(parts);
    ASSERT_FALSE(write_multi_part_forms(untyped));
    EXPECT_EQ(untyped.files, QStringList({"0503128bM01.txt", "0503127bdM01.txt", "0503127brM01.txt"}));
    for (const QString& file : untyped.files) EXPECT_EQ(lines_in(file).front(), "REPORTS_ATR_TYPE_ORG_2017=");
    EXPECT_THAT(dialogs.messages, ElementsAre("В классификаторе организаций не установлен тип учреждения Кейсистемс"));
    EXPECT_TRUE(dialogs.notices.empty());
}

TEST_F(MultiPart, Of0503775TheJoinedSchemeTakesTheCodesEndingInOne) {
    put(u"textfk02", template_columns,
        {"0503775_1|0503775|4|m_7751|1|КФ=||||||", "0503775_1|0503775|4|m_7751|2||f7751|kod||kod||",
         "0503775_2|0503775|4|m_7751|1|КФ=||||||", "0503775_2|0503775|4|m_7751|2||f7751|kod||kod||"});
    const Shipment shipment =
        shipment_of({{"0503775_1", "0503775_1", "m_7751", "f7751"}}, {{"f7751", named_lines({"001||1"})}});
    // voc_exp decides which of the two codes is used. With T the file is 0503775_1M01.txt, with F
    // it is 0503775_2M01.txt; the template and the shipment are the same both times.
    put(u"templ775", {ColumnName(u"voc_exp")}, {"T"});
    KeysystemsRun joined = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(joined));
    EXPECT_EQ(joined.files, QStringList{"0503775_1M01.txt"});

    put(u"templ775", {ColumnName(u"voc_exp")}, {"F"});
    KeysystemsRun apart = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(apart));
    EXPECT_EQ(apart.files, QStringList{"0503775_2M01.txt"});
}

TEST_F(InternalLayout, TheSecondLayoutOf0503125RepeatsItsBlockForEachAccount) {
    // Saved before run_of is called, as the run loads the settings at that moment.
    KeysystemsSettings settings = KeysystemsSettings::load(context);
    settings.form_fk_prd = "4";
    settings.save(context);
    put(u"textfk02", template_columns,
        {"0503125|0503125|1|m_125|1|ВФ=||||||", "0503125|0503125|1|m_125|2|ВБ=||||||",
         "0503125|0503125|1|m_125|3|КФ=||||||", "0503125|0503125|1|m_125|4|ПРД=||||||",
         "0503125|0503125|1|m_125|5|РА=||||||", "0503125|0503125|1|m_125|6|КНАМ||||||",
         "0503125|0503125|1|m_125|7|REPORTS_ATR_ACC_2011=||||||REPORTS_ATR_ACC_2011",
         "0503125|0503125|1|m_125|8||f125|kod, k_name|and f_chet = rf_chet|kod||REPORTS_ATR_ACC_2011",
         "0503125|0503125|1|m_125|9|&||||||REPORTS_ATR_ACC_2011"});
    // The account 201110000 belongs to id 7, the ГМЗ row of the same INN. This form takes its
    // accounts from the БД row, id 8, so no block for it may appear.
    put(u"m_125", {col::org_id, col::month_n, f_chet}, {"8|3|130404000", "8|3|120551000", "7|3|201110000"});
    Shipment shipment{.month = march, .period = ControlPeriod::quarterly, .inn = "901"};
    shipment.forms = {{"0503125", "0503125", "m_125", "f125"}};
    // The second layout writes an empty name as "-", where the first layout of the same form
    // leaves it empty. The rows are shipped with 130404000 first and come out by account.
    shipment.tables["f125"] =
        table_of({text_field(f_chet, 9), text_field(col::kod, 20), text_field(ColumnName(u"k_name"), 50)},
                 {"130404000|00010102010010000110|", "120551000|00000000000000000180|Банк"});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements_second_layout(run));
    // The quarter shows in the letter Q of the file's name.
    ASSERT_EQ(run.files, QStringList{"0503125Q01.txt"});
    // A quarter is still "M"; an empty administrator's code reads "000".
    EXPECT_THAT(
        lines_in("0503125Q01.txt"),
        ElementsAre("ВФ=0", "ВБ=4", "КФ=0503125M", "ПРД=4", "РА=0", "000 - Школа № 5", "REPORTS_ATR_ACC_2011=120551000",
                    "00000000000000000180|Банк|", "REPORTS_ATR_ACC_2011=130404000", "00010102010010000110|-|"));
}

// The second layout names the kind of support of the template's code as the first one does, while its organisation
// stays the budget activity's.
TEST_F(InternalLayout, TheSecondLayoutOf0503125NamesTheTemplatesKindOfSupportAndTheBudgetActivitysOrganisation) {
    put(u"org", {col::id, col::inn, col::plat_mark, col::org_name},
        {"6|901|ПДД|Школа (доходы)", "8|901|БД|Школа (бюджет)"});
    put(u"textfk02", template_columns,
        {"0503125|0503125|2|m_125|1|REPORTS_ATR_ACC_2011=||||||REPORTS_ATR_ACC_2011",
         "0503125|0503125|2|m_125|2||f125|vbd0, vbd00, orgvg, kknam, kod|and f_chet = rf_chet|kod||"
         "REPORTS_ATR_ACC_2011",
         "0503125|0503125|2|m_125|3|&||||||REPORTS_ATR_ACC_2011"});
    // The account hangs on id 8, the БД row, though the template's kind of support is ПДД, id 6.
    // If the accounts were looked up under id 6, there would be no block and no file.
    put(u"m_125", {col::org_id, col::month_n, f_chet}, {"8|3|220551000"});
    Shipment shipment{.month = march, .inn = "901"};
    shipment.forms = {{"0503125", "0503125", "m_125", "f125"}};
    shipment.tables["f125"] =
        table_of({text_field(f_chet, 9), text_field(col::kod, 20)}, {"220551000|00000000000000000180"});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements_second_layout(run));
    EXPECT_THAT(lines_in("0503125M01.txt"),
                ElementsAre("REPORTS_ATR_ACC_2011=220551000", "2|ПДД|8|Школа (бюджет)|00000000000000000180|"));
}

// The delivered template's closing certificates and 0503769 of a consolidating finance body: each by the account
// alone, the budget code left out, under the form's own code without "_КБК". The total lines stay behind.
TEST_F(MultiPart, TheConsolidatingBodySendsItsClosingAndDebtsByTheAccountAlone) {
    context.settings.qmembase.set_type(OrganisationType::budgets);
    // The template is not set up here: the test reads the starter one, so the rows it expects
    // depend on that delivered template.
    const Fields closing = closing_fields(), charged = charged_fields();
    Fields debts{
        text_field(col::plat_mark, 30), text_field(ColumnName(u"dk"), 1), integer_field(ColumnName(u"rasdell")),
        integer_field(col::str_num),    text_field(col::kod, 9),          text_field(ColumnName(u"kodbk"), 20)};
    // The order of the names is the order of the amounts in a row, with c55 before c5 and c77
    // before c7. The 1000 of the test's row is therefore c2 and the 250 is c4.
    for (const char* name :
         {"c2", "c3", "c4", "c55", "c5", "c6", "c77", "c7", "c8", "c9", "c10", "c11", "c12", "c13", "c14"}) {
        debts.push_back(number_field(AmountColumn(QString::fromLatin1(name)), 19, 2));
    }
    debts.push_back(logical_field(col::calc_mark));
    // f7103 is the second part of the closing certificate and has no file of its own. The row
    // "Итого" carries T in calc_mark and must stay out, or its 1500.5 would be sent twice. The
    // empty f7692 stands for the creditors.
    Shipment shipment = shipment_of(
        {{"0503710", "0503710", "k_710", "f710"},
         {"05037102", "05037102", "k_7103", "f7103"},
         {"0503769", "0503769", "g_769", "f769"}},
        {{"f710", table_of(closing, {"ГМЗ|2|20|401110000|90108010000000000000|0|0|0|0|1500.5|0|0|0|0|0|0|0|F",
                                     "ГМЗ|9|900|Итого||0|0|0|0|1500.5|0|0|0|0|0|0|0|T"})},
         {"f7103", table_of(charged, {"ГМЗ|10|440110131|90108010000000000000|0801|226|3500.25|0|F"})},
         {"f769", table_of(debts, {"ГМЗ|д|1|10|120521000|90110102010010000110|1000|0|250|0|0|0|0|0|0|0|0|0|0|0|0|F"})},
         {"f7692", table_of({text_field(col::plat_mark, 30), text_field(ColumnName(u"dk"), 1)}, {})}});
    // The consolidating body's own INN, which goes with the type set at the start of the test.
    shipment.inn = "9800";
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(run));
    // No creditor, so no creditors' file.
    EXPECT_THAT(run.files, testing::UnorderedElementsAre("05037101M01.txt", "05037691дM01.txt"));
    EXPECT_THAT(lines_in("05037101M01.txt"), testing::Contains("КФ=0503710M"));
    // The budget code 90108010000000000000 is missing from both lines. A part without rows, ТБ=03
    // here, still gets its heading.
    EXPECT_THAT(body_of("05037101M01.txt"), ElementsAre("ТБ=01|", "ГМЗ|401110000|0|0|0|0|1500.5|0|0|0|0|0|0|0|",
                                                        "ТБ=02|", "ГМЗ|440110131|0801|226|3500.25|0|", "ТБ=03|"));
    // The debtor's account without the digit of its kind of support, which opens the line.
    EXPECT_THAT(lines_in("05037691дM01.txt"), testing::Contains("КФ=0503769M_D"));
    // Account 120521000 is written as 20521000. The row has rasdell 1 and stands under РД=1; the
    // headings РД=2 and РД=3 follow without rows.
    EXPECT_THAT(body_of("05037691дM01.txt"),
                ElementsAre("ТБ=01|", "РД=1|", "ГМЗ|20521000|1000|0|250|0|0|0|0|0|0|0|0|0|0|0|0|", "РД=2|", "РД=3|",
                            "ТБ=02|", "ТБ=03|"));
}

// The delivered template's 0503810 goes as 0503710 goes, under its own code even when 0503710 is sent with it;
// 0503766 without its total; 0503775 as one form when its scheme joins the kinds of support.
TEST_F(MultiPart, TheDeliveredTemplateCarriesTheLiquidationClosingTheMeasuresAndTheJoinedObligations) {
    const Fields closing = closing_fields(), charged = charged_fields();
    // Amounts and texts have similar names here: c60 is an amount, while c6 and c7 are texts, "01"
    // and "Торги" in the test's row.
    const Fields measures{text_field(col::plat_mark, 30),
                          integer_field(col::str_num),
                          text_field(ColumnName(u"st_name"), 254),
                          text_field(col::cst, 10),
                          text_field(col::k_name, 254),
                          number_field(col::c[4], 19, 2),
                          number_field(col::c[5], 19, 2),
                          number_field(AmountColumn(u"c60"), 19, 2),
                          text_field(ColumnName(u"c6"), 10),
                          text_field(ColumnName(u"c7"), 254),
                          logical_field(col::calc_mark)};
    // c2 to c4 are amounts and c5 and c6 are texts of six characters, so 032027 keeps its leading
    // zero.
    const Fields above_plan{text_field(col::plat_mark, 30),   integer_field(col::rasdel),
                            text_field(col::chet, 9),         text_field(ColumnName(u"kodbk"), 20),
                            number_field(col::c[2], 19, 2),   number_field(col::c[3], 19, 2),
                            number_field(col::c[4], 19, 2),   text_field(ColumnName(u"c5"), 6),
                            text_field(ColumnName(u"c6"), 6), text_field(col::kod, 2),
                            logical_field(col::calc_mark)};
    // With T the kinds of support are joined, and the form goes out under the code 05037751.
    put(u"templ775", {ColumnName(u"voc_exp")}, {"T"});
    // Two closing certificates travel together, each with its own tables: f710 for 0503710, f710k
    // and f710k3 for 0503810. 0503710 comes without a second part, so any charged amount in its
    // file would have leaked from the other form.
    const Shipment shipment = shipment_of(
        {{"0503710", "0503710", "k_710", "f710"},
         {"0503810", "0503810", "klik_710", "f710k"},
         {"05038102", "05038102", "klik_7103", "f710k3"},
         {"0503766", "0503766", "g_766", "f766"},
         {"0503775_3", "0503775_3", "g3_775", "f7753"}},
        {{"f710", table_of(closing, {"ГМЗ|2|20|401110000|90108010000000000000|0|0|0|0|1500.5|0|0|0|0|0|0|0|F"})},
         {"f710k", table_of(closing, {"ГМЗ|1|10|401101130|90108010000000000130|0|0|0|0|0|700|0|0|0|0|0|0|F"})},
         {"f710k3", table_of(charged, {"ГМЗ|10|440110131|90108010000000000000|0801|226|120|0|F"})},
         {"f766",
          table_of(measures, {"ГМЗ|1|Субсидия на ремонт|0110000001|Ремонт кровли|500000|450000|50000|01|Торги|F",
                              "ГМЗ|2|Всего||Итого|500000|450000|50000|||T"})},
         {"f7753",
          table_of(above_plan, {"ГМЗ|2|050213226|90108010220100590244|50000|40000|10000|102026|032027|03|F"})}});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_multi_part_forms(run));
    EXPECT_THAT(run.files,
                testing::UnorderedElementsAre("0503710M01.txt", "0503810M01.txt", "0503766M01.txt", "05037751M01.txt"));
    EXPECT_THAT(lines_in("0503810M01.txt"), testing::Contains("КФ=0503810M_КБК"));
    EXPECT_THAT(body_of("0503810M01.txt"),
                ElementsAre("ТБ=01|", "ГМЗ|401101130|90108010000000000130|0|0|0|0|0|700|0|0|0|0|0|0|", "ТБ=02|",
                            "ГМЗ|440110131|90108010000000000000|0801|226|120|0|", "ТБ=03|"));
    // The second part is empty although 0503810 ships one. Here the line keeps its budget code,
    // since the exporting body is a chief administrator.
    EXPECT_THAT(
        body_of("0503710M01.txt"),
        ElementsAre("ТБ=01|", "ГМЗ|401110000|90108010000000000000|0|0|0|0|1500.5|0|0|0|0|0|0|0|", "ТБ=02|", "ТБ=03|"));
    // Approved 500 000, executed 450 000, 50 000 not, for the reason 01.
    EXPECT_THAT(lines_in("0503766M01.txt"), testing::Contains("КФ=0503766M"));
    // The row "Всего" has calc_mark T and is left out; written as well, it would double the
    // 500000.
    EXPECT_THAT(body_of("0503766M01.txt"),
                ElementsAre("ТБ=01|", "ГМЗ|Субсидия на ремонт|0110000001|Ремонт кровли|500000|450000|50000|01|Торги|",
                            "ТБ=02|"));
    EXPECT_THAT(lines_in("05037751M01.txt"), testing::Contains("КФ=0503775M"));
    // The shipment holds the third part alone, and its row has to stand under ТБ=03 while the
    // other four headings come without rows.
    EXPECT_THAT(
        body_of("05037751M01.txt"),
        ElementsAre("ТБ=01|", "ТБ=02|", "ТБ=03|",
                    "ГМЗ|2|050213226|90108010220100590244|50000|40000|10000|102026|032027|03|", "ТБ=04|", "ТБ=05|"));
}

// The name line of the internal layouts carries the organisation's name as the settings keep it, trimmed, with its
// inner blanks as they were typed.
TEST_F(MultiPart, TheNameLineKeepsTheInnerBlanksOfTheName) {
    KeysystemsSettings settings = KeysystemsSettings::load(context);
    // Two blanks inside the name and several around it: the outer ones must go and the inner two
    // must stay.
    settings.form_fk_org = "  МБУК  «Дом культуры»   ";
    settings.save(context);
    // In the template of 0503125 the word КНАМ has blanks around it and still has to be recognised
    // as the name line.
    put(u"textfk02", template_columns,
        {"325|0503725|4|m_725|1|КНАМ||||||", "325|0503725|4|m_725|2||f725|kod||kod||",
         "0503125|0503125|1|m_125|1| КНАМ ||||||", "0503125|0503125|1|m_125|2||f125|kod||kod||",
         "0503737|0503737|4|m_737|1|КНАМ||||||", "0503737|0503737|4|m_737|2||f737|kod||kod||"});
    Shipment shipment = shipment_of(
        {{"0503725", "0503725", "m_725", "f725"},
         {"0503125", "0503125", "m_125", "f125"},
         {"0503737", "0503737", "k_737", "f737"}},
        {{"f725", named_lines({"001||0"})}, {"f125", named_lines({"002||0"})}, {"f737", named_lines({"003||0"})}});
    // One run passes through three writers, and its list of files grows in the order of the calls.
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements(run, SettlementFile::institutions_725));
    ASSERT_FALSE(write_multi_part_forms(run));
    ASSERT_FALSE(write_settlements_second_layout(run));
    EXPECT_EQ(run.files, (QStringList{"325M01.txt", "0503737M01.txt", "0503125M01.txt"}));
    EXPECT_THAT(lines_in("325M01.txt"), ElementsAre("МБУК  «Дом культуры»", "001|"));
    EXPECT_THAT(lines_in("0503737M01.txt"), ElementsAre("МБУК  «Дом культуры»", "003|"));
    // The second layout puts the administrator's code before it, "000" when there is none.
    EXPECT_THAT(lines_in("0503125M01.txt"), ElementsAre("000 - МБУК  «Дом культуры»", "002|"));
}

// Unlike the main files, the internal layout does not cut a long text at 250 letters.
TEST_F(MultiPart, TheInternalLayoutCarriesALongTextWhole) {
    // 254 letters, the full width of the field below. The last 54 are another letter, so a cut at
    // 250 would lose four of them and the comparison of the whole line would fail.
    const QString name = QString(200, u'А') + QString(54, u'Я');
    put(u"textfk02", template_columns,
        {"325|0503725|4|m_725|1||f725|k_name||k_name||", "0503125|0503125|1|m_125|1||f125|k_name||k_name||",
         "0503737|0503737|4|m_737|1||f737|k_name||k_name||"});
    const Table named = table_of({text_field(ColumnName(u"k_name"), 254)}, {name.toStdString()});
    // The same table is shipped under three aliases, one for each of the writers called below, as
    // each has to carry the text whole.
    Shipment shipment = shipment_of({{"0503725", "0503725", "m_725", "f725"},
                                     {"0503125", "0503125", "m_125", "f125"},
                                     {"0503737", "0503737", "k_737", "f737"}},
                                    {{"f725", named}, {"f125", named}, {"f737", named}});
    KeysystemsRun run = run_of(shipment);
    ASSERT_FALSE(write_settlements(run, SettlementFile::institutions_725));
    ASSERT_FALSE(write_multi_part_forms(run));
    ASSERT_FALSE(write_settlements_second_layout(run));
    for (const QString& file : QStringList{"325M01.txt", "0503737M01.txt", "0503125M01.txt"}) {
        EXPECT_THAT(lines_in(file), ElementsAre(name + "|")) << file.toStdString();
    }
}

}  // namespace
}  // namespace zelmina
