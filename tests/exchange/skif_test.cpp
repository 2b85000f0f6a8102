// The SKIF transfers: the window's settings and dates, the steps that open a transfer, the numbering of rows, the
// settlements of 0503125, the per-form tables of a local budget and the per-form files.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/organisations.h"
#include "delivery/demo/municipality.h"
#include "exchange/skif/accounting_run.h"
#include "exchange/skif/per_form_run.h"
#include "exchange/skif/skif3_run.h"
#include "exchange/skif/skif_files.h"
#include "exchange/skif/skif_transfers.h"
#include "exchange/skif/terminal_run.h"
#include "platform/xml.h"
#include "reports/engine/registry.h"
#include "storage/dbf.h"
#include "storage/paths.h"
#include "support/context.h"
#include "support/memory_files.h"
#include "table/columns.h"

namespace zelmina {
namespace {

using col::c;
using namespace skif;

constexpr int december = 12;
constexpr TextColumn adm{u"adm"}, korrch{u"korrch"}, pr{u"pr"}, pst_text{u"pst"}, okato{u"okato"};
constexpr IntColumn pst{u"pst"};
const AmountColumn c0{u"c0"}, c1{u"c1"};

// The institutions' accounting tables of the rows put so far, for the report code МНЦП of December, the question
// about the INN answered yes.
std::vector<Table> accounting_tables(DemoContext& demo) {
    demo.context.settings.qmembase.month_bas = december;
    SkifSettings settings{.report_code = u"МНЦП"_s};
    demo.dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + demo.context.inn(), Answer::yes);
    const auto start = skif_start(demo.context, settings, Transfer::accounting);
    if (!start) throw Error(u"выгрузка не начата"_s);
    SkifSource source(demo.context, *start);
    std::vector<Table> made;
    prepare_accounting(source, made);
    return made;
}

// The folder that sums the budgets of the territory: its budget code 9800 is the INN of its own row 15.
class SkifTest : public testing::Test, public DemoContext {
protected:
    SkifTest() : DemoContext(demo::Role::budgets) { context.settings.qmembase.month_bas = december; }

    SkifStart start() const {
        SkifStart start{.inn = u"9800"_s};
        start.ids[1] = demo::territory.id;
        return start;
    }

    // The Skif-terminal's tables of the rows put so far.
    std::vector<Table> terminal() {
        SkifSource source(context, start());
        std::vector<Table> made;
        prepare_terminal(source, settings, made);
        return made;
    }

    // The per-form tables of the rows put so far.
    std::vector<Table> per_form() {
        SkifSource source(context, start());
        std::vector<Table> made;
        prepare_per_form(source, settings, made);
        return made;
    }

    SkifSettings settings;
};

TEST(SkifDates, DecembersReportIsDatedTheFirstOfJanuaryOfItsOwnYear) {
    DemoContext demo;
    struct Case {
        int month;
        const char* shown;
        QDate report_date;
    };
    const int year = ZELMINA_YEAR;
    for (const Case& test : {Case{12, "01.01.%1", QDate(year, 1, 1)}, Case{3, "01.03.%2", QDate(year, 3, 1)}}) {
        demo.context.settings.qmembase.month_bas = test.month;
        const SkifDates dates = SkifDates::of(demo.context);
        EXPECT_EQ(dates.shown,
                  QString(test.shown).replace("%1", QString::number(year + 1)).replace("%2", QString::number(year)));
        EXPECT_EQ(dates.report_date, test.report_date);
        EXPECT_EQ(dates.year, QString::number(year));
    }
    EXPECT_EQ(SkifDates::of(demo.context).title(),
              "Экспорт отчетов в ПП \"СКИФ\" ЗА  03  МЕСЯЦ " + QString::number(year) + " г.");

    // The older settings file of the working folder gives its year, and nothing else: the month stays.
    demo.context.settings.qmembase.month_bas = 12;
    write_file(resolve_path(demo.context.WorkDir(), u"ZeMem.mem"_s),
               memory_file({{"MEMGOD", u"2019"_s}, {"MEMMONTH", u"3"_s}}));
    const SkifDates older = SkifDates::of(demo.context);
    EXPECT_EQ(older.title(), "Экспорт отчетов в ПП \"СКИФ\" ЗА  12  МЕСЯЦ 2019 г.");
    EXPECT_EQ(older.shown, "01.01.2020");
    EXPECT_EQ(older.report_date, QDate(2019, 1, 1));
    EXPECT_EQ(demo.context.year(), year);
}

TEST(SkifSettingsFile, KeepsTheSettingsForEveryStationOfTheYearFolder) {
    DemoContext demo;
    SkifSettings settings = SkifSettings::load(demo.context);
    EXPECT_EQ(settings.administrator, "000");
    EXPECT_EQ(settings.budget_code, "  ");
    EXPECT_EQ(settings.period, "5");
    settings.folder = u"D:\\СКИФ\\"_s;
    settings.budget_code = u"9800"_s;
    settings.report_code = u"МНЦП"_s;
    settings.posts = {u"Глава"_s, u"Главный бухгалтер"_s, u"Начальник"_s};
    settings.period = u"3"_s;
    settings.source_kind = u"7"_s;  // shown only, and not kept
    settings.save(demo.context);
    EXPECT_TRUE(file_exists(resolve_path(demo.folder().path(), u"ustskif.mem"_s)));

    const Context other = demo.station("PC2", "boris");
    const SkifSettings read = SkifSettings::load(other);
    EXPECT_EQ(read.folder, settings.folder);
    EXPECT_EQ(read.budget_code, "9800");
    EXPECT_EQ(read.report_code, "МНЦП");
    EXPECT_EQ(read.posts[2], "Начальник");
    EXPECT_EQ(read.period, "3");
    EXPECT_EQ(read.source_kind, "4");
}

TEST_F(SkifTest, TheStartStepsStopWithTheirMessages) {
    // A local budget's transfer needs no report code and asks to go on.
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    const auto started = skif_start(context, settings, Transfer::per_form);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->ids[1], demo::territory.id);
    EXPECT_EQ(started->ids[2], 0);  // no row of the second kind: its tables are empty

    dialogs.will_answer("Продолжить формирование файла для Скиф?", Answer::no);
    EXPECT_FALSE(skif_start(context, settings, Transfer::per_form));

    // The Skif-terminal's transfer needs the export folder, and questions an administrator other than "000".
    EXPECT_FALSE(skif_start(context, settings, Transfer::terminal));
    EXPECT_EQ(dialogs.messages.back(), "Возврат: Не установлен путь для экспорта отчета");
    settings.folder = u"out"_s;
    settings.administrator = u" 001 "_s;
    dialogs.will_answer("Код администратора должен быть равен \"000\"", Answer::no);
    EXPECT_FALSE(skif_start(context, settings, Transfer::terminal));
    EXPECT_EQ(settings.administrator, "001");

    // Skif3 is not for a local budget: it stops without a word.
    const std::size_t shown = dialogs.messages.size();
    dialogs.will_answer("Код администратора", Answer::yes);
    EXPECT_FALSE(skif_start(context, settings, Transfer::skif3));
    EXPECT_EQ(dialogs.messages.size(), shown);

    // A recipient must choose the report code first.
    context.settings.qmembase.set_type(OrganisationType::recipient);
    EXPECT_FALSE(skif_start(context, settings, Transfer::per_form));
    EXPECT_EQ(dialogs.messages.back(), "Возврат: Установите код отчета");
}

// Skif3 takes the reports of the chief administrator's code, or of the body's own INN where it has none; the
// organisation rows of the kinds of support are those of that INN alone.
TEST_F(SkifTest, Skif3TakesTheChiefAdministratorsCodeOrTheBodysOwnInn) {
    context.settings.qmembase.set_type(OrganisationType::administrator);
    settings.report_code = u"ДМС"_s;
    const QString own = context.inn();
    put(u"org", {col::id, col::inn, col::plat_mark},
        {"41|951|БД", "42|951|ПДД", "43|" + own.toStdString() + "|БД", "44|9511|ВР"});

    context.settings.qmembud.ved_bud = u"951"_s;
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 951", Answer::yes);
    auto started = skif_start(context, settings, Transfer::skif3);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->inn, "951");
    EXPECT_EQ(started->ids[1], 41);
    EXPECT_EQ(started->ids[2], 42);
    EXPECT_EQ(started->ids[3], 0);

    context.settings.qmembud.ved_bud = QString();
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + own, Answer::no);
    EXPECT_FALSE(skif_start(context, settings, Transfer::skif3));
    EXPECT_EQ(dialogs.questions.back().text, "Для формирования файла будут взяты отчеты по ИНН " + own);

    // A chief administrator whose code has no row of the budget's activity is told so, and is asked nothing more.
    context.settings.qmembase.set_type(OrganisationType::chief_administrator);
    context.settings.qmembud.ved_bud = u"9511"_s;
    const std::size_t asked = dialogs.questions.size();
    EXPECT_FALSE(skif_start(context, settings, Transfer::skif3));
    EXPECT_EQ(dialogs.messages.back(), "Возврат: По Вашему статусу не найден ИНН 9511 в списке организаций");
    EXPECT_EQ(dialogs.questions.size(), asked);
}

// A total of no rows is no report: a budget that saved none of the forms gets no table with a row, and its
// transfer says that the export did not take place instead of announcing a file of empty totals.
TEST_F(SkifTest, ABudgetThatSavedNoFormsIsNotAnnouncedAsSent) {
    for (const Table& table : terminal()) EXPECT_TRUE(table.empty()) << table.name().toStdString();
    for (const Table& table : per_form()) EXPECT_TRUE(table.empty()) << table.name().toStdString();
    SkifSource source(context, start());
    std::vector<Table> skif3;
    prepare_skif3(source, settings, skif3);
    for (const Table& table : skif3) EXPECT_TRUE(table.empty()) << table.name().toStdString();

    const QTemporaryDir out;
    settings.folder = out.path() + u"/"_s;
    settings.budget_code = u"9800"_s;
    EXPECT_FALSE(run_transfer(context, settings, Transfer::terminal));
    EXPECT_EQ(dialogs.messages.back(), "Экспорт не состоялся");
    EXPECT_THAT(QDir(out.path()).entryList(QDir::Files), IsEmpty());
}

TEST_F(SkifTest, ADictionaryThatNamesTheBudgetsActivityOtherwiseStopsAllButTheInstitutionsTransfer) {
    put(u"org_vbd", {col::plat_mark, TextColumn(u"vbd")}, {"БЮД|1", "ПДД|2"});
    EXPECT_FALSE(skif_start(context, settings, Transfer::per_form));
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Внимание: В классификаторе видов бюджетной деятельности"));
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("затем выполнитеобновление классификатора.После этого"));
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    EXPECT_TRUE(skif_start(context, settings, Transfer::accounting));
}

TEST_F(SkifTest, TheInstitutionsTransferTakesTheInnOfItsOrganisationType) {
    const QString own = context.inn();
    struct Case {
        OrganisationType type;
        const char* chapter;  // the chief administrator's code
        const char* report_code;
        QString inn;
    };
    for (const Case& test : {Case{OrganisationType::financial_body, "951", "", u"9800"_s},
                             Case{OrganisationType::budgets, "", "", u"9800"_s},
                             Case{OrganisationType::chief_administrator, "951", "ДМС", u"951"_s},
                             Case{OrganisationType::administrator, "", "МНЦП", own},
                             Case{OrganisationType::recipient, "951", "МНЦП", own}}) {
        context.settings.qmembase.set_type(test.type);
        context.settings.qmembud.ved_bud = QString::fromUtf8(test.chapter);
        settings.report_code = QString::fromUtf8(test.report_code);
        dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + test.inn, Answer::yes);
        const auto started = skif_start(context, settings, Transfer::accounting);
        ASSERT_TRUE(started) << int(test.type);
        EXPECT_EQ(started->inn, test.inn);
    }
    // An administrator other than "000" is asked about; yes goes on, with the institutions' own "000".
    settings.administrator = u"001"_s;
    dialogs.will_answer("Код администратора должен быть равен \"000\"", Answer::yes);
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН " + own, Answer::yes);
    const auto started = skif_start(context, settings, Transfer::accounting);
    ASSERT_TRUE(started);
    EXPECT_EQ(dialogs.questions.at(dialogs.questions.size() - 2).title, "Продолжить?");
    SkifSource source(context, *started);
    std::vector<Table> made;
    prepare_accounting(source, made);
    EXPECT_TRUE(std::ranges::all_of(made, [](const Table& table) {
        const TextColumn vuch{u"vuch"};
        return !table.has(vuch) || !table.any([&](ConstRow row) { return row[vuch] != u"000"; });
    }));
}

TEST_F(SkifTest, ARegionalBodyMakesNoFilesOfItsOwnFormsButTheInstitutionsReport) {
    context.settings.qmembase.set_type(OrganisationType::regional_body);
    settings.administrator = u"000"_s;
    for (const Transfer transfer : {Transfer::skif3, Transfer::per_form}) {
        EXPECT_FALSE(skif_start(context, settings, transfer)) << int(transfer);
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_THAT(dialogs.questions, IsEmpty());
    dialogs.will_answer("Для формирования файла будут взяты отчеты по ИНН 9800", Answer::yes);
    EXPECT_TRUE(skif_start(context, settings, Transfer::accounting));
}

TEST(SkifNumbering, NumbersWithinAKeyInEachOfItsForms) {
    const Table rows = table_of({text_field(col::kod, 3), text_field(pst_text, 10)}, {"A|", "A|", "B|", "A|"});
    struct Case {
        Numbering numbering;
        Lines numbers;
    };
    for (const Case& test : {Case{Numbering::three, {"001", "002", "001", "001"}},
                             Case{Numbering::line_text, {"001", "002", "001", "001"}}}) {
        Table numbered = rows;
        number_rows(numbered, pst_text, Columns{col::kod}, test.numbering);
        EXPECT_EQ(lines_of(numbered, {pst_text}), test.numbers);
    }
    // A thousandth row of one key would be numbered "100" again: the table is refused, naming it.
    Table many(Fields{text_field(col::kod, 3), text_field(pst_text, 3)}, u"qit171"_s);
    for (int n = 0; n < 1000; ++n) many.append({{col::kod, u"A"_s}});
    EXPECT_THAT(error_of([&] { number_rows(many, pst_text, Columns{col::kod}, Numbering::three); }),
                HasSubstr("В таблице qit171 больше 999 строк под одним ключом"));
}

// Settlements of 0503125 under two accounts of the scheme and one special account of section 2.
class Settlements125 : public SkifTest {
protected:
    Settlements125() {
        put(u"templ25",
            {col::chet, col::rasdel, FlagColumn(u"kod_chet"), FlagColumn(u"kod_korrch"), FlagColumn(u"voc_nul")},
            {"120521560|1|T|F|F", "130302730|2|F|T|T"});
        put(u"tspgs", {TextColumn(u"st"), col::rasdel}, {"560|1", "730|23"});
    }

    void put_settlements(Lines more = {}) {
        Lines lines{"15|12|120521560|00011105035050000120||||Поселение Б|100.10|0",
                    "15|12|120521560|00011105035050000120||||Поселение А|20|0",
                    "15|12|120612000|00011111111111111999||||Учреждение|50|0",
                    "15|12|130302730|00011111111111111999|2303|45000000000||Район|0|7",
                    "14|12|120521560|00011105035050000120||||Чужая строка|1|0"};
        lines.insert(lines.end(), more.begin(), more.end());
        put(u"m_125",
            {col::org_id, col::month_n, TextColumn(u"f_chet"), col::kod, korrch, okato, TextColumn(u"kod_ppp"),
             col::k_name, c[6], c[7]},
            lines);
    }

    std::vector<Table> sections() {
        SkifSource source(context, start());
        std::vector<Table> made;
        settlements_125(source, settings, made, Transfer::per_form);
        return made;
    }

    const Columns shown{
        col::chet, TextColumn(u"ppp"), TextColumn(u"vidb"), okato, adm, col::kod, korrch, pr, col::k_name, pst, c0, c1};
};

TEST_F(Settlements125, EachSectionIsNumberedWithinItsKeyAndSubtotalled) {
    put_settlements();
    const std::vector<Table> made = sections();
    ASSERT_EQ(made.size(), 3u);
    // An empty correspondent account and OKATO become zeros, and so pass the checks; the counterparties of one
    // key are numbered in their order, and the subtotal follows them.
    EXPECT_THAT(lines_of(made[0], shown),
                ElementsAre("120521560|000|00|00000000000|000|11105035050000120|000000000|НДН|Поселение А|1|20|0",
                            "120521560|000|00|00000000000|000|11105035050000120|000000000|НДН|Поселение Б|2|100.1|0",
                            "120521560|000|00|00000000000|000|11105035050000120|000000000|НДН||888|120.1|0"));
    // The special account of section 2 is monetary and ends its code in 251; the scheme's account of the
    // correspondents' list has a wrong correspondent account, which its scheme row lets pass.
    EXPECT_THAT(lines_of(made[1], shown),
                ElementsAre("120612000|000|00|00000000000|000|11111111111111251|000000000|ДЕН|Учреждение|1|50|0",
                            "120612000|000|00|00000000000|000|11111111111111251|000000000|ДЕН||888|50|0",
                            "130302730|000|00|45000000000|000|11111111111111999|1303|НДН|Район|1|0|7",
                            "130302730|000|00|45000000000|000|11111111111111999|1303|НДН||888|0|7"));
    // Section 3 takes the articles of its KOSGU, wherever the scheme lists them.
    EXPECT_THAT(lines_of(made[2], {col::chet, col::k_name, pst, c1}),
                ElementsAre("130302730|Район|1|7", "130302730||888|7"));
}

TEST_F(Settlements125, AWrongCorrespondentAccountOrOkatoIsAskedAbout) {
    put_settlements({"15|12|120521560|00011105035050000120|2205|4500||Поселение В|5|0"});
    dialogs.will_answer("В ф.0503125 по счету   120521560 обнаружены ОКАТО длиной # 11", Answer::yes);
    dialogs.will_answer("По ф.0503125 по счету 120521560 обнаружены неправильные корр.счета: 1205", Answer::no);
    EXPECT_THROW(sections(), Stopped);
}

TEST_F(Settlements125, Skif3KeepsTheKindOfSupportAndItsOwnSpecialAccounts) {
    // The scheme lists section 1's account for its codes and for its correspondents' codes: its rows stand twice.
    put(u"templ25",
        {col::chet, col::rasdel, FlagColumn(u"kod_chet"), FlagColumn(u"kod_korrch"), FlagColumn(u"voc_nul")},
        {"120521560|1|T|T|F", "130302730|2|F|T|T"});
    // A settlement under the administrator 002 with a correspondent account of cash; transfers given (20651) end
    // their code in 251, while other settlements (30406) keep their own; 20612 is no special account here.
    put_settlements({"15|12|120521560|00211105035050000120|120111000|||Поселение Г|3|0",
                     "15|12|120651000|00011111111111111999||||Учреждение|50|0",
                     "15|12|130406000|00011111111111111888||||Поставщик|0|4"});
    settings.administrator = u"001"_s;
    SkifSource source(context, start());
    std::vector<Table> made;
    settlements_125(source, settings, made, Transfer::skif3);
    ASSERT_EQ(made.size(), 3u);
    const Columns columns{adm, TextColumn(u"vfo"), korrch, pr, col::k_name, pst, c0};
    // An empty correspondent account is eight zeros of the kind "0".
    EXPECT_THAT(lines_of(made[0], columns),
                ElementsAre("000|0|00000000|НДН|Поселение А|1|20", "000|0|00000000|НДН|Поселение А|2|20",
                            "000|0|00000000|НДН|Поселение Б|3|100.1", "000|0|00000000|НДН|Поселение Б|4|100.1",
                            "000|0|00000000|НДН||888|240.2", "002|1|20111000|ДЕН|Поселение Г|1|3",
                            "002|1|20111000|ДЕН|Поселение Г|2|3", "002|1|20111000|ДЕН||888|6"));
    EXPECT_THAT(lines_of(made[1], {col::chet, col::kod, TextColumn(u"vfo"), korrch, pr, col::k_name, pst, c0, c1}),
                ElementsAre("120651000|11111111111111251|0|00000000|ДЕН|Учреждение|1|50|0",
                            "120651000|11111111111111251|0|00000000|ДЕН||888|50|0",
                            "130302730|11111111111111999|2|303|НДН|Район|1|0|7",
                            "130302730|11111111111111999|2|303|НДН||888|0|7",
                            "130406000|11111111111111888|0|00000000|ДЕН|Поставщик|1|0|4",
                            "130406000|11111111111111888|0|00000000|ДЕН||888|0|4"));
}

TEST_F(Settlements125, Skif3AsksAboutAWrongCorrespondentAccountWithItsKind) {
    put_settlements({"15|12|120521560|00011105035050000120|2205|||Поселение В|5|0"});
    dialogs.will_answer("В ф.0503125 по счету 120521560 обнаружены неправильные корр.счета: 2205", Answer::no);
    SkifSource source(context, start());
    std::vector<Table> made;
    EXPECT_THROW(settlements_125(source, settings, made, Transfer::skif3), Stopped);
    EXPECT_THAT(made, IsEmpty());
}

TEST_F(SkifTest, TheStatementsOfALocalBudgetGoUnderTheirCodes) {
    // 0503323: lines 209, 210, 374 and 375 fall into the parts of the flows below 210, up to 374 and above.
    put(u"skif323", {col::str_num, TextColumn(u"kst")}, {"209|Д209", "210|Р210", "374|Р374", "375|И375"});
    put(u"k_323", {col::org_id, col::month_n, col::str_num, c[7]},
        {"15|12|209|1", "15|12|210|2", "15|12|374|3", "15|12|375|4", "15|12|999|5", "15|11|210|6"});
    // 0503310: a row stands once under its account, whose first digit is its kind of activity, with the form's
    // columns 2 to 9 (the balance before the closing entries, the entries, and the two accounts of the result) as
    // c0 to c7; a row of the result's accounts alone gives none.
    put(u"kkon_110",
        {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2], c[4], c[5], c[6], col::calc_mark},
        {"15|12|1|140110111|00010102010010000110|10|0|3|0|F", "15|12|1|240110111|00010102010010000110|0|0|0|4|F",
         "15|12|9|Итого||10|0|3|0|T"});
    // 0503361: this system keeps no code of its lines, which go under the line's own.
    put(u"g_361", {col::org_id, col::month_n, col::str_num, c[3], c[4]}, {"15|12|10|6|6", "15|12|20|0|0"});
    const std::vector<Table> made = per_form();
    EXPECT_THAT(lines_of(named(made, "qf161"), {col::kod, c[3]}), ElementsAre("01000|6"));
    EXPECT_THAT(lines_of(named(made, "qf323d"), {col::str_num, TextColumn(u"str_kod"), c[4], c[7]}),
                ElementsAre("209|Д209|1|1"));
    EXPECT_THAT(lines_of(named(made, "qf323r"), {col::str_num, c[7]}), ElementsAre("210|2", "374|3"));
    EXPECT_THAT(lines_of(named(made, "qf323i"), {col::str_num, c[7]}), ElementsAre("375|4"));
    EXPECT_THAT(lines_of(named(made, "qf1101"), {col::chet, TextColumn(u"st"), col::kod, c0, c1, c[2], c[3], c[4]}),
                ElementsAre("140110|111|10102010010000110|10|0|0|3|0"));
    EXPECT_THAT(lines_of(named(made, "qf1104"), {col::kod, c0, c[3], c[4]}),
                ElementsAre("88888888888888888888|10|3|4"));
}

TEST_F(SkifTest, TheSourcesOfTheSecondKindGoUnderTheirMapsCodesOnlyInThePerFormFiles) {
    // The sources kept in `kist_314`, of the budget's row of the second kind: the control line stays out, and a
    // line that the map lacks keeps its own code.
    put(u"skif314", {col::str_num, col::kod}, {"10|01050201000000510"});
    // No form of this system keeps the table: it comes as the upper level's file.
    write_dbf(resolve_path(folder().path(), u"kist_314.dbf"_s),
              table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                        integer_field(IntColumn(u"str314")), text_field(col::kod, 20), amount_field(c[6]),
                        amount_field(c[9])},
                       {"99|12|10|500|00001050201050000510|5|0", "99|12|20|510|00001050201050000610|0|7",
                        "99|12|30|999|00001050000000000000|9|9"}));
    SkifStart both = start();
    both.ids[2] = 99;
    const auto made = [&](auto prepare) {
        SkifSource source(context, both);
        std::vector<Table> tables;
        prepare(source, settings, tables);
        return tables;
    };
    EXPECT_THAT(lines_of(named(made(prepare_per_form), "qf_428iv"), {col::kod, c[4], c[7]}),
                ElementsAre("00001050201050000610|0|7", "01050201000000510|5|0"));
    EXPECT_THAT(lines_of(named(made(prepare_terminal), "f_428iv"), {col::kod, c[6], c[9]}),
                ElementsAre("00001050201050000510|5|0", "00001050201050000610|0|7"));
}

TEST_F(SkifTest, TheSecondKindsIncomesStandLineByLineWhereTheBudgetsExecutionMergesItsTotals) {
    // The form kept in `g_382`, of the second kind: each computed line of incomes is a row 850 of its own, with
    // its own percentage; a code keeps the three characters after its administrator that the scheme names.
    write_dbf(resolve_path(folder().path(), u"templ382.dbf"_s),
              table_of({integer_field(col::rasdel), integer_field(IntColumn(u"kol_zn"))}, {"1|3"}));
    write_dbf(resolve_path(folder().path(), u"g_382.dbf"_s),
              table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                        integer_field(col::str_num), text_field(col::kod, 20), logical_field(col::calc_mark),
                        amount_field(c[3]), amount_field(c[4]), amount_field(c[5])},
                       {"99|12|1|10||T|200|50|0", "99|12|1|20||T|100|100|10",
                        "99|12|1|30|00010100000000000000|F|30|20|0", "15|12|1|30|00010100000000000000|F|1|1|1"}));
    // The table kept in `g_377`: the lines of the budget's own row with an amount, under their line's text.
    write_dbf(resolve_path(folder().path(), u"g_377.dbf"_s),
              table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                        amount_field(c[4]), amount_field(c[5])},
                       {"15|12|20|7|2", "15|12|5|3|1", "15|12|30|0|4", "99|12|10|4|0"}));
    SkifStart both = start();
    both.ids[2] = 99;
    SkifSource source(context, both);
    std::vector<Table> made;
    prepare_per_form(source, settings, made);

    // 20 of 30 is 66.67 per cent, 50 of 200 is 25 and 100 of 100 is 100.
    EXPECT_THAT(lines_of(named(made, "qf1821"), {col::kod, c[3], c[4], c[5], c[6]}),
                ElementsAre("101|30|20|0|66.67", "850|200|50|0|25", "850|100|100|10|100"));
    EXPECT_THAT(lines_of(named(made, "qf177"), {TextColumn(u"str_num"), c[4], c[5]}),
                ElementsAre("005|3|1", "020|7|2"));
}

TEST_F(SkifTest, TheNotesTablesNumberAndSubtotalTheirCodes) {
    // 0503364: all computed lines of incomes meet in one row 850; an expense line without a code is 9600 for
    // line 200; a source line 7 without a code is 9000 and its line. The form's approved plan and execution are
    // its columns 3 and 5.
    put(u"g_364", {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3], c[5]},
        {"15|12|1|10||T|200|100", "15|12|1|20||T|50|50", "15|12|1|30|00010100000000000000|F|80|20",
         "15|12|2|200||T|10|5", "15|12|4|7||F|4|1"});
    // 0503369: a "Всего" line is nine eights; an "Итого:" line's words are removed and it stays under its text, as
    // does the subtotal of an account that the form works out, whose code is empty.
    put(u"g_369",
        {col::org_id, col::month_n, col::kod, TextColumn(u"dk"), col::calc_mark, c[2], c[3], TextColumn(u"kodbk")},
        {"15|12|120511000|к|F|7|1|00011010000000000244", "15|12|Всего|к|T|7|1|",
         "15|12|Итого: 120511000|к|F|2|0|00011010000000000244", "15|12|Итого по коду счета: 120511000|к|T|7|1|"});
    // 0503373: a computed "Итого" line stands as nine eights. The change of 10 by the reasons 02 and 03, 4 and 6,
    // goes with them after the layout's columns, whose c5 and c6 are a chapter and an OKTMO that the line has not.
    put(u"g_373", {col::org_id, col::month_n, col::rasdel, col::chet, col::calc_mark, c[2], c[3], c[5], c[6]},
        {"15|12|1|140110000|F|1|10|4|6", "15|12|1|Итого|T|1|10|4|6", "15|12|1|Прочее|T|5|0|0|0"});
    // 0503368: the end of the year goes after the columns of the layout; a line of the second section apart.
    put(u"skif368", {TextColumn(u"str_num"), col::kod}, {"010|К10"});
    put(u"g_468",
        {col::org_id, col::month_n, col::rasdel, col::str_num, c[4], AmountColumn(u"c10"), AmountColumn(u"c17"),
         AmountColumn(u"c23"), AmountColumn(u"c25")},
        {"15|12|1|10|5|2|1|6|0", "15|12|2|10|0|3|0|3|3"});
    // 0503372: two codes that differ only in the kind of expense are subtotalled apart.
    put(u"g_372", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2]},
        {"15|12|2|00001049100000121000|220711000|10", "15|12|2|00001049100000122000|220711000|20"});
    // 0503371: one code with two accounts has a subtotal of each account and one of the code.
    put(u"g_371", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2]},
        {"15|12|2|00001049100000110000|120451000|5", "15|12|2|00001049100000110000|120461000|7"});
    const std::vector<Table> made = per_form();

    EXPECT_THAT(lines_of(named(made, "qf1641"), {col::kod, c[3], c[4], c[6]}),
                ElementsAre("10100000000000|80|20|25", "850|250|150|60"));
    EXPECT_THAT(lines_of(named(made, "qf1642"), {col::rasdel, c[3]}), ElementsAre("9600|10"));
    EXPECT_THAT(column_names(named(made, "qf1642")), ElementsAre("rasdel", "cst", "c3", "c4", "c5", "pric", "c6"));
    EXPECT_THAT(lines_of(named(made, "qf1643"), {col::kod, c[4]}), ElementsAre("9000  7|1"));
    EXPECT_THAT(lines_of(named(made, "qf1691"), {TextColumn(u"c4"), col::kod, c[2]}),
                ElementsAre("0000|120511000|7", "0000|888888888|7", "1101|120511000|9"));
    const AmountColumn reason_02{u"reason02"}, reason_03{u"reason03"};
    EXPECT_THAT(lines_of(named(made, "qf1731"),
                         {col::chet, c[2], c[3], TextColumn(u"c5"), TextColumn(u"c6"), reason_02, reason_03}),
                ElementsAre("140110000|1|10|000|00000000000|4|6", "888888888|1|10|000|00000000000|4|6"));
    // 5 at the start, 2 received and 1 gone: 6 at the end.
    EXPECT_THAT(lines_of(named(made, "qf1681"), {col::chet, TextColumn(u"str_num"), c[4], AmountColumn(u"c10"),
                                                 AmountColumn(u"c17"), AmountColumn(u"c23")}),
                ElementsAre("К10|010|5|2|1|6"));
    EXPECT_THAT(lines_of(named(made, "qf1682"), {col::chet, AmountColumn(u"c23"), AmountColumn(u"c25")}),
                ElementsAre("К10|3|3"));
    EXPECT_THAT(lines_of(named(made, "qf1722"), {TextColumn(u"vid"), col::chet, pst_text, c[2]}),
                ElementsAre("121|120711000001|001|10", "121|120711000888||10", "121|888888888888||10",
                            "122|120711000001|001|20", "122|120711000888||20", "122|888888888888||20"));
    EXPECT_THAT(lines_of(named(made, "qit171"), {col::kod, c[2]}),
                ElementsAre("120451000001|5", "120451000888|5", "120461000002|7", "120461000888|7", "888888888888|12"));
}

// The balance of each side of 0503373 ends its table as the total, nine eights; the totals of the sections are
// computed lines and stay out. The form lays its lines on the delivered scheme when it is totalled and saved.
TEST_F(SkifTest, TheBalanceOfEachSideOf373IsTheTotalOfItsTable) {
    put(u"g_373", {col::org_id, col::month_n, TextColumn(u"tip"), col::rasdel, col::str_num, c[1], c[2]},
        {"15|12|04|1|80|400|500", "15|12|04|2|570|400|500"});
    const auto report =
        make_report(context, context.forms().at(u"0503373_104"_s), {demo::territory.id, december, Caller::batch});
    report->load();
    ASSERT_TRUE(report->total().done);
    ASSERT_TRUE(report->save_click().done);
    // Stores 400 at the end of last year and 500 at the start of this one change by 100, and so does the result; the
    // end of last year goes after the layout's columns.
    const std::vector<Table> made = per_form();
    EXPECT_THAT(lines_of(named(made, "qf1731"), {col::chet, c[2], c[3], c[1]}),
                ElementsAre("110500000|500|100|400", "888888888|500|100|400"));
    EXPECT_THAT(lines_of(named(made, "qf1732"), {col::chet, c[2], c[3], c[1]}),
                ElementsAre("140100000|500|100|400", "888888888|500|100|400"));
    EXPECT_THAT(column_names(named(made, "qf1731")), ElementsAre("chet", "c2", "c3", "c4", "c5", "c6", "c7", "c1", "c8",
                                                                 "c9", "reason02", "reason03", "tip"));
}

// 0503369's memo line of the deferred incomes repeats the debt of 401 40, which stands on a line of its own: it has no
// code to go under and stays out, beside the total of the debts as nine eights.
TEST_F(SkifTest, TheMemoLineOf369StaysOutOfItsPerFormTable) {
    put(u"g_369",
        {col::org_id, col::month_n, col::rasdel, col::kod, TextColumn(u"dk"), col::calc_mark, c[2], c[3],
         TextColumn(u"kodbk")},
        {"15|12|2|120511000|к|F|7.10|0|00011010000000000244", "15|12|2|140140151|к|F|4.20|0|00011010000000000244",
         "15|12|4|Всего задолженности|к|T|7.10|0|", "15|12|5|Справочно: доходы будущих периодов|к|T|4.20|0|"});
    EXPECT_THAT(lines_of(named(per_form(), "qf1691"), {TextColumn(u"c4"), col::kod, c[2]}),
                ElementsAre("0000|888888888|7.1", "1101|120511000|7.1", "1101|140140151|4.2"));
}

TEST_F(SkifTest, TheSkifTerminalsTablesPartTheirCodesAndMaskTheirTotals) {
    // 0503310: an account of 3040 stands in its own section and among the expenses; a section-2 code length of 4
    // makes every target article zeros.
    put(u"templ310", {IntColumn(u"rasds"), col::rasdel, col::chet, IntColumn(u"kol_zn")},
        {"1|1|121002000|14", "1|2|140120000|4", "1|3|121002000|17"});
    put(u"kkon_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2], c[3]},
        {"15|12|1|130404111|00010102010010000110|5|0", "15|12|2|140120211|00001049100000110121|0|7"});
    // 0503364: a total line whose mask marks the plan and the deviation (the form's columns 3 and 7) loses them
    // after its percentage is worked out; a detail line keeps its values whatever its mask.
    put(u"templ364", {col::rasdel, col::str_num, col::maska, IntColumn(u"kol_zn")},
        {"1|10|x999x99|3", "1|20|xxxxxxx|3"});
    put(u"g_364",
        {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3], c[4], c[5], c[7], c[9]},
        {"15|12|1|10||T|200|0|100|-100|", "15|12|1|20|00010100000000000000|F|80|20|60|-20|Поздний платеж"});
    // 0503369: the "Всего" line is left out; an "Итого:" line loses the words.
    put(u"g_369", {col::org_id, col::month_n, col::kod, TextColumn(u"dk"), c[2], c[3], TextColumn(u"kodbk")},
        {"15|12|Всего|к|7|1|", "15|12|Итого: 120511000|к|2|0|00011010000000000244"});
    // 0503372: two rows of one code, one after the other, are 001 and 002, and their account's subtotal is 888.
    put(u"g_372", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2]},
        {"15|12|3|00001049100000121000|120711000|10", "15|12|3|00001049100000121000|120711000|20"});
    // 0503317: the change of balances stands twice, and an expense code with 96 is left out.
    put(u"templ317", {col::rasdel, col::kod}, {"3|00001050000000000000", "2|00096000000000000000"});
    put(u"kist_317", {col::org_id, col::month_n, col::str_num, col::kod, c[6]},
        {"15|12|5201110|00001050000000000000|-4130000"});
    put(u"kras_317", {col::org_id, col::month_n, col::str_num, col::kod, c[6]},
        {"15|12|2000010|00096000000000000000|17650000"});
    // 0503323: the form's columns stand under their own numbers, and a line is taken when a budget holds an amount.
    put(u"skif323", {col::str_num, TextColumn(u"kst")}, {"20|020", "30|030"});
    put(u"k_323", {col::org_id, col::month_n, col::str_num, c[6], c[13]}, {"15|12|20|5|5", "15|12|30|3|0"});
    // 0503321's settlements: a line that only the rural settlements and the total hold stands with them.
    put(u"kons_321", {col::org_id, col::month_n, col::kod, c[5], c[10], c[12]}, {"15|12|310|0|120000|120000"});
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    EXPECT_THAT(lines_of(named(made, "qf12102"), {TextColumn(u"st"), c[5], c[10], c[12]}),
                ElementsAre("310|0|120000|120000"));
    EXPECT_THAT(lines_of(named(made, "qf12102"), {TextColumn(u"st"), c[5], c[10], c[12]}),
                ElementsAre("310|0|120000|120000"));
    EXPECT_THAT(lines_of(named(made, "qf323d"), {TextColumn(u"str_kod"), c[6], c[13], AmountColumn(u"c17")}),
                ElementsAre("020|5|5|0"));
    EXPECT_THAT(lines_of(named(made, "qf1101"), {TextColumn(u"vfo"), col::chet, col::kod, c0}),
                ElementsAre("1|30404|10102010010000110|5"));
    EXPECT_THAT(lines_of(named(made, "qf1102"), {col::chet, col::rasd, col::cst, c0, c1}),
                ElementsAre("30404|1010|0000000|5|0", "40120|0104|0000000|0|7"));
    EXPECT_THAT(lines_of(named(made, "qf1641"), {col::kod, c[3], c[4], c[5], c[6], TextColumn(u"maska")}),
                ElementsAre("101|80|60|-20|75|99999", "850|0|100|0|50|x9x99"));
    // The reason of a line, which the form keeps beside its percentage, goes as `pric`.
    EXPECT_THAT(lines_of(named(made, "qf1641"), {col::kod, TextColumn(u"pric")}),
                ElementsAre("101|Поздний платеж", "850|"));
    EXPECT_THAT(lines_of(named(made, "qf1691"), {TextColumn(u"c4"), col::kod, c[2]}), ElementsAre("1101|20511000|2"));
    EXPECT_THAT(lines_of(named(made, "qf172"), {col::kod, TextColumn(u"vfo"), col::chet, pst_text, c[2]}),
                ElementsAre("01049100000121|1|20711000|001|10", "01049100000121|1|20711000|002|20",
                            "01049100000121|1|20711000|888|30"));
    EXPECT_THAT(lines_of(named(made, "f_428i"), {col::kod, c[6]}),
                ElementsAre("00001050000000000000|-4130000", "0000100000000000000А|-4130000"));
    EXPECT_THAT(lines_of(named(made, "f_428r")), IsEmpty());
    // Every table of the file, in its order.
    ASSERT_EQ(made.size(), 56u);
    EXPECT_EQ(made[37].name(), "qf176");
    EXPECT_EQ(made.back().name(), "qit171i");
}

TEST_F(SkifTest, TheSkifTerminalsExecutionIsThe0503364sExecutionAndDeviationUnderTheirMarks) {
    // The form keeps the plan in c3, the amounts communicated in c4, the execution in c5, the deviation in c7 and
    // the reason in c9, and its masks mark these columns 3 to 9. The file's columns are the plan, the execution,
    // the deviation, the percentage and the reason.
    put(u"templ364", {col::rasdel, col::str_num, col::maska, IntColumn(u"kol_zn")},
        {"1|10|9x99999|3", "2|200|9999x9x|4"});
    put(u"g_364",
        {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3], c[4], c[5], c[7], c[9]},
        {// The incomes' total: nothing is communicated of incomes, and that mark empties none of the file's columns.
         "15|12|1|10||T|200|0|150|-50|",
         // A line's amounts communicated are not its execution: 60 of 80 is 75 per cent.
         "15|12|1|20|00010100000000000000|F|80|70|60|-20|Поздний платеж",
         // A line of incomes without a plan is not sent.
         "15|12|1|30|00010200000000000000|F|0|0|5|5|",
         // The expenses' total has a deviation alone, which its mask empties with the reason.
         "15|12|2|200||T|0|0|0|9|Перерасход",
         // A line of expenses that has only amounts communicated is not sent.
         "15|12|2|210|95101049100000110121|F|0|12|0|0|", "15|12|2|220|95101139900000244000|F|50|45|40|-10|"});
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    const Columns shown{c[3], c[4], c[5], c[6], col::maska, TextColumn(u"pric")};
    EXPECT_THAT(lines_of(named(made, "qf1641"), Columns{col::kod} + shown),
                ElementsAre("101|80|60|-20|75|99999|Поздний платеж", "850|200|150|-50|75|99999|"));
    EXPECT_THAT(lines_of(named(made, "qf1642"), Columns{col::rasdel} + shown),
                ElementsAre("0113|50|40|-10|80|99999|", "9600|0|0|0|0|99x9x|"));
}

TEST_F(SkifTest, TheSkifTerminalsProgrammesAndObligationsAreSubtotalledByAccountAndTotalled) {
    // 0503372: two lines of one code of expenses, a line of the sources, and a total line and an empty line that
    // stay out.
    put(u"g_372", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, col::calc_mark, c[2], c[3]},
        {"15|12|2|00001049100000121000|120711000|F|10|1", "15|12|2|00001049100000121000|120711000|F|20|0",
         "15|12|3|00001049100000000000|120611000|F|5|2", "15|12|2||120711000|T|100|0",
         "15|12|2|00001049100000121000|120711000|F|0|0"});
    // 0503371: two lines of one code and account among the sources, one of the expenses, and a total line.
    put(u"g_371", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, col::calc_mark, c[2]},
        {"15|12|3|00001049100000000000|120611000|F|7", "15|12|3|00001049100000000000|120611000|F|3",
         "15|12|2|00001049100000110000|120451000|F|5", "15|12|3||120611000|T|10"});
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    // The expenses' subtotal of a code and account has no number.
    EXPECT_THAT(lines_of(named(made, "qf172r"),
                         {adm, col::rasd, col::cst, col::vid, TextColumn(u"vfo"), col::chet, pst_text, c[2], c[3]}),
                ElementsAre("000|0104|0000000|000|1|20711000|001|10|1", "000|0104|0000000|000|1|20711000|002|20|0",
                            "000|0104|0000000|000|1|20711000||30|1"));
    // One total of all sections: 10 + 20 + 5 and 1 + 0 + 2.
    EXPECT_THAT(lines_of(named(made, "qit172"), {pst_text, c[2], c[3]}), ElementsAre("888|35|3"));
    EXPECT_THAT(lines_of(named(made, "qit171is"), {adm, col::kod, TextColumn(u"vfo"), col::chet, pst_text, c[2]}),
                ElementsAre("000|01049100000000|1|20611000|001|7", "000|01049100000000|1|20611000|002|3",
                            "000|01049100000000|1|20611000|888|10"));
    // A total of each account over all sections.
    EXPECT_THAT(lines_of(named(made, "qit171i"), {TextColumn(u"vfo"), col::chet, pst_text, c[2]}),
                ElementsAre("1|20451000|888|5", "1|20611000|888|10"));
}

TEST_F(SkifTest, TheSkifTerminalsProgrammeAndAssetsGoByCodeAndLine) {
    // 0503324: the lines of one code are numbered in turn, another code starts at 1 again; a total line stays out.
    put(u"k1_324", {col::org_id, col::month_n, col::ved, col::cst, col::kod, col::calc_mark, AmountColumn(u"c5")},
        {"15|12|951|0113990000|95101139900000244000|F|7", "15|12|951|0104910000|95101049100000110121|F|5",
         "15|12|951|0104910000|95101049100000110121|F|3", "15|12|951|0104910000|95101049100000110121|T|15"});
    // Its articles: each code and kind of expense has a subtotal 960 among its articles.
    put(u"k2_324",
        {col::org_id, col::month_n, adm, col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark, c[4]},
        {"15|12|951|951|0104|0104910000|121|990|F|2", "15|12|951|951|0104|0104910000|121|211|F|10",
         "15|12|951|951|0104|0104910000|121|213|F|3", "15|12|951|951|0113|0113990000|244|226|F|4",
         "15|12|951|951|0113|0113990000|244||T|100"});
    // 0503320's off-balance accounts under the account and the line; a line without a name or with amounts only
    // in the columns that are not looked at stays out.
    put(u"g_320",
        {col::org_id, col::month_n, col::str_num, col::chet, TextColumn(u"bal_name"), c[4], c[7], AmountColumn(u"c14")},
        {"15|12|1200|17|Поступления|0|0|3", "15|12|10|01|Имущество|0|5|0", "15|12|20|02||0|9|0",
         "15|12|30|03|Материальные ценности|8|0|0"});
    // 0503368 under the SKIF code of its line, and a line that the map lacks without one.
    put(u"skif368", {TextColumn(u"str_num"), col::kod}, {"010|К10"});
    put(u"g_468", {col::org_id, col::month_n, col::rasdel, col::str_num, c[3], c[4]},
        {"15|12|1|10|5|0", "15|12|1|20|0|1", "15|12|2|10|6|0"});
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    EXPECT_THAT(lines_of(named(made, "qf3241"), {col::cst, adm, col::kod, pst_text, AmountColumn(u"c5")}),
                ElementsAre("0104910000|951|01049100000110121|001|5", "0104910000|951|01049100000110121|002|3",
                            "0113990000|951|01139900000244000|001|7"));
    EXPECT_THAT(lines_of(named(made, "qf3242"), {col::rasd, col::vid, col::eco_st, c[4]}),
                ElementsAre("0104|121|211|10", "0104|121|213|3", "0104|121|960|15", "0104|121|990|2", "0113|244|226|4",
                            "0113|244|960|4"));
    EXPECT_THAT(lines_of(named(made, "qf43002"), {col::chet, c[7], AmountColumn(u"c14")}),
                ElementsAre("01010|5|0", "171200|0|3"));
    EXPECT_THAT(lines_of(named(made, "qf1681"), {col::chet, TextColumn(u"str_num"), c[3], c[4]}),
                ElementsAre("||0|1", "К10|010|5|0"));
    EXPECT_THAT(lines_of(named(made, "qf1682"), {col::chet, c[3]}), ElementsAre("К10|6"));
    EXPECT_THAT(lines_of(named(made, "qf1683")), IsEmpty());  // no organisation row of the second kind
}

TEST_F(SkifTest, TheSkifTerminalsSecondKindGoesWithItsDebtsAndTheIncomesOfItsOwnTable) {
    // 0503369 of both kinds: a debt without a budget code has no debt at its start and goes under "0000"; two such
    // debts of one account are one row; the total and the subtotal lines stay out.
    put(u"g_369",
        {col::org_id, col::month_n, col::kod, TextColumn(u"dk"), col::calc_mark, c[2], c[3], TextColumn(u"kodbk")},
        {"15|12|120511000|д|F|10|2|00011010000000000244", "99|12|120511000|д|F|4|0|", "99|12|120511000|д|F|5|3|",
         "99|12|Всего|д|T|100|0|", "99|12|Итого: 120511000|д|T|1|0|", "99|12|120511000|к|F|7|0|00011010000000000244"});
    // The incomes kept in `kdoh_314`, of the second kind: a line goes with its line number and an amount in c6, c9
    // or c12, in the order of its code.
    write_dbf(resolve_path(folder().path(), u"kdoh_314.dbf"_s),
              table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::str_num),
                        text_field(col::kod, 20), amount_field(c[4]), amount_field(c[6]), amount_field(c[12])},
                       {"99|12|10|00010200000000000110|100|50|0", "99|12|20|00010100000000000110|7|0|0",
                        "99|12|0|00010300000000000110|0|1|0", "15|12|30|00010400000000000110|0|1|0",
                        "99|12|40|00010000000000000110|0|0|2"}));
    SkifStart both = start();
    both.ids[2] = 99;
    SkifSource source(context, both);
    settings.folder = u"out"_s;
    std::vector<Table> made;
    prepare_terminal(source, settings, made);

    const Columns debts{TextColumn(u"c4"), TextColumn(u"vfo"), col::kod, c[2], c[3]};
    EXPECT_THAT(lines_of(named(made, "qf1693"), debts), ElementsAre("1101|1|20511000|10|2"));
    EXPECT_THAT(lines_of(named(made, "qf1694"), debts), ElementsAre("0000|2|20511000|9|0"));
    EXPECT_THAT(lines_of(named(made, "qf1692"), debts), ElementsAre("1101|2|20511000|7|0"));
    EXPECT_THAT(lines_of(named(made, "f_428dv"), {col::kod, c[4], c[6], c[12]}),
                ElementsAre("00010000000000000110|0|0|2", "00010200000000000110|100|50|0"));
}

TEST_F(Settlements125, TheSkifTerminalKeepsTheKindOfSupportAndEightCharacterAccounts) {
    put_settlements();
    settings.administrator = u"001"_s;
    SkifSource source(context, start());
    std::vector<Table> made;
    settlements_125(source, settings, made, Transfer::terminal);
    const Columns columns{col::chet, TextColumn(u"ppp"), adm, col::kod, TextColumn(u"vfo"), korrch, pst};
    // An empty correspondent account is eight zeros and the kind "0"; an administrator other than "000" takes the
    // chapter and the code's own administrator. No subtotals.
    EXPECT_THAT(lines_of(made[0], columns), ElementsAre("120521560|000|000|11105035050000120|0|00000000|1",
                                                        "120521560|000|000|11105035050000120|0|00000000|2"));
    EXPECT_THAT(lines_of(made[1], columns), ElementsAre("120612000|000|000|11111111111111251|0|00000000|1",
                                                        "130302730|000|000|11111111111111999||303|1"));
}

TEST_F(Settlements125, TheSkifTerminalsSpecialAccountsOfEachSectionEndTheirCodesInTheirOwnKinds) {
    // Accounts of the article 000 of every kind of support 1 to 3: receipts (205) end their code in 151, loans given
    // (20702) in 540, the sources' accounts of 301 in 710, while other settlements (30404) keep their own code. A
    // special row is monetary; its kind is its own account's, or "0" without a correspondent account.
    put(u"m_125",
        {col::org_id, col::month_n, TextColumn(u"f_chet"), col::chet, col::kod, korrch, col::k_name, c[6], c[7]},
        {"15|12|120502000|120502000|00011111111111111999||Поселение|1|0",
         "99|12|120702000|220702000|00001030100050000810|120111000|Поселение|5|0",
         "15|12|130404000|130404000|00011111111111111999|120111000|Поставщик|6|0",
         "15|12|130101000|130101000|00001030100050000810|120111000|Банк|0|9"});
    SkifStart both = start();
    both.ids[2] = 99;
    SkifSource source(context, both);
    std::vector<Table> made;
    settlements_125(source, settings, made, Transfer::terminal);
    ASSERT_EQ(made.size(), 3u);
    const Columns columns{col::chet, col::kod, TextColumn(u"vfo"), korrch, pr, col::k_name, pst, c0, c1};
    EXPECT_THAT(lines_of(made[0], columns), ElementsAre("120502000|11111111111111151|0|00000000|ДЕН|Поселение|1|1|0"));
    EXPECT_THAT(lines_of(made[1], columns), ElementsAre("120702000|01030100050000540|2|20111000|ДЕН|Поселение|1|5|0",
                                                        "130404000|11111111111111999|1|20111000|ДЕН|Поставщик|1|6|0"));
    EXPECT_THAT(lines_of(made[2], columns), ElementsAre("130101000|01030100050000710|1|20111000|ДЕН|Банк|1|0|9"));
}

TEST_F(Settlements125, AnAdministratorOtherThan000GoesIntoTheColumnsThatTakeIt) {
    // A settlement of the chapter 951 under the administrator 002, with a correspondent account of cash.
    put_settlements({"15|12|120521560|00211105035050000120|120111000|45000000000|951|Поселение Г|3|0"});
    put(u"kkon_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2]},
        {"15|12|1|140110111|00010102010010000110|10"});
    put(u"g_371", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2]},
        {"15|12|2|00001049100000110000|120451000|5"});
    settings.administrator = u"001"_s;
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    EXPECT_THAT(lines_of(named(made, "qf1101"), {adm, c0}), ElementsAre("001|10"));
    EXPECT_THAT(lines_of(named(made, "qit171"), {adm, pst_text, c[2]}), ElementsAre("001|001|5", "001|888|5"));
    // The settlements' chapter is the counterparty's where it has one, and the administrator is the code's own.
    EXPECT_THAT(lines_of(named(made, "qf1251"), {TextColumn(u"ppp"), adm, korrch, pr, col::k_name, pst}),
                ElementsAre("000|000|00000000|НДН|Поселение А|1", "000|000|00000000|НДН|Поселение Б|2",
                            "951|002|20111000|ДЕН|Поселение Г|1"));
}

TEST_F(SkifTest, TheSkifTerminalLeavesOutTheBalancesDescribedLinesAndMarksTheSourcesAfter750) {
    // 0503320: a line whose own account is the scheme's "**" stays out, whatever its amounts.
    put(u"skif320", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|Б10", "20|Б20", "999|Б999"});
    put(u"k_320", {col::org_id, col::month_n, col::str_num, col::chet, c[7]},
        {"15|12|10|010100000|5", "15|12|20|**|7", "15|12|999||12"});
    // 0503317: an income code with 87 in its group gets 0 after it; the sources' lines above 750 get 57 in the
    // group, and then a code still empty is the sources' total.
    put(u"templ317", {col::rasdel, col::kod},
        {"1|00087123000000000000", "3|", "3|00001050201000000510", "3|00002030000020000720"});
    put(u"kdoh_317", {col::org_id, col::month_n, col::str_num, col::kod, c[6]},
        {"15|12|1000010|00087123000000000000|4"});
    // The expenses take every line, whether the scheme lists its code or not, but the codes of 96.
    put(u"kras_317", {col::org_id, col::month_n, col::str_num, col::kod, c[6]},
        {"15|12|2000020|95101049100000110121|12", "15|12|2000030|00096000000000000000|3"});
    put(u"kist_317", {col::org_id, col::month_n, col::str_num, IntColumn(u"str317"), col::kod, c[6]},
        {"15|12|5200010|500||1", "15|12|5200020|810||2", "15|12|5201140|710|00001050201000000510|3",
         "15|12|5201200|820|00002030000020000720|4"});
    // 0503373 and its reasons join the same map keeping the lines that it lacks, which go without a code; a
    // reason without a chapter or OKTMO has zeros.
    put(u"g_373", {col::org_id, col::month_n, col::rasdel, col::str_num, c[3], c[5], c[1], c[6]},
        {"15|12|1|10|4|1|100|3", "15|12|1|30|6|2|0|0", "15|12|2|10|7|3|50|0"});
    put(u"g2_373", {col::org_id, col::month_n, col::rasdel, col::str_num, c[2], c[3], c[4]},
        {"15|12|1|20|5||", "15|12|1|30|8|951|45000000000"});
    settings.folder = u"out"_s;
    const std::vector<Table> made = terminal();

    EXPECT_THAT(lines_of(named(made, "qf130"), {col::chet, c[7]}), ElementsAre("Б10|5"));
    // The first table holds its columns as c3, c4, c5, the others as c5, c3, c4; after them go the form's other
    // columns, the balances c1 and c2 and the reasons 03 to 06 in c6 to c9, and last the kind of the members' budgets,
    // which these lines do not name.
    EXPECT_THAT(lines_of(named(made, "qf1731")), ElementsAre("|6|0|2|0|0|0|0|0|0|", "Б10|4|0|1|100|0|3|0|0|0|"));
    EXPECT_THAT(lines_of(named(made, "qf1732")), ElementsAre("Б10|3|7|0|50|0|0|0|0|0|"));
    EXPECT_THAT(lines_of(named(made, "qf17321"), {adm, okato, col::chet, c[2]}),
                ElementsAre("000|00000000000|Б20|5", "951|45000000000||8"));
    EXPECT_THAT(lines_of(named(made, "f_428d"), {col::kod, c[6]}), ElementsAre("00087023000000000000|4"));
    EXPECT_THAT(lines_of(named(made, "f_428r"), {col::kod, c[6]}), ElementsAre("95101049100000110121|12"));
    EXPECT_THAT(lines_of(named(made, "f_428i"), {col::kod, IntColumn(u"str317"), c[6]}),
                ElementsAre("00090000000000000000|500|1", "   57|810|2", "00001050201000000510|710|3",
                            "00057030000020000720|820|4"));
}

// 0503317 as this system keeps it: the plan of the consolidated budget in c6 (and its copy c4), the excluded in c7,
// the city districts', the municipal districts', the urban and the rural settlements' in c10, c13, c14 and c15;
// the execution in c17, c19, c20, c23, c26, c27 and c28. The files keep the settlements together.
TEST_F(SkifTest, TheExecutionOf0503317GoesUnderTheColumnsOfTheFiles) {
    put(u"templ317", {col::rasdel, col::kod}, {"1|00010102010010000110", "2|95101049100000110121"});
    // An income planned at 5 000 in the municipal district, 1 200 and 800 in the settlements, of which 4 000, 900
    // and 600 came in; 100 of it is excluded as paid between the budgets.
    put(u"kdoh_317",
        {col::org_id, col::month_n, col::str_num, col::kod, c[4], c[6], c[13], c[14], c[15], c[17], c[19], c[20], c[26],
         c[27], c[28]},
        {"15|12|1000010|00010102010010000110|7000|7000|5000|1200|800|5400|5400|100|4000|900|600"});
    // An expense planned in a rural settlement alone, with nothing spent yet.
    put(u"kras_317", {col::org_id, col::month_n, col::str_num, col::kod, c[4], c[6], c[15]},
        {"15|12|2000010|95101049100000110121|250|250|250"});
    put(u"kist_317", {col::org_id, col::month_n}, {});
    const auto columns = [](int first, int last) {
        Columns all{col::kod};
        for (int n = first; n <= last; ++n) all.push_back(AmountColumn(QString("c%1").arg(n)));
        return all;
    };

    const std::vector<Table> annual = terminal();
    EXPECT_THAT(lines_of(named(annual, "f_428d"), columns(4, 23)),
                ElementsAre("00010102010010000110|7000|0|7000|0|0|0|0|5000|2000|0|5400|0|5400|100|0|0|0|4000|1500|0"));
    EXPECT_THAT(lines_of(named(annual, "f_428r"), columns(4, 23)),
                ElementsAre("95101049100000110121|250|0|250|0|0|0|0|0|250|0|0|0|0|0|0|0|0|0|0|0"));

    const std::vector<Table> forms = per_form();
    EXPECT_THAT(lines_of(named(forms, "qf_428d"), columns(4, 19)),
                ElementsAre("00010102010010000110|7000|7000|0|0|0|5000|2000|0|5400|5400|0|0|0|4000|1500|0"));
    EXPECT_THAT(lines_of(named(forms, "qf_428r"), columns(4, 19)),
                ElementsAre("95101049100000110121|250|250|0|0|0|0|250|0|0|0|0|0|0|0|0|0"));
}

// The territory's balance keeps the start of the year in c5 to c15 (c12 the municipal district's, c13 and c14 the
// settlements') and the end of the period in c18 to c28; its certificate of off-balance accounts the start in c5 to
// c14 and the end in c16 to c25. A line that the year closed, with nothing at its end, goes with its start, under
// the columns as the form keeps them; a line of nothing stays behind.
TEST_F(SkifTest, TheBalanceOf0503320SendsTheLinesThatTheYearClosed) {
    put(u"skif320", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|Б10", "270|Б270", "30|Б30"});
    put(u"k_320", {col::org_id, col::month_n, col::str_num, col::chet, c[3], c[5], c[12], c[13]},
        {"15|12|270|020700000|400000|400000|400000|0", "15|12|10|010100000|0|0|0|0",
         "15|12|30|010200000|25000|25000|0|25000"});
    put(u"skif3202", {TextColumn(u"c2"), TextColumn(u"c3")}, {"01|010", "02|090"});
    put(u"g_320", {col::org_id, col::month_n, col::str_num, col::chet, TextColumn(u"bal_name"), c[4], c[5], c[11]},
        {"15|12|90|02|Гарантии|3000000|3000000|3000000", "15|12|10|01|Имущество|0|0|0"});
    settings.folder = u"out"_s;
    const std::vector<Table> annual = terminal();
    EXPECT_THAT(lines_of(named(annual, "qf130"), {col::chet, c[3], c[5], c[12], c[13], AmountColumn(u"c18")}),
                ElementsAre("Б270|400000|400000|400000|0|0", "Б30|25000|25000|0|25000|0"));
    EXPECT_THAT(lines_of(named(annual, "qf43002"), {col::chet, c[4], c[5], c[11]}),
                ElementsAre("02090|3000000|3000000|3000000"));
    // The per-form file sends the certificate's columns c4 to c39 as c1 to c36.
    EXPECT_THAT(lines_of(named(per_form(), "qf43002"), {col::chet, c[1], c[2], c[8]}),
                ElementsAre("02090|3000000|3000000|3000000"));
}

TEST_F(SkifTest, AMissingMapOfTheBalanceOrOfTheAssetsStopsTheTransfer) {
    // A year folder that the scheme update has not reached: a balance without its map would go with no line, and
    // the assets without their codes, in a file that looks complete. The transfer stops where the map is read.
    struct Case {
        const char* map;
        void (*prepare)(SkifSource&, const SkifSettings&, std::vector<Table>&);
        const char* last_made;  // the table made just before the map is read
        const char* not_made;   // the first table that needs the map
    };
    for (const Case& test :
         {Case{"skif368", prepare_per_form, "qf1821", "qf1681"}, Case{"skif368", prepare_terminal, "qf1823", "qf1681"},
          Case{"skif320", prepare_terminal, "qf3242", "qf130"}}) {
        SCOPED_TRACE(test.map);
        ASSERT_TRUE(QFile::remove(resolve_path(folder().path(), QString::fromLatin1(test.map) + u".dbf"_s)) ||
                    !folder().has(QString::fromLatin1(test.map)));
        SkifSource source(context, start());
        std::vector<Table> made;
        ASSERT_THROW(test.prepare(source, settings, made), Stopped);
        EXPECT_EQ(dialogs.messages.back(), "возврат: Выполните в Сервисе Обновление схем отчетов");
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.back().name().toStdString(), test.last_made);
        EXPECT_FALSE(std::ranges::any_of(made, [&](const Table& table) { return table.name() == test.not_made; }));
    }
}

TEST_F(SkifTest, TheSecondKindsExecutionMergesItsTotalsAndMasksThem) {
    // The layout of 0503364 for the budget's row of the second kind, which no form of this system keeps.
    write_dbf(resolve_path(folder().path(), u"templ382.dbf"_s),
              table_of({integer_field(col::rasdel), integer_field(col::str_num), text_field(col::maska, 30),
                        integer_field(IntColumn(u"kol_zn"))},
                       {"1|10|..x..|3", "1|20|..x..|3", "2|200|x....|0", "4|500||0"}));
    write_dbf(
        resolve_path(folder().path(), u"g_382.dbf"_s),
        table_of({integer_field(col::org_id), integer_field(col::month_n), integer_field(col::rasdel),
                  integer_field(col::str_num), text_field(col::kod, 20), logical_field(col::calc_mark),
                  amount_field(c[3]), amount_field(c[4]), amount_field(c[5])},
                 {"99|12|1|10||T|200|50|0", "99|12|1|20||T|100|100|10", "99|12|1|30|00010100000000000000|F|30|20|0",
                  "99|12|2|200||T|9|3|0", "99|12|3|450||T|0|0|4", "99|12|2|210|95101029900000211|F|6|6|0",
                  "99|12|4|500||T|5|1|0", "99|12|4|510|00001050201000000510|F|0|0|0",
                  "99|12|4|520|00001050201000000610|F|0|-2|0", "15|12|1|30|00010100000000000000|F|1|1|1"}));
    SkifStart both = start();
    both.ids[2] = 99;
    SkifSource source(context, both);
    settings.folder = u"out"_s;
    std::vector<Table> made;
    prepare_terminal(source, settings, made);

    const Columns shown{col::kod, c[3], c[4], c[5], c[6], col::maska};
    // Both total lines of the incomes are one row 850; its mask empties column 5 after the percentage of the
    // sums, 150 of 300. Two thirds are 66.67 per cent.
    EXPECT_THAT(lines_of(named(made, "qf1821"), shown),
                ElementsAre("101|30|20|0|66.67|99999", "850|300|150|0|50|..x.."));
    // A total of line 200 is 960 and another 790; a plan of 0 has no percentage; a line without a scheme row has
    // no mask; the mask of line 200 empties the plan after its percentage.
    EXPECT_THAT(lines_of(named(made, "qf1822"), shown),
                ElementsAre("211|6|6|0|100|99999", "790|0|0|4|0|", "960|0|3|0|33.33|x...."));
    EXPECT_THAT(lines_of(named(made, "qf1823"), shown), ElementsAre("850|5|1|0|20|", "610|0|-2|0|0|99999"));
}

// The institutions' report of an institution that has rows of the kinds of support 2, 4 and 7 in the directory.
TEST(SkifAccounting, TablesOfEachKindOfSupportNumberAndMarkTheirRows) {
    DemoContext demo;
    demo.context.settings.qmembud.ved_bud = QString();  // no chief administrator's code: the own INN is taken
    const QString inn = demo.context.inn();
    const SupportKinds kinds(demo.folder());
    const auto mark = [&](Funding kind) { return kinds.plat_mark(kind).toStdString(); };
    demo.put(u"org", {col::id, col::inn, col::plat_mark},
             {"101|" + inn.toStdString() + "|" + mark(Funding::own_income),
              "102|" + inn.toStdString() + "|" + mark(Funding::state_assignment),
              "103|" + inn.toStdString() + "|" + mark(Funding::medical_insurance)});
    // Two bank accounts of one account, B before A.
    demo.put(u"g_779", {col::org_id, col::month_n, col::rasdel, col::chet, TextColumn(u"bchet"), c[3]},
             {"101|12|1|220111000|B|5", "101|12|1|220111000|A|7", "101|12|1|220111000|C|0"});
    demo.put(u"templ768", {col::str_num, col::rasdel}, {"10|1", "20|3"});
    demo.put(u"g_768", {col::org_id, col::month_n, col::str_num, col::chet, c[4]},
             {"102|12|10|410611Х00|3", "102|12|20|410611Х00|4"});
    demo.put(u"m_725", {col::org_id, col::month_n, col::chet, TextColumn(u"f_chet"), korrch, col::k_name, c[6]},
             {"103|12|720511000|720511000|720111000|Поставщик|9", "102|12|420511120|420511120|420111000|Банк|2"});
    demo.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[3]}, {"102|12|10|100"});
    // A change of the balance by the reason 03 goes with that reason's column beside the change in all.
    demo.put(u"g_773", {col::org_id, col::month_n, col::rasdel, col::str_num, c[3], c[6]}, {"102|12|1|10|5|5"});
    // A reason's chapter and OKTMO go whole; a reason without them has zeros, eight of them for the OKTMO.
    demo.put(u"g2_773", {col::org_id, col::month_n, col::rasdel, col::str_num, c[2], c[3], c[4]},
             {"102|12|1|10|5|951|45000000000", "102|12|1|20|3||"});
    const std::vector<Table> made = accounting_tables(demo);
    const auto table = [&](const char* name) -> const Table& { return named(made, name); };
    // The subtotal with its blank bank account first, then A numbered 2, then B numbered 1.
    EXPECT_THAT(lines_of(table("qf779d1"),
                         {TextColumn(u"vuch"), TextColumn(u"vfo"), col::chet, TextColumn(u"bchet"), pst_text, c[3]}),
                ElementsAre("000|2|20111000||888|12", "000|2|20111000|A|002|7", "000|2|20111000|B|001|5"));
    EXPECT_THAT(lines_of(table("qf779d4"), {TextColumn(u"vfo"), col::chet, c[3]}), ElementsAre("2|88888888|12"));
    EXPECT_THAT(lines_of(table("qf779t4")), IsEmpty());
    // The Cyrillic letter of an account is written as the Latin one.
    EXPECT_THAT(lines_of(table("qf768z1"), {TextColumn(u"vfo"), col::chet, c[4]}), ElementsAre("4|10611X00|3"));
    EXPECT_THAT(lines_of(table("qf768z3"), {col::chet}), ElementsAre("410611X00020"));
    // The settlements of the assignment are monetary by the scheme's condition; the medical insurance's are sent
    // with no table.
    EXPECT_THAT(lines_of(table("qf125z"), {col::chet, TextColumn(u"kosgu"), korrch, pr, col::k_name, pst_text, c0}),
                ElementsAre("20511|120|20111000|ДЕН||888|2", "20511|120|20111000|ДЕН|Банк|001|2"));
    EXPECT_TRUE(std::ranges::none_of(made, [](const Table& t) { return t.name() == "qf125m"; }));
    // A 0503730 without a 0503830: the table of the latter is there, and empty.
    EXPECT_THAT(lines_of(table("qf130"), {col::chet, c0}), ElementsAre("010|100"));
    EXPECT_THAT(lines_of(table("qf830")), IsEmpty());
    EXPECT_THAT(lines_of(table("qf773v1"), {col::chet, c[3], c[4], c[6]}), ElementsAre("010|5|0|5"));
    EXPECT_THAT(lines_of(table("qf773v3"), {col::chet, adm, okato, c[2]}),
                ElementsAre("010|951|45000000000|5", "020|000|00000000|3"));
}

// The tables of the institutions' report that take one kind, or every kind one after the other.
TEST(SkifAccounting, FormsOfTheAssignmentAndOfEveryKindGoByTheirCodes) {
    DemoContext demo;
    demo.context.settings.qmembud.ved_bud = QString();
    const std::string inn = demo.context.inn().toStdString();
    const SupportKinds kinds(demo.folder());
    const auto mark = [&](Funding kind) { return kinds.plat_mark(kind).toStdString(); };
    demo.put(u"org", {col::id, col::inn, col::plat_mark},
             {"101|" + inn + "|" + mark(Funding::own_income), "102|" + inn + "|" + mark(Funding::state_assignment),
              "103|" + inn + "|" + mark(Funding::other_purposes)});
    // 0503710: the lines of an account and article are one, with "888"; the second part stays out.
    demo.put(u"k_710", {col::org_id, col::month_n, IntColumn(u"rasds"), col::chet, c[2], c[3]},
             {"102|12|1|140120211|5|0", "102|12|1|140120213|1|0", "102|12|1|140120211|0|2", "102|12|2|140120211|9|0"});
    // The off-balance accounts of 0503730 under the scheme's account and the line; a line the scheme does not
    // name stays out. The receipts of what the institution earns stand only at the end of the period, in its
    // seventh column, and the total beside them.
    demo.put(u"temps730", {col::str_num, col::chet, TextColumn(u"bal_name")},
             {"10|01|Имущество", "20|02|", "30|17|Поступления"});
    demo.put(u"g_730", {col::org_id, col::month_n, col::str_num, c[4], c[10], c[11]},
             {"102|12|10|5|0|0", "102|12|20|1|0|0", "102|12|30|0|4|4"});
    // 0503769: an article's debts are one line, its increases summed as its balances are; sections 3 and 4 keep
    // only the synthetic account; a debt goes under the section of its budget code, after the administrator, and
    // one without a code under "0000"; the computed line stays out. A debt that the year brought, with nothing at
    // its start, goes with its increase and its end.
    demo.put(
        u"g_769",
        {col::org_id, col::month_n, col::rasdel, col::chet, TextColumn(u"dk"), TextColumn(u"kodbk"), col::calc_mark,
         c[2], c[3], c[5], c[9]},
        {"102|12|1|120511000|д|00011010000000000244|F|5|0|1|6", "102|12|3|120611000|д|00011010000000000244|F|2|0|0|2",
         "102|12|4|140110000|д||F|3|0|0|3", "102|12|1|120511000|д|00011010000000000244|F|4|0|2|6",
         "102|12|1|130211000|к|00011010000000000244|F|7|0|0|7", "102|12|1|120511000|д|00011010000000000244|T|100|0|0|0",
         "102|12|1|130221000|к|00011010000000000244|F|0|0|8|8", "102|12|1|130211000|к|00007010000000000111|F|2|0|0|2"});
    // 0503737 under the accounts of its lines; a line the map lacks stays out. The expenses of line 200, 9 in all,
    // stand by their analytic codes beside the total.
    demo.put(u"skif737", {IntColumn(u"ctr"), col::chet}, {"10|0101", "200|200"});
    demo.put(u"k_737", {col::org_id, col::month_n, col::str_num, TextColumn(u"str_kod"), c[4], c[5]},
             {"102|12|10||3|0", "102|12|20||1|0", "101|12|10||0|2", "102|12|200||9|0", "102|12|200|244|4|0",
              "102|12|200|111|5|0"});
    // 0503761 numbered by its place; 0503766 numbered within each target article.
    demo.put(u"g_761", {col::org_id, col::month_n, col::k_name, col::kod, c[3]},
             {"102|12|Школа №1|01|5", "102|12|Школа №2|02|0", "102|12|Детский сад|03|2"});
    demo.put(u"g_766", {col::org_id, col::month_n, col::cst, col::k_name, c[4], c[5]},
             {"102|12|0110000000|Программа Б|3|0", "102|12|0110000000|Программа А|1|0",
              "102|12|0220000000|Программа В|0|4"});
    // 0503738 and 0503771: every kind in one table, kind after kind. The expenses of the article "000" go by their
    // kinds of expense; the total, which has no article, stays out.
    demo.put(u"kras_738", {col::org_id, col::month_n, col::eco_st, col::vid, c[4]},
             {"102|12|000|244|5", "102|12|000|111|3", "102|12|||9", "101|12|310||1", "103|12|211||2"});
    demo.put(u"g_771", {col::org_id, col::month_n, col::kod, col::chet, c[2]},
             {"102|12|00001049100000110000|120451000|5", "102|12|00001049100000110000|120451000|7",
              "102|12|00001049100000110000|120461000|2", "101|12|00001049100000110000|220451000|4"});
    const std::vector<Table> made = accounting_tables(demo);
    const auto table = [&](const char* name) -> const Table& { return named(made, name); };
    const TextColumn vfo{u"vfo"}, kosgu{u"kosgu"};

    EXPECT_THAT(lines_of(table("qf1101"), {vfo, col::chet, kosgu, pst_text, c[2], c[3]}),
                ElementsAre("1|40120|211|888|5|2", "1|40120|213|888|1|0"));
    EXPECT_THAT(lines_of(table("qf1302"), {col::chet, c[4], c[10], c[11]}), ElementsAre("01010|5|0|0", "17030|0|4|4"));
    EXPECT_THAT(lines_of(table("qf169z"), {vfo, TextColumn(u"c4"), col::kod, c[2], c[5], c[9]}),
                ElementsAre("4|0000|401zz000|3|0|3", "4|1101|20511000|9|3|12", "4|1101|206ss000|2|0|2"));
    EXPECT_THAT(lines_of(table("qf769z"), {vfo, TextColumn(u"c4"), col::kod, c[2], c[5], c[9]}),
                ElementsAre("4|0701|30211000|2|0|2", "4|1101|30211000|7|0|7", "4|1101|30221000|0|8|8"));
    EXPECT_THAT(lines_of(table("qf736"), {vfo, col::chet, TextColumn(u"str_kod"), c[4]}),
                ElementsAre("4|0101||3", "4|200||9", "4|200|111|5", "4|200|244|4"));
    EXPECT_THAT(lines_of(table("qf737"), {vfo, col::chet, c[5]}), ElementsAre("2|0101|2"));
    EXPECT_THAT(lines_of(table("qf161"), {pst_text, col::kod, c[3]}),
                ElementsAre("001|Школа №1 01|5", "002|Детский сад 03|2"));
    EXPECT_THAT(lines_of(table("qf766"), {col::cst, col::k_name, pst_text}),
                ElementsAre("0110000000|Программа А|001", "0110000000|Программа Б|002", "0220000000|Программа В|001"));
    EXPECT_THAT(lines_of(table("qf138"), {vfo, kosgu, col::vid, c[4]}),
                ElementsAre("2|310||1", "4|000|111|3", "4|000|244|5", "5|211||2"));
    // The kind of support of 0503771 is the account's first digit.
    EXPECT_THAT(lines_of(table("qf771"), {vfo, col::kod, pst_text, c[2]}),
                ElementsAre("2|20451000|001|4", "1|20451000|001|5", "1|20451000|002|7", "1|20461000|001|2"));
}

// The institutions' tables that join a form to its SKIF line map, the cash of the treasury and of the cash desk, and
// the borrowings, numbered within each stretch of one account.
TEST(SkifAccounting, LinesGoUnderTheirMapsCodesAndEachStretchOfAnAccountIsNumberedAnew) {
    DemoContext demo;
    demo.context.settings.qmembud.ved_bud = QString();
    const std::string inn = demo.context.inn().toStdString();
    const SupportKinds kinds(demo.folder());
    demo.put(u"org", {col::id, col::inn, col::plat_mark},
             {"102|" + inn + "|" + kinds.plat_mark(Funding::state_assignment).toStdString()});
    // 0503721: a line the map lacks, the control line, a line without amounts and another month stay out; a total
    // line goes with the others.
    demo.put(u"skif721", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|010", "30|030", "160|160", "999|999"});
    demo.put(u"k_721", {col::org_id, col::month_n, col::str_num, col::calc_mark, c[4], c[5], c[6], c[7]},
             {"102|12|10|F|0|7|1|8", "102|12|20|F|1|0|0|1", "102|12|999|F|0|3|0|3", "102|12|30|F|0|0|0|0",
              "102|11|30|F|0|2|0|2", "102|12|160|T|0|7|0|7"});
    // 0503776: a line the map lacks goes without a code; the control line stays out.
    demo.put(u"skif776", {col::str_num, col::kod}, {"10|К010", "999|К999"});
    demo.put(u"g_776", {col::org_id, col::month_n, col::str_num, c[3], c[4], c[5]},
             {"102|12|10|5|0|0", "102|12|20|0|3|0", "102|12|999|9|0|0", "102|12|30|0|0|0"});
    // 0503779: the treasury's account with its subtotal, the cash desk without a bank account, and a computed line
    // that stays out of the tables and of the total of all sections.
    demo.put(u"g_779",
             {col::org_id, col::month_n, col::rasdel, col::chet, TextColumn(u"bchet"), col::calc_mark, c[3], c[5]},
             {"102|12|2|420111000|L1|F|100|150", "102|12|3|420134000||F|0|5", "102|12|2|420111000||T|100|150"});
    // 0503830's off-balance accounts go under the scheme's account and the line, in the column `kod`.
    demo.put(u"temps730", {col::str_num, col::chet, TextColumn(u"bal_name")}, {"10|01|Имущество", "20|02|"});
    demo.put(u"g_830", {col::org_id, col::month_n, col::str_num, c[4], c[11]}, {"102|12|10|5|5", "102|12|20|1|1"});
    // 0503772's borrowings: the number starts again whenever the account changes, also back to an earlier one; the
    // dates are written day first; a line without amounts and a computed one stay out.
    const ColumnName given{u"c4"}, due{u"c7"};
    demo.put(u"g3_772",
             {col::org_id, col::month_n, col::chet, TextColumn(u"c2"), given, c[5], c[6], due, col::calc_mark},
             {"102|12|120711000|Кредит|2026-03-15|100|50|2027-03-15|F", "102|12|120711000|Кредит||0|20||F",
              "102|12|120721000|Заем||10|0||F", "102|12|120711000|Кредит||30|0||F", "102|12|120711000|Кредит||0|0||F",
              "102|12|120711000|Итого||140|70||T"});
    const std::vector<Table> made = accounting_tables(demo);
    const auto table = [&](const char* name) -> const Table& { return named(made, name); };
    const TextColumn vfo{u"vfo"}, bchet{u"bchet"};

    EXPECT_THAT(lines_of(table("qf121"), {col::chet, c0, c1, AmountColumn(u"c2"), AmountColumn(u"c3")}),
                ElementsAre("010|0|7|1|8", "160|0|7|0|7"));
    EXPECT_THAT(lines_of(table("qf776"), {TextColumn(u"str_num"), c[3], c[4], c[5]}),
                ElementsAre("|0|3|0", "К010|5|0|0"));
    EXPECT_THAT(lines_of(table("qf779z1")), IsEmpty());
    EXPECT_THAT(lines_of(table("qf779z2"), {vfo, col::chet, bchet, pst_text, c[3], c[5]}),
                ElementsAre("4|20111000||888|100|150", "4|20111000|L1|001|100|150"));
    EXPECT_THAT(lines_of(table("qf779z3"), {vfo, col::chet, bchet, pst_text, c[5]}),
                ElementsAre("4|20134000||001|5", "4|20134000||888|5"));
    EXPECT_THAT(lines_of(table("qf779z4"), {vfo, col::chet, bchet, c[3], c[5]}), ElementsAre("4|88888888||100|155"));
    EXPECT_THAT(lines_of(table("qf8302"), {col::kod, c[4], c[11]}), ElementsAre("01010|5|5"));
    EXPECT_THAT(lines_of(table("qf772"), {vfo, col::kod, TextColumn(u"c2"), TextColumn(u"c4"), c[5], c[6],
                                          TextColumn(u"c7"), pst_text}),
                ElementsAre("1|20711000|Кредит|15.03.2026|100|50|15.03.2027|001", "1|20711000|Кредит||0|20||002",
                            "1|20721000|Заем||10|0||001", "1|20711000|Кредит||30|0||001"));
}

// A school's Skif3 tables from rows put for the test.
class Skif3Tables : public testing::Test, public DemoContext {
protected:
    Skif3Tables() : DemoContext(demo::Role::school) { context.settings.qmembase.month_bas = december; }

    // `second_kind`: the organisation row of the second kind of support, none by default.
    std::vector<Table> made(int second_kind = 0) {
        SkifStart start{.inn = demo::school.inn.toString()};
        start.ids[1] = demo::school.id;
        start.ids[2] = second_kind;
        SkifSource source(context, start);
        std::vector<Table> tables;
        prepare_skif3(source, settings, tables);
        return tables;
    }

    const std::string id = std::to_string(demo::school.id);
    SkifSettings settings{.report_code = u"МНЦП"_s};
};

TEST_F(Skif3Tables, TheBudgetBodysFormsGoUnderTheirCodes) {
    // 0503121: a line that the map lacks and the control line are left out.
    put(u"skif121", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|К10"});
    put(u"k_121", {col::org_id, col::month_n, col::str_num, c[4], c[5], c[6]},
        {id + "|12|10|5|1|6", id + "|12|20|5|0|5", id + "|12|999|5|0|5"});
    // 0503110: a row of no section with KOSGU "000" stands in both the incomes and the expenses; a row with
    // amounts only in the accounts of the result gives none.
    put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2], c[4], c[6]},
        {id + "|12|0|130405000||4|0|0", id + "|12|1|140110130|00011302995030000130|0|0|9"});
    // 0503127: with plans on detail rows the computed row loses its plan; each code ends with its "960" row; a
    // source code with "И" has no plan and no unexecuted amount.
    put(u"kras_127",
        {col::org_id, col::month_n, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark, AmountColumn(u"plan"),
         AmountColumn(u"fact")},
        {id + "|12|0702|0110000000|611|241|F|100|90", id + "|12|0702|0110000000|611|200|T|100|90",
         // This system keeps no article: a line with its kind of expense stands, the total of all does not.
         id + "|12|0702|0110000000|244||F|50|40", id + "|12|||||T|150|130"});
    put(u"kist_127", {col::org_id, col::month_n, col::str_num, col::kod, AmountColumn(u"plan"), AmountColumn(u"saldo")},
        {id + "|12|5200020|000И0500000000000600|7|7"});
    // 0503177: a federal article keeps its code; another is replaced, and the user is told where.
    put(u"statya", {col::cst, FlagColumn(u"voc_fed")}, {"0110000000|F", "0220000000|T"});
    put(u"g_177", {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4]},
        {id + "|12|10|074|0702|0110000000|611|241|5", id + "|12|20|074|0702|0220000000|611|241|3"});
    // 0503184: its incomes and its sources, which this system keeps as a section of one table, and their total.
    put(u"mdoh_184", {col::org_id, col::month_n, col::rasdel, col::kod, c[4]},
        {id + "|12|1|00010102010010000110|7", id + "|12|3|00001050201050000510|-2"});
    const std::vector<Table> tables = made();

    EXPECT_THAT(lines_of(named(tables, "qf121"), {col::str_num, TextColumn(u"str_kod"), c0, c1, c[2], c[3]}),
                ElementsAre("10|К10|5|0|1|6"));
    EXPECT_THAT(lines_of(named(tables, "qf1841"), {col::kod, c[4]}), ElementsAre("10102010010000110|7"));
    EXPECT_THAT(lines_of(named(tables, "qf1842"), {col::kod, c[4]}), ElementsAre("01050201050000510|-2"));
    EXPECT_THAT(lines_of(named(tables, "qf1843"), {col::kod, c[4]}), ElementsAre("00000000000000960|5"));
    EXPECT_THAT(lines_of(named(tables, "qf1101"), {TextColumn(u"vfo"), col::chet, TextColumn(u"st"), c0}),
                ElementsAre("1|30405|000|4"));
    EXPECT_THAT(lines_of(named(tables, "qf1102"), {TextColumn(u"vfo"), col::chet, col::rasd, c0}),
                ElementsAre("1|30405|0000|4"));
    EXPECT_THAT(lines_of(named(tables, "qras"), {TextColumn(u"st"), c0, c[5], col::calc_mark}),
                ElementsAre("|50|40|F", "960|50|40|F", "200|0|90|T", "241|100|90|F", "960|100|180|F"));
    EXPECT_EQ(named(tables, "qras").front()[col::cst], "0110000000");
    EXPECT_THAT(lines_of(named(tables, "qist"), {col::kod, c0, c[5]}), ElementsAre("И0500000000000600|0|0"));
    EXPECT_THAT(lines_of(named(tables, "qf177"), {col::cst, TextColumn(u"str_num"), c[4]}),
                ElementsAre("0000000|010|5", "0220000000|020|3"));
    EXPECT_THAT(dialogs.messages, testing::Contains("Внимание!: В ф.0503177 нефедеральные целевые статьи будут "
                                                    "заменены на \"0000000\" по строкам: 010-0110000000"));
}

// The lines of the sources that have no code of their own, the total and the change of the balances by settlements,
// go under the codes of the delivered map, each apart: 811 and 812 make 810, which with 820 makes 800 and the total.
TEST_F(Skif3Tables, TheSourcesLinesWithoutACodeKeepTheirOwnSkifCodes) {
    put(u"kist_127",
        {col::org_id, col::month_n, col::str_num, col::calc_mark, AmountColumn(u"k_fact"), AmountColumn(u"fact")},
        {id + "|12|8110000|F|-30.50|-30.50", id + "|12|8120000|F|10.25|10.25", id + "|12|8100000|T|-20.25|-20.25",
         id + "|12|8000000|T|-20.25|-20.25", id + "|12|5000010|T|-20.25|-20.25"});
    EXPECT_THAT(lines_of(named(made(), "qist"), {col::kod, c[1], c[4]}),
                ElementsAre("00000000000000800|-20.25|-20.25", "00000000000000810|-20.25|-20.25",
                            "00000000000000811|-30.5|-30.5", "00000000000000812|10.25|10.25",
                            "90000000000000000|-20.25|-20.25"));
}

// The change of the balances (700) bears in the form the code of the internal sources (520); the file keeps the two
// lines apart, the change under its own line number, and does not add them together under one code.
TEST_F(Skif3Tables, TheChangeOfTheBalancesStaysApartFromTheInternalSources) {
    put(u"kist_127",
        {col::org_id, col::month_n, col::str_num, col::kod, col::calc_mark, AmountColumn(u"k_fact"),
         AmountColumn(u"fact")},
        {id + "|12|5200020|00001000000000000000|T|100|100", id + "|12|5201100|00001000000000000000|T|-30.75|-30.75",
         id + "|12|5201120|00001050000000000500|T|-50|-50"});
    EXPECT_THAT(
        lines_of(named(made(), "qist"), {col::kod, c[1], c[4]}),
        ElementsAre("00000000000000700|-30.75|-30.75", "01000000000000000|100|100", "01050000000000500|-50|-50"));
}

TEST_F(Skif3Tables, TheCashTheClosingAndTheExecutionOf127GoByTheirKeys) {
    // 0503178 of the budget activity: an account whose rows stand apart is numbered anew at each stretch; its "888"
    // sums them all; a computed row of a bank account stays out, and section 3 stands under eight eights.
    put(u"g_178", {col::org_id, col::month_n, col::rasdel, col::calc_mark, col::chet, TextColumn(u"bchet"), c[3]},
        {id + "|12|1|F|120111000|A|1", id + "|12|1|F|120134000|B|2", id + "|12|1|F|120111000|C|4",
         id + "|12|1|T|120111000||7", id + "|12|3|T|||7"});
    // 0503110's section 3: a code cut to its scheme's four characters and then its article; an empty code.
    put(u"templ10", {col::rasdel, IntColumn(u"kol_zn_ex")}, {"1|10", "2|11", "3|4"});
    put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2]},
        {id + "|12|3|110500000|00001050201100000510|6", id + "|12|3|110500000||2"});
    // 0503127's incomes: two rows of one code add up, the total stands beside them, a line with no plan and no
    // execution but its total in `fact` stays out.
    put(u"kdoh_127",
        {col::org_id, col::month_n, col::kod, col::calc_mark, AmountColumn(u"plan"), AmountColumn(u"b_fact"),
         AmountColumn(u"fact"), AmountColumn(u"saldo")},
        {id + "|12|00010102010010000110|F|100|90|90|10", id + "|12|00010102010010000110|F|50|20|20|30",
         id + "|12|00085000000000000000|T|150|110|110|40", id + "|12|00011302995030000130|F|0|0|5|0"});
    // Its expenses without any plan on the detail lines: the computed line keeps its plan and limit and loses its
    // execution; the code's "960" sums them. The result of the execution, line 4500000, goes apart.
    put(u"kras_127",
        {col::org_id, col::month_n, col::str_num, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark,
         AmountColumn(u"plan"), AmountColumn(u"limit"), AmountColumn(u"k_fact"), AmountColumn(u"b_fact"),
         AmountColumn(u"fact"), AmountColumn(u"p_saldo"), AmountColumn(u"l_saldo")},
        {id + "|12|2000|0702|0110000000|611|241|F|0|0|0|30|30|0|0",
         id + "|12|2001|0702|0110000000|611|200|T|80|70|0|30|30|50|40", id + "|12|4500000|||||T|9|0|3|4|7|0|0"});
    settings.administrator = u"074"_s;
    const std::vector<Table> tables = made();

    const Columns cash{adm, TextColumn(u"vfo"), col::chet, TextColumn(u"bchet"), pst_text, c[3]};
    EXPECT_THAT(lines_of(named(tables, "qf178b1"), cash),
                ElementsAre("074|1|20111000||888|5", "074|1|20111000|A|001|1", "074|1|20111000|C|001|4",
                            "074|1|20134000||888|2", "074|1|20134000|B|001|2"));
    EXPECT_THAT(lines_of(named(tables, "qf178b3"), {adm, col::chet, c[3]}), ElementsAre("074|88888888|7"));
    EXPECT_THAT(lines_of(named(tables, "qf1103"), {TextColumn(u"vfo"), col::kod, col::chet, TextColumn(u"st"), c0}),
                ElementsAre("1|00000000000000|10500|000|2", "1|01050000000000510|10500|000|6"));
    EXPECT_THAT(lines_of(named(tables, "qdox"), {adm, col::kod, c0, c1, c[2], c[3], c[4], c[5]}),
                ElementsAre("074|10102010010000110|150|0|110|0|110|40", "074|85000000000000000|150|0|110|0|110|40"));
    EXPECT_THAT(lines_of(named(tables, "qras"),
                         {TextColumn(u"st"), c0, c1, c[2], c[3], c[4], c[5], c[6], c[7], col::calc_mark}),
                ElementsAre("200|80|70|0|0|0|0|0|0|T", "241|0|0|0|30|0|30|0|0|F", "960|80|70|0|30|0|30|0|0|F"));
    EXPECT_THAT(lines_of(named(tables, "qras450"), {adm, col::kod, c0, c1, c[2], c[3], c[4], c[5], c[6], c[7]}),
                ElementsAre("074|00000000000000790|0|0|3|4|0|7|0|0"));
}

TEST_F(Skif3Tables, TheSecondKindsExecutionAndTheNotesGoByTheirCodes) {
    // 0503137 of the second kind: its columns 4 to 9 are the file's c0 to c5; a line whose only amount is the
    // unexecuted part stays out; empty codes of expenses become zeros; the result and the sources go apart,
    // a source without a map row under its own code, the control line not at all.
    // The rows of the month of the school's organisation row, with `fields` after the row and the month.
    const auto write = [&](const char* name, Fields fields, const Lines& lines) {
        fields.insert(fields.begin(), {integer_field(col::org_id), integer_field(col::month_n)});
        write_dbf(resolve_path(folder().path(), QString::fromLatin1(name) + u".dbf"_s), table_of(fields, lines));
    };
    write("kdoh_137",
          Fields{text_field(col::kod, 20), amount_field(c[4]), amount_field(c[6]), amount_field(c[8]),
                 amount_field(c[9])},
          {id + "|12|00020202999050000150|10|8|8|2", id + "|12|00020202999050000151|0|0|0|5"});
    write(
        "kras_137",
        Fields{integer_field(col::str_num), text_field(col::rasd, 4), text_field(col::cst, 10), text_field(col::vid, 3),
               text_field(col::eco_st, 3), amount_field(c[4]), amount_field(c[6]), amount_field(c[8])},
        {id + "|12|2000||||241|5|5|0", id + "|12|4500000|||||0|3|3"});
    write_dbf(resolve_path(folder().path(), u"skif127.dbf"_s),
              table_of({integer_field(col::str_num), text_field(col::kod, 20)}, {"7000000|00000000000000700"}));
    write("kist_137",
          Fields{integer_field(col::str_num), text_field(col::kod, 20), amount_field(c[4]), amount_field(c[6])},
          {id + "|12|5555555|00001050201050000510|-2|-2", id + "|12|7000000|00001050000000000000|1|1",
           id + "|12|9999999||4|4"});
    // 0503162: the results of one code numbered within it; 0503163's sections; 0503166 numbered within an article.
    put(u"g_162", {col::org_id, col::month_n, col::kod, col::k_name, col::calc_mark, c[4], c[5]},
        {id + "|12|001|Результат А|F|5|0", id + "|12|001|Результат Б|F|0|2", id + "|12|001|Всего|T|5|2",
         id + "|12|002|Результат В|F|0|0"});
    put(u"g_163", {col::org_id, col::month_n, col::rasdel, col::kod, c[2], c[4]},
        {id + "|12|2|00001130000000000000|3|0", id + "|12|3|0105|0|4"});
    put(u"g_166", {col::org_id, col::month_n, col::cst, col::k_name, col::calc_mark, c[4], c[5]},
        {id + "|12|0110000000|Программа А|F|1|0", id + "|12|0110000000|Программа Б|F|0|2",
         id + "|12|0220000000|Программа В|F|3|0", id + "|12|0220000000|Всего|T|3|0"});
    const std::vector<Table> tables = made(demo::school.id);

    const Columns executed{c0, c1, c[2], c[3], c[4], c[5]};
    EXPECT_THAT(lines_of(named(tables, "qf1371"), Columns{col::kod} + executed),
                ElementsAre("20202999050000150|10|0|8|0|8|2"));
    EXPECT_THAT(
        lines_of(named(tables, "qf13712"), Columns{col::rasd, col::cst, col::vid, TextColumn(u"st")} + executed),
        ElementsAre("0000|0000000|000|241|5|0|5|0|0|0"));
    EXPECT_THAT(lines_of(named(tables, "qf13722"), Columns{col::kod} + executed),
                ElementsAre("00000000000000790|0|0|3|0|3|0"));
    EXPECT_THAT(lines_of(named(tables, "qf1373"), Columns{col::kod, c0, c[2]}),
                ElementsAre("00000000000000700|1|1", "01050201050000510|-2|-2"));
    EXPECT_THAT(lines_of(named(tables, "qf162"), {col::kod, col::cst, col::k_name, pst_text, c[4], c[5]}),
                ElementsAre("001|0000000|Результат А|001|5|0", "001|0000000|Результат Б|002|0|2"));
    EXPECT_THAT(lines_of(named(tables, "qf16301"), {col::kod, c[2]}), ElementsAre("00001130000000000000|3"));
    EXPECT_THAT(lines_of(named(tables, "qf16302"), {col::kod, c[4]}), ElementsAre("01050000000000000|4"));
    EXPECT_THAT(lines_of(named(tables, "qf166"), {col::cst, col::k_name, pst_text}),
                ElementsAre("0110000000|Программа А|001", "0110000000|Программа Б|002", "0220000000|Программа В|001"));
}

TEST_F(Skif3Tables, TheObligationsAndDebtsNumberEachStretchOfAnAccountAnew) {
    // 0503172's lines of debt, which keep no dates: account 20611000 stands in two stretches apart, each numbered
    // from 1; the rows of one number add up, and the account's "888" row sums them all.
    put(u"g_172", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2], c[3]},
        {id + "|12|3|07401049100000000000|120611000|10|1", id + "|12|3|07401049100000000000|120612000|5|0",
         id + "|12|3|07401049100000000000|120611000|4|2"});
    // 0503171's section 2: the same, and the code's "888" row takes the account of its last row.
    put(u"g_171", {col::org_id, col::month_n, col::rasdel, col::kod, col::chet, c[2]},
        {id + "|12|2|07407020110000611000|130221000|3", id + "|12|2|07407020110000611000|130222000|5",
         id + "|12|2|07407020110000611000|130221000|2"});
    const std::vector<Table> tables = made();

    EXPECT_THAT(lines_of(named(tables, "qf17203"), {col::kod, TextColumn(u"vfo"), col::chet, pst_text, c[2], c[3]}),
                ElementsAre("01049100000000|1|20611000|001|10|1", "01049100000000|1|20611000|001|4|2",
                            "01049100000000|1|20611000|001|14|3", "01049100000000|1|20611000|888|14|3",
                            "01049100000000|1|20612000|001|5|0", "01049100000000|1|20612000|001|5|0",
                            "01049100000000|1|20612000|888|5|0"));
    EXPECT_THAT(lines_of(named(tables, "qf17102"), {col::rasd, col::cst, col::vid, col::chet, pst_text, c[2]}),
                ElementsAre("0702|0110000|611|30221000|001|3", "0702|0110000|611|30221000|001|2",
                            "0702|0110000|611|30221000|001|5", "0702|0110000|611|30222000|001|5",
                            "0702|0110000|611|30222000|001|5", "0702|0110000|611|30222000|888|10"));
    EXPECT_THAT(lines_of(named(tables, "qf17104"), {TextColumn(u"vfo"), col::chet, pst_text, c[2]}),
                ElementsAre("1|30221000|888|10"));
}

TEST_F(Skif3Tables, TheNotesAttachmentsFillTheirEmptyCodes) {
    // 0503169: a debt without its code counts with no long-term part under "0000"; the line of "Всего" is eight
    // eights, and the subtotals of an account are left out.
    put(u"g_169", {col::org_id, col::month_n, col::kod, TextColumn(u"dk"), c[2], c[3], TextColumn(u"kodbk")},
        {id + "|12|120511000|к|7|3|", id + "|12|Всего|к|7|3|", id + "|12|Итого: 120511000|к|7|3|00011010000000000244",
         id + "|12|Итого по коду счета: 120511000|к|7|3|"});
    // 0503173's reasons: a line without a map row has no code; an empty chief administrator and OKATO become
    // zeros, except in the table of the second kind's liabilities.
    put(u"skif173", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|К10"});
    put(u"g2_173", {col::org_id, col::month_n, col::rasdel, col::str_num, c[2], c[3], c[4]},
        {id + "|12|2|10|5||", id + "|12|2|20|3|074|12345678"});
    // 0503130: a line whose account holds "**" is left out.
    put(u"skif130", {IntColumn(u"kst"), TextColumn(u"kbk")}, {"10|Б10", "20|Б20"});
    put(u"k_130", {col::org_id, col::month_n, col::str_num, col::chet, c[3], c[6]},
        {id + "|12|10|1101**000|1|0", id + "|12|20|110100000|0|2"});
    const std::vector<Table> tables = made(demo::school.id);

    EXPECT_THAT(lines_of(named(tables, "qf1691"), {TextColumn(u"c4"), TextColumn(u"vfo"), col::kod, c[2], c[3]}),
                ElementsAre("0000|1|20511000|7|0", "0000|1|88888888|7|0"));
    EXPECT_THAT(lines_of(named(tables, "qf1692"), {TextColumn(u"vfo"), col::kod}),
                ElementsAre("2|20511000", "2|88888888"));
    EXPECT_THAT(lines_of(named(tables, "qf1734"), {col::chet, adm, okato, c[2]}),
                ElementsAre("|074|12345678|3", "К10|000|00000000|5"));
    EXPECT_THAT(lines_of(named(tables, "qf173v4"), {col::chet, adm, okato, c[2]}),
                ElementsAre("|074|12345678|3", "К10|||5"));
    EXPECT_THAT(lines_of(named(tables, "qf130"), {col::str_num, TextColumn(u"str_kod"), c0, c[4]}),
                ElementsAre("20|Б20|0|2"));
}

TEST_F(Skif3Tables, OnlyTheGrandTotalOfDebtsStandsAsEights) {
    // 0503169 as this system totals it: the total of the debts leaves out the deferred incomes of 401 40, whose
    // own total follows it. A debt goes under the first four characters of its code after the administrator. That total
    // stands under its account, as an account's total of the form does; were it eights too, the file's total would
    // count the 401 40 debt beside every other debt.
    put(u"g_169",
        {col::org_id, col::month_n, col::kod, TextColumn(u"dk"), col::calc_mark, c[2], c[3], TextColumn(u"kodbk")},
        {id + "|12|020511000|к|F|7|3|00011302995030000130", id + "|12|040140151|к|F|4|0|00011302995030000130",
         id + "|12|Итого по коду счета: 020511000|к|T|7|3|", id + "|12|Всего задолженности|к|T|7|3|",
         id + "|12|Всего по счету 040140000|к|T|4|0|"});
    const std::vector<Table> skif3 = made();
    EXPECT_THAT(
        lines_of(named(skif3, "qf1691"), {TextColumn(u"c4"), TextColumn(u"vfo"), col::kod, c[2], c[3]}),
        ElementsAre("0000|1|40140000|4|0", "0000|1|88888888|7|0", "1130|1|20511000|7|3", "1130|1|40140151|4|0"));

    SkifStart start{.inn = demo::school.inn.toString()};
    start.ids[1] = demo::school.id;
    SkifSource source(context, start);
    std::vector<Table> per_form;
    prepare_per_form(source, settings, per_form);
    EXPECT_THAT(lines_of(named(per_form, "qf1691"), {TextColumn(u"c4"), col::kod, c[2], c[3]}),
                ElementsAre("0000|140140000|4|0", "0000|888888888|7|0", "1130|120511000|7|3", "1130|140140151|4|0"));
}

TEST_F(Skif3Tables, TheLinesShortOfTheThresholdComeFromThePlansThatThereAre) {
    put(u"templ64", {col::rasdel, IntColumn(u"kol_zn_ex"), IntColumn(u"proc_ot_ex")},
        {"1|10|95", "2|11|95", "4|10|95"});
    // 0503127 has no income plans: the incomes come from 0503164's own section 1, where the line of 100 per cent
    // stays out and the total stands under 850 whatever its execution. The form keeps the plan approved in c3,
    // the amounts communicated in c4, the execution in c5 and the deviation in c7.
    put(u"kdoh_127", {col::org_id, col::month_n, col::kod, AmountColumn(u"plan"), AmountColumn(u"fact")},
        {id + "|12|00010102010010000110|0|30"});
    put(u"g_164",
        {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3], c[4], c[5], c[7]},
        {id + "|12|1|10|00010102010010000110|F|100|100|50|-50", id + "|12|1|20|00010300000000000110|F|10|10|10|0",
         id + "|12|1|30|00085000000000000000|T|200|200|190|-10", id + "|12|2|200||T|300|300|240|-60"});
    // Nor expense plans: with the scheme of 0503127 so set, the limits stand in for them.
    put(u"templ27", {FlagColumn(u"voc_plan"), FlagColumn(u"voc_lim")}, {"F|T"});
    put(u"kras_127",
        {col::org_id, col::month_n, col::rasd, col::cst, col::vid, col::eco_st, AmountColumn(u"limit"),
         AmountColumn(u"fact")},
        {id + "|12|0702|0110000000|611|241|80|60", id + "|12|0709|0120000000|611|241|40|40"});
    // 0503177 with every code zeroed: no article is listed.
    put(u"templ77", {FlagColumn(u"voc_kbk1")}, {"T"});
    put(u"g_177", {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4]},
        {id + "|12|10|074|0702|0110000000|611|241|5", id + "|12|10|074|0709|0120000000|612|242|3"});
    const std::vector<Table> tables = made();

    // 50 of 100 is 50 per cent; 190 of 200 is 95.
    EXPECT_THAT(lines_of(named(tables, "qf1641"), {col::kod, c[3], c[4], c[5], c[6]}),
                ElementsAre("10102010010000000|100|50|-50|50", "85000000000000000|200|190|-10|95"));
    // The expenses' total line: 240 of 300 is 80 per cent.
    EXPECT_THAT(lines_of(named(tables, "qf16422"), {col::kod, c[3], c[4], c[5], c[6]}),
                ElementsAre("00000000000000960|300|240|-60|80"));
    // 60 of a limit of 80 is 75 per cent; 40 of 40 is not short.
    EXPECT_THAT(lines_of(named(tables, "qf1642"), {col::rasdel, col::cst, TextColumn(u"st"), c[3], c[4], c[5], c[6]}),
                ElementsAre("0702|0110000|960|80|60|-20|75"));
    EXPECT_THAT(lines_of(named(tables, "qf177"), {col::ved, col::rasd, col::cst, col::vid, col::eco_st, c[4]}),
                ElementsAre("000|0000|0000000|000|000|8"));
    EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(testing::HasSubstr("нефедеральные"))));
}

TEST_F(Skif3Tables, TheIncomesAndSourcesShortOfTheThresholdKeepTheirTotals) {
    put(u"templ64", {col::rasdel, IntColumn(u"kol_zn_ex"), IntColumn(u"proc_ot_ex")},
        {"1|10|95", "2|11|95", "4|10|95"});
    // 0503127's incomes with plans: two codes that share their first ten characters after the administrator make
    // one row, 150 of 200; a code executed in full stays out, a computed line other than the total of incomes
    // too, while the total stands whatever its execution.
    put(u"kdoh_127",
        {col::org_id, col::month_n, col::kod, col::calc_mark, AmountColumn(u"plan"), AmountColumn(u"fact")},
        {id + "|12|00010102010010000110|F|100|50", id + "|12|00010102010010001110|F|100|100",
         id + "|12|00011302995030000130|F|10|10", id + "|12|00010100000000000000|T|200|150",
         id + "|12|00085000000000000000|T|210|210"});
    // 0503164's sources: the total without a code is "90"; a line without a plan is short of any threshold, one
    // executed in full is not.
    put(u"g_164",
        {col::org_id, col::month_n, col::rasdel, col::str_num, col::kod, col::calc_mark, c[3], c[4], c[5], c[7]},
        {id + "|12|4|500||T|5|5|5|0", id + "|12|4|520|00001050201050000510|F|0|0|-2|-2",
         id + "|12|4|530|00001050202050000610|F|4|4|4|0"});
    const std::vector<Table> tables = made();

    EXPECT_THAT(lines_of(named(tables, "qf1641"), {col::kod, c[3], c[4], c[5], c[6], col::calc_mark}),
                ElementsAre("10102010010000000|200|150|-50|75|F", "85000000000000000|210|210|0|100|T"));
    EXPECT_THAT(lines_of(named(tables, "qf1643"), {col::kod, c[3], c[4], c[5], c[6]}),
                ElementsAre("01050201050000000|0|-2|-2|0", "90000000000000000|5|5|0|100"));
}

TEST_F(Skif3Tables, ThePerFormTransferOfABudgetBodyHasItsOwnLayouts) {
    // 0503178: an account whose rows are apart is numbered anew at each run of its rows; its "960" sums them all.
    put(u"g_178", {col::org_id, col::month_n, col::rasdel, col::chet, TextColumn(u"bchet"), c[3]},
        {id + "|12|1|120111000|A|1", id + "|12|1|120134000|B|2", id + "|12|1|120111000|C|4"});
    // 0503128: without plans on the ordinary lines the computed line keeps its plan, and the total counts it.
    put(u"kras_128",
        {col::org_id, col::month_n, col::rasd, col::cst, col::vid, col::eco_st, col::calc_mark, c[4], c[6]},
        {id + "|12|0702|0110000000|611|241|F|0|5", id + "|12|0702|0110000000|611|200|T|30|5"});
    // 0503110: the balance before the closing entries and the entries stand in one row under the account.
    put(u"kgr_110", {col::org_id, col::month_n, col::rasdel, col::chet, col::kod, c[2], c[4]},
        {id + "|12|1|140110130|00011302995030000130|3|4"});
    // 0503168: the form keeps "0" where the kind of activity stands in the account; the organisation row's digit
    // takes its place.
    put(u"g_268", {col::org_id, col::month_n, col::rasdel, col::chet, c[4], c[5], c[8], c[11]},
        {id + "|12|1|010500000|63094.53|2497192.60|2493594.25|66692.88", id + "|12|2|010800000|0|10|0|10"});
    SkifStart start{.inn = demo::school.inn.toString()};
    start.ids[1] = demo::school.id;
    SkifSource source(context, start);
    std::vector<Table> tables;
    prepare_per_form(source, settings, tables);

    EXPECT_THAT(lines_of(named(tables, "qf1781"), {col::chet, TextColumn(u"bchet"), pst_text, c[3]}),
                ElementsAre("120111000||960|5", "120111000|A|001|1", "120111000|C|001|4", "120134000||960|2",
                            "120134000|B|001|2"));
    EXPECT_THAT(lines_of(named(tables, "qf128r"), {TextColumn(u"st"), c[4], c[6]}), ElementsAre("200|30|0", "241|0|5"));
    EXPECT_THAT(lines_of(named(tables, "qf128it"), {col::kod, c[4], c[6]}), ElementsAre("00000000000000960|30|5"));
    EXPECT_THAT(lines_of(named(tables, "qf1101"), {col::chet, TextColumn(u"st"), c0, c[2]}),
                ElementsAre("140110|130|3|4"));
    EXPECT_THAT(lines_of(named(tables, "qf1681"), {col::chet, c[4], c[5], c[8], c[11]}),
                ElementsAre("110500000|63094.53|2497192.6|2493594.25|66692.88"));
    EXPECT_THAT(lines_of(named(tables, "qf1682"), {col::chet, c[5], c[11]}), ElementsAre("110800000|10|10"));
}

TEST_F(Skif3Tables, ThePerFormDebtsOfABudgetBodyAreNumberedWithinTheirCode) {
    // 0503172's section 3: the rows of one code are numbered through, whatever their account; each account and
    // the code have their subtotals, and the total line stands under twelve eights.
    put(u"g_172", {col::org_id, col::month_n, col::rasdel, col::calc_mark, col::kod, col::chet, c[2]},
        {id + "|12|3|F|07401049100000000000|120611000|10", id + "|12|3|F|07401049100000000000|120612000|5",
         id + "|12|3|F|07401049100000000000|120611000|4", id + "|12|3|T||Всего|19"});
    // 0503178's section 3 under nine eights.
    put(u"g_178", {col::org_id, col::month_n, col::rasdel, col::calc_mark, c[3]}, {id + "|12|3|T|7"});
    SkifStart start{.inn = demo::school.inn.toString()};
    start.ids[1] = demo::school.id;
    SkifSource source(context, start);
    std::vector<Table> tables;
    prepare_per_form(source, settings, tables);

    EXPECT_THAT(lines_of(named(tables, "qf1723"), {adm, col::kod, col::chet, pst_text, c[2]}),
                ElementsAre("074|01049100000000000|120611000001|001|10", "074|01049100000000000|120611000003|003|4",
                            "074|01049100000000000|120611000888||14", "074|01049100000000000|120612000002|002|5",
                            "074|01049100000000000|120612000888||5", "074|01049100000000000|888888888888||19"));
    EXPECT_THAT(lines_of(named(tables, "qf172"), {col::chet, adm, col::kod, c[2]}),
                ElementsAre("888888888888|000|00000000000000000|19"));
    EXPECT_THAT(lines_of(named(tables, "qf1783"), {col::chet, c[3]}), ElementsAre("888888888|7"));
    EXPECT_THAT(named(tables, "qfv1783"), IsEmpty());
}

// The files of a transfer, written from a data folder of the test's own into a folder named without a separator
// at its end.
class SkifFiles : public SkifTest {
protected:
    SkifFiles() {
        settings.folder = out.path();
        settings.budget_code = u" 9800 "_s;
        settings.budget_name = u"Консолидированный бюджет района"_s;
        settings.posts = {u"Глава"_s, u"Главный бухгалтер"_s, u"Начальник финансового управления"_s};
    }

    QString in_year(const QString& name) const { return resolve_path(folder().path(), name); }
    QString in_out(const QString& name) const { return resolve_path(out.path(), name); }

    static void describe(const QString& path, const QString& table) {
        write_file(path,
                   "<report Code=\"1\" Name=\"Форма\"><Forms><form Code=\"1\" Name=\"Форма\"><table tablename=\"" +
                       table.toUtf8() +
                       ".dbf\"/><document><data Kod=\"kod\"/></document><columns><column Num=\"1\" Name=\"Сумма\" "
                       "tablefieldname=\"c2\"/></columns></form></Forms></report>");
    }

    static Table amounts_table(const QString& name, const Lines& lines) {
        Table table = table_of({text_field(col::kod, 20), amount_field(c[2])}, lines);
        table.set_name(name);
        return table;
    }

    // A line of 0503721 (0503321 in a budget's file) as both annual descriptions read it, so that the file has a
    // form besides its signatures.
    static Table results_line() {
        Fields fields{text_field(TextColumn(u"str_kod"), 3), text_field(col::chet, 9)};
        std::string line = "010|040110000";
        for (int n = 0; n <= 23; ++n) {
            fields.push_back(amount_field(c[n]));
            line += n == 1 || n == 4 ? "|1500.25" : "|0";
        }
        Table table = table_of(fields, {line});
        table.set_name(u"qf121"_s);
        return table;
    }

    Lines signatures(const SkifData& data, const char* table) const {
        return lines_of(read_dbf(resolve_path(data.path(), QString::fromLatin1(table) + ".dbf")));
    }

    QTemporaryDir out;
};

TEST_F(SkifFiles, APerFormFileIsMadeOnlyFromItsOwnRowsAndNamedAfterItsForm) {
    context.settings.qmembase.set_type(OrganisationType::chief_administrator);
    settings.report_code = u"ДМС"_s;
    for (const char* name : {"skf_110.xml", "skf_121.xml", "skf_168.xml", "skf_173.xml"})
        QFile::remove(in_year(name));  // ours
    describe(in_year("skf_124.xml"), "qfa");
    describe(in_year("skf_130.xml"), "qfb");
    describe(in_year("skf_161.xml"), "qfc");  // its table was never made
    const QString year = QString::number(ZELMINA_YEAR);
    const QString stale = in_out("042_" + year + "_год_Рег_9800_Форма_130.xml");
    write_file(stale, "<old/>");
    const SkifData data(context);
    data.put(amounts_table("qfa", {"00010102010010000110|12451700.05"}));
    data.put(amounts_table("qfb", {}));

    EXPECT_THAT(write_form_files(context, settings, SkifDates::of(context), data), ElementsAre("424"));
    EXPECT_FALSE(file_exists(stale));
    EXPECT_THAT(dialogs.notices, ElementsAre("processing for 424", "processing for 130", "processing for 161"));
    EXPECT_THAT(dialogs.messages[0], HasSubstr("Ошибка: Не найден файл с исходными данными отчета"));
    EXPECT_EQ(dialogs.messages.back(),
              "Передача выполнена: В папке " + out.path().toStdString() + "/сформированы файлы для передачи: 424");
    const XmlDocument file = XmlDocument::load(in_out("042_" + year + "_год_Рег_9800_Форма_424.xml"));
    const XmlNode period = file.root().child("Report").child("Period");
    EXPECT_EQ(period.attribute("Code"), "05");
    EXPECT_EQ(period.attribute("Date"), year + "-01-01");  // December's report
    EXPECT_EQ(period.child("Source").attribute("ClassCode"), "ДМС");
    EXPECT_EQ(period.child("Source").attribute("ClassName"), "Бюджет субъекта");
    EXPECT_EQ(period.child("Source").attribute("Code"), "9800");
    EXPECT_EQ(period.child("Source").child("Form").child("Document").child("Data").child("Px").attribute("Value"),
              "12451700.05");

    // No description of the type: nothing is made.
    context.settings.qmembase.set_type(OrganisationType::budgets);
    for (const char* name : {"skf_410.xml", "skf_417.xml", "skf_421.xml", "skf_468.xml", "skf_472.xml", "skf_473.xml"})
        QFile::remove(in_year(name));
    EXPECT_THAT(write_form_files(context, settings, SkifDates::of(context), data), IsEmpty());
    EXPECT_EQ(dialogs.messages.back(), "Экспорт не состоялся");
}

// A form's code runs from the first "_" of its description's name to the first ".": two descriptions of one form
// make two files, the second beside the first instead of over it.
TEST_F(SkifFiles, TwoDescriptionsOfOneFormMakeTwoFiles) {
    context.settings.qmembase.set_type(OrganisationType::chief_administrator);
    settings.report_code = u"ДМС"_s;
    for (const char* name : {"skf_110.xml", "skf_130.xml", "skf_168.xml", "skf_173.xml"})
        QFile::remove(in_year(name));  // ours
    describe(in_year("skf_121.xml"), "qfa");
    describe(in_year("skf_121_2.xml"), "qfb");
    const SkifData data(context);
    data.put(amounts_table("qfa", {"00010102010010000110|100.01"}));
    data.put(amounts_table("qfb", {"00010102010010000110|200.02"}));

    EXPECT_THAT(write_form_files(context, settings, SkifDates::of(context), data), ElementsAre("121", "121_2"));
    EXPECT_THAT(dialogs.notices, ElementsAre("processing for 121", "processing for 121_2"));
    EXPECT_EQ(dialogs.messages.back(), "Передача выполнена: В папке " + out.path().toStdString() +
                                           "/сформированы файлы для передачи: 121,121_2");
    const QString year = QString::number(ZELMINA_YEAR);
    const auto value_in = [&](const QString& code) {
        return XmlDocument::load(in_out("042_" + year + "_год_Рег_9800_Форма_" + code + ".xml"))
            .root()
            .child("Report")
            .child("Period")
            .child("Source")
            .child("Form")
            .child("Document")
            .child("Data")
            .child("Px")
            .attribute("Value");
    };
    EXPECT_EQ(value_in(u"121"_s), "100.01");
    EXPECT_EQ(value_in(u"121_2"_s), "200.02");
}

TEST_F(SkifFiles, TheBudgetsAnnualFileCarriesItsSignatoriesAndReplacesAnEarlierOne) {
    const QString year = QString::number(ZELMINA_YEAR);
    const QString path = in_out("042_" + year + "_МНЦП_9800.xml");
    settings.period = u"3"_s;
    {
        const SkifData data(context);
        data.put(results_line());
        EXPECT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
        // Without the older settings files the names are empty.
        EXPECT_THAT(signatures(data, "podpis"), ElementsAre("1|Глава||Руководитель", "2|Главный бухгалтер||ГлБух",
                                                            "3|Начальник финансового управления||РукФЭС"));
        EXPECT_THAT(signatures(data, "podpis1"), ElementsAre("1|Глава||Руководитель", "2|Главный бухгалтер||ГлБух"));
        EXPECT_EQ(signatures(data, "podpis2").back(), "3|Начальник финансового управления||РукПЭС");
    }
    EXPECT_EQ(dialogs.messages.back(), "Передача выполнена: В папке " + out.path().toStdString() +
                                           "/сформирован файл для передачи: 042_" + year.toStdString() + "_МНЦП_9800");
    const XmlNode period = XmlDocument::load(path).root().child("Report").child("Period");
    const XmlNode source = period.child("Source");
    EXPECT_EQ(period.attribute("Code"), "03");
    EXPECT_EQ(source.attribute("ClassCode"), "МНЦП");
    EXPECT_EQ(source.attribute("ClassName"), "Муниципальные образования");
    EXPECT_EQ(source.attribute("Name"), "Консолидированный бюджет района");

    // Forms without rows make no file, though the signatories are written: an earlier file is gone and the
    // transfer is not announced as made.
    {
        const SkifData data(context);
        data.put(results_line().structure());
        EXPECT_FALSE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
        EXPECT_EQ(signatures(data, "podpis").size(), 3u);
    }
    EXPECT_FALSE(file_exists(path));
    EXPECT_EQ(dialogs.messages.back(), "Экспорт не состоялся");

    // A run whose writer fails leaves no file of an earlier run behind.
    write_file(path, "<old/>");
    QFile::remove(in_year("fcnd_400.xml"));
    const SkifData data(context);
    EXPECT_FALSE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
    EXPECT_FALSE(file_exists(path));
    EXPECT_THAT(dialogs.messages[dialogs.messages.size() - 2], HasSubstr("Ошибка: Отсутствует xml-файл описания"));
    EXPECT_EQ(dialogs.messages.back(), "Экспорт не состоялся");
}

// The budget's code goes into the names of the files: one with a separator would put them into a folder below the
// export folder, so no file is made, and an earlier one of that name stays.
TEST_F(SkifFiles, ABudgetCodeThatCannotStandInAFileNameMakesNoFile) {
    const QString year = QString::number(ZELMINA_YEAR);
    const QString below = make_folder(in_out("042_" + year + "_МНЦП_98"));
    write_file(below + "/00.xml", "<old/>");
    settings.budget_code = u"98/00"_s;
    const SkifData data(context);
    data.put(results_line());
    EXPECT_FALSE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
    const std::string refused =
        "Ошибка: Код бюджета «98/00» не годится в имена файлов: в нем не должно быть знаков / \\ : * ? \" < > |";
    EXPECT_THAT(dialogs.messages, ElementsAre(refused));
    EXPECT_EQ(read_file(below + "/00.xml"), "<old/>");

    settings.budget_code = u"98\\00"_s;
    EXPECT_THAT(write_form_files(context, settings, SkifDates::of(context), data), IsEmpty());
    EXPECT_THAT(dialogs.messages.back(), HasSubstr("Код бюджета «98\\00» не годится в имена файлов"));
    EXPECT_THAT(dialogs.notices, IsEmpty());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
}

// The delivered descriptions of the annual files: a budget body's carries its 0503164, 0503128 and 0503184, a
// budget's its 0503324, each value under the number of its column in the form's order.
TEST_F(SkifFiles, TheAnnualFilesCarryTheBodysExecutionObligationsIncomesAndSettlementsAndTheBudgetsTransfers) {
    const auto values_in = [&](const std::string& name) {
        std::vector<std::string> values;
        const XmlNode source = XmlDocument::load(in_out(QString::fromStdString(name + ".xml")))
                                   .root()
                                   .child("Report")
                                   .child("Period")
                                   .child("Source");
        for (const XmlNode& form : source.children()) {
            if (form.name() != u"Form") continue;
            for (const XmlNode& data : form.child("Document").children()) {
                std::vector<std::string> keys;
                for (const auto& [key, value] : data.attributes()) keys.push_back((key + "=" + value).toStdString());
                std::ranges::sort(keys);
                std::string joined;
                for (const std::string& key : keys) joined += (joined.empty() ? "" : ";") + key;
                for (const XmlNode& px : data.children()) {
                    values.push_back(form.attribute("Code").toStdString() + "|" + joined + "|" +
                                     px.attribute("Num").toStdString() + "|" + px.attribute("Value").toStdString());
                }
            }
        }
        return values;
    };
    const std::string year = std::to_string(ZELMINA_YEAR);
    {
        context.settings.qmembase.set_type(OrganisationType::chief_administrator);
        settings.report_code = u"ДМС"_s;
        const SkifData data(context);
        Table incomes = table_of({text_field(adm, 3), text_field(col::kod, 17), amount_field(c[3]), amount_field(c[4]),
                                  amount_field(c[5]), number_field(c[6], 19, 2), text_field(TextColumn(u"pric"), 254)},
                                 {"901|10102010010000110|1000|850.5|-149.5|85.05|Недоимка"});
        incomes.set_name(u"qf1641"_s);
        data.put(incomes);
        Fields obligations{text_field(adm, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                           text_field(col::vid, 3), text_field(TextColumn(u"st"), 3)};
        for (int n = 4; n <= 12; ++n) obligations.push_back(amount_field(c[n]));
        Table expenses = table_of(obligations, {"901|0702|0110100590|111|211|500|500|0|480|0|480|470.25|20|9.75"});
        expenses.set_name(u"qr128"_s);
        data.put(expenses);
        Table consolidated = table_of({text_field(adm, 3), text_field(col::kod, 17), amount_field(c[4])},
                                      {"901|00000000000000960|1234.56"});
        consolidated.set_name(u"qf1843"_s);
        data.put(consolidated);
        ASSERT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
        // Approved 1 000, executed 850.50, 149.50 short, 85.05 per cent, and why; the obligations of the wages: 500
        // assigned and in the limits, 480 taken and as money, 470.25 paid, 20 and 9.75 of them left.
        const std::string income = "0503164_1|Adm=901;Kod=10102010010000110|";
        const std::string wages = "0503128_1|Adm=901;Cst=0110100590;Rasd=0702;St=211;Vid=111|";
        EXPECT_THAT(
            values_in("042_" + year + "_МНЦП_9800"),
            testing::IsSupersetOf(std::vector<std::string>{
                income + "1|1000", income + "2|850.5", income + "3|-149.5", income + "4|85.05", income + "5|Недоимка",
                wages + "1|500", wages + "2|500", wages + "4|480", wages + "6|480", wages + "7|470.25", wages + "8|20",
                wages + "9|9.75", "0503184_3|Adm=901;Kod=00000000000000960|1|1234.56"}));
    }
    context.settings.qmembase.set_type(OrganisationType::budgets);
    const SkifData data(context);
    Fields moves{text_field(col::ved, 3), text_field(col::cst, 10), text_field(adm, 3), text_field(col::kod, 17)};
    for (int n = 5; n <= 13; ++n) moves.push_back(amount_field(c[n]));
    moves.push_back(text_field(pst_text, 3));
    Table transfers = table_of(moves, {"951|0110100000|000|20245303050000150|0|0|300000|250000|0|0|0|50000|0|001"});
    transfers.set_name(u"qf3241"_s);
    data.put(transfers);
    Table spent =
        table_of({text_field(adm, 3), text_field(col::ved, 3), text_field(col::rasd, 4), text_field(col::cst, 10),
                  text_field(col::vid, 3), text_field(col::eco_st, 3), amount_field(c[4])},
                 {"951|951|0702|0110100000|612|241|250000"});
    spent.set_name(u"qf3242"_s);
    data.put(spent);
    // The grant that a settlement's budget received from the district's, as its 0503125 of the incomes gives it.
    Table settled =
        table_of({text_field(col::chet, 9), text_field(TextColumn(u"ppp"), 4), text_field(TextColumn(u"vidb"), 2),
                  text_field(okato, 11), text_field(adm, 3), text_field(col::kod, 20),
                  text_field(TextColumn(u"vfo"), 1), text_field(korrch, 9), text_field(pr, 3),
                  text_field(col::k_name, 254), number_field(pst, 3), amount_field(c0), amount_field(c1)},
                 {"120551560|000|10|98601410000|000|20215001100000150|1|40110151|НДН|Поселение|1|0|2400000"});
    settled.set_name(u"qf1251"_s);
    data.put(settled);
    ASSERT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
    // 300 000 received, 250 000 spent, 50 000 left at the end; the grant's 2 400 000 on the credit of its account.
    const std::string received = "0503324_1|Adm=000;Cst=0110100000;Kod=20245303050000150;Pst=001;Ved=951|";
    EXPECT_THAT(values_in("042_" + year + "_МНЦП_9800"),
                testing::IsSupersetOf(std::vector<std::string>{
                    received + "3|300000", received + "4|250000", received + "8|50000",
                    "0503324_2|Adm=951;Cst=0110100000;Rasd=0702;St=241;Ved=951;Vid=612|1|250000",
                    "0503125_1|Adm=000;Kod=20215001100000150;Korrch=40110151;Name=Поселение;Okato=98601410000;Ppp=000;"
                    "Pr=НДН;Pst=1;Vfo=1;Vidb=10|2|2400000"}));
}

TEST_F(SkifFiles, TheAnnualFileTakesTheDescriptionAndClassOfItsOrganisationType) {
    describe(in_year("fcnd_100.xml"), "qfa");
    describe(in_year("fcnd_400.xml"), "qfb");
    describe(in_year("fcnd_700.xml"), "qfc");
    const SkifData data(context);
    data.put(amounts_table("qfa", {"00010102010010000110|1"}));
    data.put(amounts_table("qfb", {"00010102010010000110|2"}));
    data.put(amounts_table("qfc", {"00010102010010000110|3"}));
    const std::string year = std::to_string(ZELMINA_YEAR);
    struct Case {
        OrganisationType type;
        const char* report_code;
        AnnualFile file;
        std::string name;
        const char* class_code;
        const char* class_name;
        const char* read;  // the amount of the table that the description names
    };
    for (const Case& test :
         {Case{OrganisationType::budgets, "", AnnualFile::budget, "042_", "МНЦП", "Муниципальные образования", "2"},
          Case{OrganisationType::financial_body, "", AnnualFile::budget, "042_", "МНЦП", "Муниципальные образования",
               "2"},
          Case{OrganisationType::chief_administrator, "ДМС", AnnualFile::budget, "042_", "ДМС", "Бюджет субъекта", "1"},
          Case{OrganisationType::recipient, "МНЦП", AnnualFile::budget, "042_", "МНЦП", "Бюджет субъекта", "1"},
          Case{OrganisationType::chief_administrator, "ДМС", AnnualFile::institutions, "742_", "МНЦП",
               "Муниципальные образования", "3"}}) {
        context.settings.qmembase.set_type(test.type);
        settings.report_code = QString::fromUtf8(test.report_code);
        const std::string name = test.name + year + "_МНЦП_9800";
        ASSERT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, test.file)) << name;
        EXPECT_EQ(dialogs.messages.back(), "Передача выполнена: В папке " + out.path().toStdString() +
                                               "/сформирован файл для передачи: " + name);
        const XmlNode source = XmlDocument::load(in_out(QString::fromStdString(name + ".xml")))
                                   .root()
                                   .child("Report")
                                   .child("Period")
                                   .child("Source");
        EXPECT_EQ(source.attribute("ClassCode"), test.class_code) << int(test.type);
        EXPECT_EQ(source.attribute("ClassName"), test.class_name) << int(test.type);
        EXPECT_EQ(source.child("Form").child("Document").child("Data").child("Px").attribute("Value"), test.read)
            << int(test.type);
    }
}

TEST_F(SkifFiles, TheSignatoriesNamesComeFromTheOlderSettingsFilesOfTheYear) {
    write_file(in_year("BaseMem.mem"), memory_file({{"MEMBASERUK", u"Петров П.П."_s},
                                                    {"MEMBASEBUH", u"Сидорова С.С."_s},
                                                    {"MEMBASEFIN_EC", u"Иванова И.И."_s},
                                                    {"MEMBASENAME", u"Администрация"_s}}));
    write_file(in_year("m33prik.mem"), memory_file({{"M33PODP1", u"Кузнецов К.К."_s},
                                                    {"M33PODP2", u"Начальник отдела"_s},
                                                    {"M33PODP3", u"Орлова О.О."_s},
                                                    {"M33PODP4", u"Бухгалтер"_s}}));
    const SkifData data(context);
    data.put(results_line());
    EXPECT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::budget));
    EXPECT_THAT(signatures(data, "podpis"),
                ElementsAre("1|Глава|Петров П.П.|Руководитель", "2|Главный бухгалтер|Сидорова С.С.|ГлБух",
                            "3|Начальник финансового управления|Иванова И.И.|РукФЭС"));
    EXPECT_THAT(signatures(data, "podpis2"),
                ElementsAre("1|Глава|Петров П.П.|Руководитель", "2|Главный бухгалтер|Сидорова С.С.|ГлБух",
                            "3|Начальник финансового управления|Иванова И.И.|РукПЭС"));
    // The institutions' file signs also with the authorised person and the executor, each under the post kept
    // beside the name.
    EXPECT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::institutions));
    EXPECT_THAT(signatures(data, "podpis7"),
                ElementsAre("1|Глава|Петров П.П.|Руководитель", "2|Главный бухгалтер|Сидорова С.С.|ГлБух",
                            "3|Начальник отдела|Кузнецов К.К.|РукУп", "4|Бухгалтер|Орлова О.О.|Исполнитель"));
    // What the rest of the system keeps stays as it was.
    EXPECT_NE(context.settings.qmembud.name_bud, "Администрация");
}

TEST_F(SkifFiles, TheInstitutionsFileSignsWithTheAuthorisedPersonAndTheExecutor) {
    const SkifData data(context);
    data.put(results_line());
    EXPECT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::institutions));
    EXPECT_THAT(signatures(data, "podpis7"),
                ElementsAre("1|Глава||Руководитель", "2|Главный бухгалтер||ГлБух", "3|||РукУп", "4|||Исполнитель"));
    EXPECT_TRUE(file_exists(in_out("742_" + QString::number(ZELMINA_YEAR) + "_МНЦП_9800.xml")));

    // A folder kept with the older program's separator at its end is named as it is kept.
    settings.folder = out.path() + u"\\"_s;
    EXPECT_TRUE(write_annual_file(context, settings, SkifDates::of(context), data, AnnualFile::institutions));
    EXPECT_EQ(dialogs.messages.back(), "Передача выполнена: В папке " + out.path().toStdString() +
                                           "\\сформирован файл для передачи: 742_" + std::to_string(ZELMINA_YEAR) +
                                           "_МНЦП_9800");
}

}  // namespace
}  // namespace zelmina
