// 0503175, sections 1 and 2: the obligations accepted and not fulfilled.

#include <QDir>
#include <QFileInfo>

#include "app/turnover_files.h"
#include "calc/postings/posting_fields.h"
#include "reports/engine/batch.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;

constexpr TextColumn kodbk{u"kodbk"}, inn{u"inn_175"}, kod_name{u"kod_name"}, arisen{u"c3"}, due{u"c4"};
constexpr TextColumn niveau{u"niveau"};
constexpr IntColumn limit{u"limit"}, rasdeln{u"rasdeln"};

const Columns entered{col::rasdel, col::chet, kodbk, c[2], arisen, due, inn, col::k_name, col::kod, kod_name};
const Columns shown{col::rasdel, col::chet, kodbk, c[2], inn, col::id};
const std::string schooling = "90107020110100590244";

class Form175 : public ReportsTest {
protected:
    Lines items(const creport& report, const Columns& columns = entered) {
        return lines_of(report.rows().filter(equals(col::calc_mark, false)), columns);
    }
};

TEST_F(Form175, ItemsAreMergedTotalledByAccountAndChecked) {
    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|100|032026|062026|7701000001|Альфа|11|Срок договора",
           "2|150211226|" + schooling + "|50|032026|062026|7701000001|Альфа|11|Срок договора",
           "2|150211226|" + schooling + "|30.5|022026|062026|7701000002|Бета|11|Срок договора",
           // wages under a kind of purchases, a thirteenth month, a short INN and no reason
           "2|150211211|" + schooling + "|20|132026|062026|77010|Гамма||"});
    const auto report = open("0503175_1");
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("2|150211211|" + schooling + "|20|77010|85", "2|150211211|Итого по коду счета:|20||0",
                    "2|150211226|" + schooling + "|30.5|7701000002|0", "2|150211226|" + schooling + "|150|7701000001|0",
                    "2|150211226|Итого по коду счета:|180.5||0", "3|150211000||0||0", "9|Всего||200.5||0"));
    EXPECT_EQ(cell_marks(report->rows()[0]), "ACEF");
    EXPECT_EQ(cell_marks(report->rows()[2]), "");
    EXPECT_EQ(report->print_proc(report->rows()).tables.at(0)[2][arisen], "02.2026");

    // Incomplete rows do not stop the save: the window warns, a batch marks the form.
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    ASSERT_EQ(saved.messages.size(), 1u);
    EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
    EXPECT_EQ(saved.messages[0].text, "Возможно:\nневерный номер (код) счета или\nне заполнены графы 3, 4, 5, 7, 8");
    EXPECT_EQ(stored(u"g1_175").size(), 7u);
    EXPECT_EQ(glob_itog(context, {.month = march, .open_form = context.forms().at(u"0503175_1")}).text,
              "Пересчитаны итоги для ИНН:\n7700000001.БД(ош.Граф)");
}

// The total of the whole report shows only the columns that the section's line of the scheme leaves open; the
// closed ones stay empty there, and every other line shows them all.
TEST_F(Form175, TheSchemesMaskClosesColumnsOfTheGrandTotal) {
    const TextColumn origin3{u"c5"}, due3{u"c6"};
    const struct {
        const char* form;
        int section;
        const char* mask;
        const char16_t* table;
        Columns columns;
        std::string line;
        Columns shown;
        Lines expected;  // the account's total, then the report's
    } cases[] = {
        {"0503175_1",
         1,
         "9x999999",
         u"g1_175",
         entered,
         "2|150211226|" + schooling + "|100|032026|062026|7701000001|Альфа|11|Срок договора",
         {col::chet, c[2]},
         {"150211226|100", "Всего|0"}},
        {"0503175_3",
         3,
         "9x",
         u"g3_175",
         {col::rasdel, col::chet, kodbk, c[2], c[3], c[4], origin3, due3},
         "2|150211226|" + schooling + "|100|40|60|032026|122026",
         {col::chet, c[2], c[3], c[4]},
         {"150211226|100|40|60", "Всего|0|0|0"}},
        // 1000 put to competition, 900 taken by the contract, 100 saved; the total shows column 2 alone.
        {"0503175_4",
         4,
         "99xx",
         u"g4_175",
         {col::rasdel, col::chet, kodbk, c[2], c[3], c[4]},
         "2|150217226|" + schooling + "|1000|900|0",
         {col::chet, c[2], c[3], c[4]},
         {"150217226|1000|900|100", "Всего|1000|0|0"}},
    };
    for (const auto& [form, section, mask, table, columns, line, shown_columns, expected] : cases) {
        SCOPED_TRACE(form);
        set_option(u"templ75", col::maska, QString(mask), equals(rasdeln, section));
        store(table, school, columns, {line});
        const auto report = open(form);
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, true)), shown_columns),
                    testing::ElementsAreArray(expected));
        EXPECT_FALSE(report->rows().filter(equals(col::calc_mark, false)).any([&](ConstRow row) {
            return row[col::maska].contains(u'x');
        }));
    }
}

TEST_F(Form175, ReasonsAreThoseOfTheSection) {
    store(u"g1_175", school, entered, {"2|150211226|" + schooling + "|10|032026|062026|7701000001|Альфа|21|Иное"});
    store(u"g2_175", school, entered, {"2|150212226|" + schooling + "|10|032026|062026|7701000001|Альфа|21|Иное"});
    EXPECT_THAT(items(*open("0503175_1"), {col::id}), ElementsAre("5", "0"));
    EXPECT_THAT(items(*open("0503175_2"), {col::id}), ElementsAre("0", "0"));
}

// A subsection takes the kinds that the table's rows give it; one that only a total of the table names is not
// listed, and takes every kind. Sections 1 and 3 check alike.
TEST_F(Form175, AKindOfExpenseGoesWithTheSubsectionsThatTheTableLists) {
    put(u"pril6", {col::rasd, col::vid, col::calc_mark}, {"0702|244|F", "0701|111|T"});
    const struct {
        std::string code;
        std::string id;
    } cases[] = {
        {schooling, "0"},
        {"90107010110100590244", "0"},  // 0701 stands in a total alone
        {"90107020110100590242", "1"},  // 0702 is listed, with 244 only
    };
    for (const auto& [code, id] : cases) {
        store(u"g1_175", school, entered, {"2|150211226|" + code + "|10|032026|062026|7701000001|Альфа|11|Срок"});
        store(u"g3_175", school, {col::rasdel, col::chet, kodbk, c[2], TextColumn(u"c5"), TextColumn(u"c6")},
              {"2|150211226|" + code + "|10|032026|062026"});
        EXPECT_THAT(items(*open("0503175_1"), {col::id}), ElementsAre(id, "0")) << code;
        EXPECT_THAT(items(*open("0503175_3"), {col::id}), ElementsAre(id, "0")) << code;
    }
}

// A date of origin that starts with a star is marked, and no star stays in any date of origin. The star takes one of
// the date's six characters, so what is left is no month of a year.
TEST_F(Form175, StarsLeaveTheDatesOfOrigin) {
    const TextColumn origin3{u"c5"};
    store(u"g1_175", school, entered,
          {"2|150211211|" + schooling + "|10|*03202|062026|7701000001|Альфа|11|Срок",
           "2|150211226|" + schooling + "|20|03*202|062026|7701000001|Альфа|11|Срок"});
    store(u"g3_175", school, {col::rasdel, col::chet, kodbk, c[2], origin3, TextColumn(u"c6")},
          {"2|150211226|" + schooling + "|10|*03202|062026", "2|150211226|" + schooling + "|20|03*202|062026"});
    // Wages under a kind of purchases are marked 8 before the star's 4.
    EXPECT_THAT(items(*open("0503175_1"), {arisen, col::id}), ElementsAre("03202|84", "03202|0", "|0"));
    // In section 3 the two rows are then one obligation of one month, and its month is no date: 5 after the 4.
    EXPECT_THAT(items(*open("0503175_3"), {origin3, c[2], col::id}), ElementsAre("03202|30|45", "|0|0"));
}

// Items at or below the threshold of the section are not reported, and those entered by hand are pointed out.
TEST_F(Form175, TheThresholdLeavesOutSmallItems) {
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 1));
    set_option(u"templ75", limit, 100, equals(rasdeln, 1));
    const Columns obligation{col::rasdel, col::chet, kodbk, c[2], arisen, inn};
    store(u"g1_175", school, obligation,
          {"2|150211226|" + schooling + "|100|022026|", "2|150211226|" + schooling + "|100.01|032026|"});
    store(u"g1_175", library, obligation, {"2|150211226|" + schooling + "|300|022026|7701000002"});
    const auto own = open("0503175_1");
    EXPECT_THAT(items(*own, {c[2], col::id}), ElementsAre("100|52", "100.01|5", "0|0"));
    EXPECT_EQ(cell_marks(own->rows()[0]), "") << "an item below the threshold is not checked";
    EXPECT_EQ(cell_marks(own->rows()[1]), "BCDEF");

    const auto chief_report = open("0503175_1", chief);
    chief_report->calculate();
    EXPECT_THAT(items(*chief_report, {c[2], arisen, inn}),
                ElementsAre("300|022026|7701000002", "100.01|032026|", "0||"));
}

// Where the threshold applies, what is still at or below it is painted, totals included, and is not checked further;
// a limit left at 0 paints only what is below zero.
TEST_F(Form175, TheThresholdPaintsTotalsAndSparesSmallItemsTheChecks) {
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 1));
    set_option(u"templ75", limit, 100, equals(rasdeln, 1));
    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|50|032026|062026|7701000001|Альфа|11|Срок",
           "2|150211226|" + schooling + "|30|022026||77||11|", "2|150211226|" + schooling + "|-5|012026||||11|"});
    const auto small = open("0503175_1");
    EXPECT_THAT(lines_of(small->rows(), shown),
                ElementsAre("2|150211226|" + schooling + "|-5||2", "2|150211226|" + schooling + "|30|77|2",
                            "2|150211226|" + schooling + "|50|7701000001|2", "2|150211226|Итого по коду счета:|75||2",
                            "3|150211000||0||0", "9|Всего||75||2"));
    EXPECT_EQ(cell_marks(small->rows()[1]), "");

    set_option(u"templ75", limit, 0, equals(rasdeln, 1));
    const auto unlimited = open("0503175_1");
    EXPECT_THAT(lines_of(unlimited->rows(), {c[2], col::id}),
                ElementsAre("-5|2", "30|0", "50|0", "75|0", "0|0", "75|0"));
    EXPECT_EQ(cell_marks(unlimited->rows()[0]), "");
    EXPECT_EQ(cell_marks(unlimited->rows()[1]), "BCDF");
}

// Members that each report a part of one obligation: the parts together are the item that the threshold tests.
TEST_F(Form175, TheThresholdTestsWhatTheMembersOweTogether) {
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 1));
    set_option(u"templ75", limit, 100, equals(rasdeln, 1));
    const std::string alpha = "|032026|062026|7701000001|Альфа|11|Срок",
                      beta = "|022026|062026|7701000002|Бета|11|Срок";
    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|60" + alpha, "2|150211226|" + schooling + "|40" + beta});
    store(u"g1_175", library, entered,
          {"2|150211226|" + schooling + "|50" + alpha, "2|150211226|" + schooling + "|60" + beta});
    const auto report = open("0503175_1", chief);
    report->calculate();
    // 60 + 50 is above the limit; 40 + 60 is the limit itself and is left out.
    EXPECT_THAT(items(*report, {c[2], inn}), ElementsAre("110|7701000001", "0|"));
}

// What the user completed stays with the same obligation and counterparty, and only with it.
TEST_F(Form175, TheSumKeepsWhatTheUserCompletedOfTheSameObligation) {
    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|100|032026||7701000001|Альфа||",
           "2|150211226|" + schooling + "|40|032026||7701000002|Бета||"});
    store(u"g1_175", library, entered, {"2|150211226|" + schooling + "|7|022026||7701000001|Альфа||"});
    store(u"g1_175", chief, entered,
          {"2|150211226|" + schooling + "|1|032026|062026|7701000002|ООО Бета|12|По условиям договора"});
    const auto report = open("0503175_1", chief);
    report->calculate();
    EXPECT_THAT(items(*report, Columns{c[2], inn, col::k_name, col::kod, kod_name, due}),
                ElementsAre("7|7701000001|Альфа|||", "100|7701000001|Альфа|||",
                            "40|7701000002|ООО Бета|12|По условиям договора|062026", "0|||||"));
}

// Without postings the figures are the unfulfilled obligations of the saved 0503128: column 11 in section 1, column
// 12 in section 2; section 2 may instead copy section 1 under its own accounts.
TEST_F(Form175, FiguresComeFrom0503128OrFromSection1) {
    const Columns expense{col::ved, col::rasd, col::cst, col::vid, c[11], c[12]};
    store(u"kras_128", school, expense, {"901|0702|0110100590|244|250|80", "901|0702|0110100590|111|0|5"});
    store(u"kist_128", school, {col::kod, c[11], c[12]}, {"90101020000050000810|70|0"});
    const auto first = open("0503175_1");
    first->calculate();
    EXPECT_THAT(items(*first, {col::rasdel, col::chet, kodbk, c[2]}),
                ElementsAre("2||" + schooling + "|250", "3||90101020000050000810|70"));
    const auto second = open("0503175_2");
    second->calculate();
    EXPECT_THAT(items(*second, {col::rasdel, kodbk, c[2]}),
                ElementsAre("2|90107020110100590111|5", "2|" + schooling + "|80", "3||0"));

    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|100|032026||7701000001|Альфа|11|Срок", "3|150211810|x|0|||||"});
    set_option(u"templ75", TextColumn(u"voc_1"), true);
    const auto copy = open("0503175_2");
    copy->calculate();
    EXPECT_THAT(items(*copy, {col::rasdel, col::chet, c[2], col::kod}),
                ElementsAre("2|150212226|100|", "3|150212000|0|"));
}

// Lines of 0503128 whose codes differ only in their administrator are one obligation once the scheme drops it: the
// threshold weighs their sum, 60 + 50 above the limit of 100, and not each of them.
TEST_F(Form175, AnObligationOf0503128IsWeighedAsTheReportGivesItsCode) {
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 1));
    set_option(u"templ75", limit, 100, equals(rasdeln, 1));
    set_option(u"templ75", FlagColumn(u"voc_adm"), false);
    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[11]},
          {"901|0702|0110100590|244|60", "902|0702|0110100590|244|50", "901|0702|0110100590|111|100"});
    const auto report = open("0503175_1");
    report->calculate();
    EXPECT_THAT(items(*report, {col::rasdel, kodbk, c[2]}), ElementsAre("2|00007020110100590244|110", "3||0"));
}

// Section 2 copied from section 1 leaves out what its own threshold does, though section 1 reported it.
TEST_F(Form175, ACopyOfSection1TakesTheThresholdOfSection2) {
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 2));
    set_option(u"templ75", limit, 100, equals(rasdeln, 2));
    set_option(u"templ75", TextColumn(u"voc_1"), true);
    store(u"g1_175", school, entered,
          {"2|150211226|" + schooling + "|100|032026|062026|7701000001|Альфа|11|Срок",
           "2|150211226|" + schooling + "|100.01|032026|062026|7701000002|Бета|11|Срок"});
    EXPECT_THAT(items(*open("0503175_1"), {c[2]}), ElementsAre("100", "100.01", "0"));
    const auto copy = open("0503175_2");
    copy->calculate();
    EXPECT_THAT(items(*copy, {col::rasdel, col::chet, c[2], inn}),
                ElementsAre("2|150212226|100.01|7701000002", "3|150212000|0|"));
}

// Where section 2 gives its codes the chief administrator and section 1 keeps those of the postings, the copy's
// lines of 901 and 902 are one obligation under 905: the threshold weighs 60 + 50 together, and the reason that the
// user gave that obligation in section 2 stays with it.
TEST_F(Form175, ACopyOfSection1TakesTheAdministratorOfSection2BeforeItIsWeighed) {
    context.settings.qmembud.ved_bud = "905";
    set_option(u"templ75", TextColumn(u"voc_1"), true);
    set_option(u"templ75", FlagColumn(u"voc_adm"), true);
    set_option(u"templ75", FlagColumn(u"voc_adm1"), false, equals(rasdeln, 1));
    set_option(u"templ75", FlagColumn(u"voc_adm1"), true, equals(rasdeln, 2));
    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 2));
    set_option(u"templ75", limit, 100, equals(rasdeln, 2));
    const std::string rest = "07020110100590244", party = "|032026|062026|7701000001|Альфа";
    store(
        u"g1_175", school, entered,
        {"2|150211226|901" + rest + "|60" + party + "|11|Срок", "2|150211226|902" + rest + "|50" + party + "|11|Срок"});
    store(u"g2_175", school, entered, {"2|150212226|905" + rest + "|110" + party + "|12|По условиям договора"});
    const auto copy = open("0503175_2");
    copy->calculate();
    EXPECT_THAT(items(*copy, {col::rasdel, col::chet, kodbk, c[2], inn, col::kod, kod_name}),
                ElementsAre("2|150212226|905" + rest + "|110|7701000001|12|По условиям договора", "3|150212000||0|||"));
}

// A member's amount below zero is an item like any other: the threshold leaves it out, and without one it is summed.
TEST_F(Form175, AMembersNegativeAmountGoesWithTheThreshold) {
    store(u"g1_175", school, entered, {"2|150211226|" + schooling + "|-30|032026|062026|7701000001|Альфа|11|Срок"});
    store(u"g1_175", library, entered, {"2|150211226|" + schooling + "|200|022026|062026|7701000002|Бета|11|Срок"});
    const auto report = open("0503175_1", chief);
    report->calculate();
    EXPECT_THAT(items(*report, {c[2], inn}), ElementsAre("200|7701000002", "-30|7701000001", "0|"));

    set_option(u"templ75", niveau, QString("05"), equals(rasdeln, 1));
    set_option(u"templ75", limit, 100, equals(rasdeln, 1));
    const auto fresh = open("0503175_1", chief);
    fresh->calculate();
    EXPECT_THAT(items(*fresh, {c[2], inn}), ElementsAre("200|7701000002", "0|"));
}

// For the consolidating organisation the members' section 2 comes first: its own section 1 is not copied.
TEST_F(Form175, TheConsolidatorSumsSection2ThoughSection1MayBeCopied) {
    set_option(u"templ75", TextColumn(u"voc_1"), true);
    store(u"g1_175", chief, entered, {"2|150211226|" + schooling + "|900|032026|062026|7701000009|Своё|11|Срок"});
    store(u"g2_175", school, entered, {"2|150212226|" + schooling + "|70|032026|062026|7701000001|Альфа|11|Срок"});
    store(u"g2_175", library, entered, {"2|150212226|" + schooling + "|30|032026|062026|7701000001|Альфа|11|Срок"});
    const auto report = open("0503175_2", chief);
    report->calculate();
    EXPECT_THAT(items(*report, {col::rasdel, col::chet, c[2], inn}),
                ElementsAre("2|150212226|100|7701000001", "3|150212000|0|"));
}

// Without postings the rows are those of the saved 0503128 of the month: without one, there are none, and what an
// earlier calculation or the user left goes. A 0503128 whose lines have nothing unfulfilled leaves no row either.
TEST_F(Form175, WithoutA0503128OfTheMonthTheReportIsEmptied) {
    for (const auto& [form, table] : {std::pair{"0503175_1", u"g1_175"}, {"0503175_2", u"g2_175"}}) {
        SCOPED_TRACE(form);
        store(table, school, entered, {"2|150211226|" + schooling + "|100|032026|062026|7701000001|Альфа|11|Срок"});
        const auto report = open(form);
        report->calculate();
        EXPECT_TRUE(report->rows().empty());
    }
    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[11], c[12]},
          {"901|0702|0110100590|244|0|0"});
    const auto report = open("0503175_1");
    report->calculate();
    EXPECT_FALSE(report->rows().any(equals(col::chet, "150211226")));
}

// An organisation with a turnover file calculates from its postings alone: where none of them counts, every section
// stays as it was, though its saved 0503128 has figures for each.
TEST_F(Form175, WithPostingsAtHandThe0503128IsNotRead) {
    const QString file = turnover_file(main_fil(context, "7700000001").dfoxusf, "7700000001");
    QDir().mkpath(QFileInfo(file).path());
    write_dbf(file, Table(posting_fields()));
    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[4], c[5], c[6], c[7], c[8], c[11], c[12]},
          {"901|0702|0110100590|244|100|100|800|300|700|250|80"});
    const Columns saved{col::rasdel, col::chet, kodbk, c[2]};
    const struct {
        const char* form;
        const char16_t* table;
        Lines kept;  // with the empty part of sources, but in section 4
    } cases[] = {{"0503175_1", u"g1_175", {"40", "0"}},
                 {"0503175_2", u"g2_175", {"40", "0"}},
                 {"0503175_3", u"g3_175", {"40", "0"}},
                 {"0503175_4", u"g4_175", {"40"}}};
    for (const auto& [form, table, kept] : cases) {
        store(table, school, saved, {"2|150211226|" + schooling + "|40"});
        const auto report = open(form);
        report->calculate();
        EXPECT_EQ(items(*report, {c[2]}), kept) << form;
    }
}

// Every section starts under the accounts of its own lines of the scheme, and a row added below another takes its
// part and account.
TEST_F(Form175, ANewReportHasARowForEachKosguAndSourceAccount) {
    for (const auto& [form, stem] : {std::pair{"0503175_1", "150211"},
                                     {"0503175_2", "150212"},
                                     {"0503175_3", "150211"},
                                     {"0503175_4", "150217"}}) {
        SCOPED_TRACE(form);
        const auto report = open(form);
        report->create();
        const Table rows = report->rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_FALSE(rows.any([&](ConstRow row) { return !row[col::chet].startsWith(QString(stem)); }));
        const QString expense = QString(stem) + "226", source = QString(stem) + "810";
        EXPECT_TRUE(rows.any([&](ConstRow row) { return row[col::rasdel] == 3 && row[col::chet] == source; }));
        std::size_t at = 0;
        while (at < rows.size() && rows[at][col::chet] != expense) ++at;
        ASSERT_LT(at, rows.size());

        report->add_row(at);
        ASSERT_EQ(report->rows().size(), rows.size() + 1);
        const std::vector<std::size_t> both{at, at + 1};
        const std::string item = "2|" + expense.toStdString() + "|1";
        EXPECT_THAT(lines_of(report->rows().take(both), {col::rasdel, col::chet, col::str_num}),
                    ElementsAre(item, item));
    }
}

// A code is chosen among those that go with the row's account: of expenses, those whose kind goes with its KOSGU;
// of sources, those that end in it.
TEST_F(Form175, TheCodePickerOffersTheCodesThatGoWithTheAccount) {
    put(u"pril5", {col::eco_st, col::vid}, {"226|244", "211|111"});
    put(u"ras_cl", {col::ved, col::rasd, col::cst, col::vid},
        {"901|0702|0110100590|244", "901|0702|0110100590|111", "901|0801|0220100590|244"});
    put(u"ist_fin", {col::kod}, {"90101020000050000810", "90101030100050000710"});
    store(u"g1_175", school, {col::rasdel, col::chet, c[2]}, {"2|150211226|10", "3|150211810|5"});
    const auto report = open("0503175_1");
    const auto row_of = [&](const char* account) { return report->rows().find(equals(col::chet, account))->index(); };

    dialogs.will_pick(
        rows_of(folder().structure(u"ras_cl"), {col::ved, col::rasd, col::cst, col::vid}, {"901|0801|0220100590|244"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of("150211226"), kodbk);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::rasd, col::vid}),
                ElementsAre("0702|244", "0801|244"));
    EXPECT_EQ(report->rows()[row_of("150211226")][kodbk], "90108010220100590244");

    dialogs.will_pick(
        rows_of(folder().structure(u"ist_fin"), {col::kod, col::k_name}, {"90101020000050000810|Погашение кредитов"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(row_of("150211810"), kodbk);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::kod}), ElementsAre("90101020000050000810"));
    EXPECT_EQ(report->rows()[row_of("150211810")][kodbk], "90101020000050000810");
}

TEST_F(Form175, ExchangeKeepsEachRowsPartAndCutsTheInnForKeysystems) {
    const auto report = open("0503175_1");
    Table package = report->rows().structure();
    package.append({{col::rasdel, 3},
                    {col::chet, QString("150211810")},
                    {kodbk, QString("90101020000050000810")},
                    {c[2], 70},
                    {arisen, QString("032026")},
                    {inn, QString("770100000112 ")}});
    package.append(
        {{col::rasdel, 2}, {col::chet, QString("150211226")}, {kodbk, QString::fromStdString(schooling)}, {c[2], 5}});
    // Section 2 takes the package as it stands; section 1 gives the unknown counterparty ten zeros.
    const auto second = open("0503175_2");
    second->take_imported(package, {.source = ImportSource::package});
    EXPECT_THAT(items(*second, {col::rasdel, arisen, inn}), ElementsAre("3|032026|770100000112", "2||"));
    report->take_imported(package, {.source = ImportSource::package});
    EXPECT_THAT(items(*report, {col::rasdel, arisen, inn}), ElementsAre("3|032026|770100000112", "2||0000000000"));

    KeysystemsExport run;
    const Table exported = run_steps(hooks_of(*report).keysystems_steps(), report->rows(), run);
    EXPECT_THAT(lines_of(exported, {col::rasdel, inn, c[2]}), ElementsAre("3|7701000001|70", "2|0000000000|5"));

    // Another program's row finds its part by its KOSGU, and an unknown counterparty gets ten zeros.
    Table foreign = report->rows().structure();
    foreign.append({{col::chet, QString("150211810")}, {c[2], 9}, {arisen, QString("032026")}, {inn, QString("0")}});
    report->take_imported(foreign, {.source = ImportSource::parus});
    EXPECT_THAT(items(*report, {col::rasdel, col::chet, inn}), ElementsAre("3|150211810|0000000000"));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using col::c;

const Columns savings{col::rasdel, col::chet, TextColumn(u"kodbk"), c[2], c[3], c[4]};
const std::string lessons = "90107020110100590244";

class Form175Sections3And4 : public ReportsTest {};

const Columns excesses{col::rasdel, col::chet, TextColumn(u"kodbk"), c[2],
                       c[3],        c[4],      TextColumn(u"c5"),    TextColumn(u"c6")};
const std::string loan = "90101020000050000810";

// Another program's rows come in the part of their KOSGU, without those that have no amount, and the user sees
// in each line number what the totals would mark: 8 for a kind that does not go with the KOSGU, a 3 added for a row
// without its code, a 1 for a kind that does not go with the section.
TEST_F(Form175Sections3And4, AnImportShowsWhatEachRowLacks) {
    const TextColumn code{u"kodbk"}, origin{u"c5"};
    for (const char* form : {"0503175_3", "0503175_4"}) {
        SCOPED_TRACE(form);
        const auto report = open(form);
        // As read, before the accounts of other programs are cut to their nine characters.
        ImportPreview preview{Table{integer_field(col::rasdel), text_field(col::chet, 26), text_field(code, 20),
                                    amount_field(c[2]), amount_field(c[3]), amount_field(c[4]), text_field(origin, 8),
                                    text_field(TextColumn(u"c6"), 8), integer_field(col::str_num),
                                    logical_field(col::calc_mark)}};
        const auto read = [&](const char* account, const std::string& kodbk, int amount) {
            preview.rows.append({{col::chet, QString(account)},
                                 {code, QString::fromStdString(kodbk)},
                                 {c[2], amount},
                                 {col::str_num, 0}});
        };
        read("150211810", loan, 70);
        read("150211211", lessons, 10);
        read("150211226", "", 5);
        read("150211226", lessons, 0);
        read("07020110100590244150211226", "", 20);  // the code without its administrator, then the account
        hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
        EXPECT_THAT(lines_of(preview.rows, {col::rasdel, col::chet, code, col::str_num}),
                    ElementsAre("3|150211810|" + loan + "|1", "2|150211211|" + lessons + "|8", "2|150211226||831",
                                "2|150211226|00007020110100590244|1"));
    }
    const auto report = open("0503175_3");
    ImportPreview preview{Table{text_field(col::chet, 9), text_field(code, 20), amount_field(c[2]), amount_field(c[3]),
                                amount_field(c[4]), text_field(origin, 8), text_field(TextColumn(u"c6"), 8),
                                integer_field(col::str_num), integer_field(col::rasdel),
                                logical_field(col::calc_mark)}};
    preview.rows.append({{col::chet, QString("150211226")}, {c[2], 5}, {origin, QString(" 03.2026")}});
    hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(preview.rows, {origin}), ElementsAre("032026"));
}

// An incomplete row does not stop the save; each section names what it lacks.
TEST_F(Form175Sections3And4, AnIncompleteRowIsSavedWithAWarning) {
    store(u"g3_175", school, excesses, {"2|150211226|" + lessons + "|100|0|100||"});
    store(u"g4_175", school, savings, {"2||" + lessons + "|100|50|0"});
    const std::pair<const char*, const char*> cases[] = {
        {"0503175_3", "Возможно:\nневерный номер (код) счета или\nне заполнены графы     5, 6"},
        {"0503175_4", "Возможно:\nневерный номер (код) счета"},
    };
    for (const auto& [form, text] : cases) {
        const Outcome saved = open(form)->save_click();
        EXPECT_TRUE(saved.done) << form;
        ASSERT_EQ(saved.messages.size(), 1u) << form;
        EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
        EXPECT_EQ(saved.messages[0].text, text);
    }
}

// The accounts of the part of the row are added from the tool bar below the rows, with its part, and the cursor goes
// to the last of them; section 1 fills an empty report with its first rows in place of a choice, section 2 leaves it
// empty.
TEST_F(Form175Sections3And4, AccountsAreAddedFromTheToolBar) {
    const auto first = open("0503175_1");
    first->add_codes(std::nullopt, col::chet);
    EXPECT_TRUE(first->rows().any(equals(col::chet, "150211226")));
    const auto second = open("0503175_2");
    second->add_codes(std::nullopt, col::chet);
    EXPECT_TRUE(second->rows().empty());

    store(u"g3_175", school, excesses, {"3|150211810|" + loan + "|70|0|70|022026|062026"});
    const auto report = open("0503175_3");
    dialogs.will_pick(rows_of(Table{text_field(col::chet, 9)}, {col::chet}, {"150211820"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome added = report->add_codes(report->rows().find(equals(col::chet, "150211810"))->index(), col::chet);
    EXPECT_THAT(lines_of(dialogs.pick_requests.back().rows->filter(equals(col::chet, "150211810")), {col::chet}),
                ElementsAre("150211810"));
    ASSERT_EQ(added.focus, report->rows().size() - 1);
    EXPECT_EQ(lines_of(report->rows().take(std::vector{*added.focus}), {col::rasdel, col::chet, c[2]}),
              Lines{"3|150211820|0"});

    // So do the codes of the row's account.
    dialogs.will_pick(rows_of(folder().structure(u"ist_fin"), {col::kod}, {"90101020000050000810"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome coded = report->add_codes(report->rows().find(equals(col::chet, "150211810"))->index(), kodbk);
    ASSERT_EQ(coded.focus, report->rows().size() - 1);
    EXPECT_EQ(lines_of(report->rows().take(std::vector{*coded.focus}), {col::rasdel, col::chet, kodbk}),
              Lines{"3|150211810|90101020000050000810"});

    // An account's total adds them too, as lines of its part and account; the grand total offers nothing.
    store(u"g4_175", school, {col::rasdel, col::chet, kodbk, c[2], c[3]}, {"2|150217225|" + schooling + "|100|90"});
    const auto savings = open("0503175_4");
    const auto total_of = [&](const char* account) {
        return savings->rows().find(equals(col::chet, QString(account)))->index() + 1;
    };
    ASSERT_TRUE(savings->rows()[total_of("150217225")][col::calc_mark]);
    dialogs.will_pick(
        rows_of(folder().structure(u"ras_cl"), {col::ved, col::rasd, col::cst, col::vid}, {"901|0702|0110100590|247"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome under_total = savings->add_codes(total_of("150217225"), kodbk);
    ASSERT_EQ(under_total.focus, savings->rows().size() - 1);
    EXPECT_EQ(lines_of(savings->rows().take(std::vector{*under_total.focus}),
                       {col::rasdel, col::chet, kodbk, col::str_num, col::calc_mark}),
              Lines{"2|150217225|90107020110100590247|1|F"});
    dialogs.will_pick(rows_of(Table{text_field(col::chet, 9)}, {col::chet}, {"150217226"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome account_added = savings->add_codes(total_of("150217225"), col::chet);
    EXPECT_EQ(lines_of(savings->rows().take(std::vector{*account_added.focus}),
                       {col::rasdel, col::chet, kodbk, col::str_num, col::calc_mark}),
              Lines{"2|150217226||1|F"});
    const std::size_t before = savings->rows().size();
    savings->add_codes(savings->rows().find(equals(col::chet, QString("Всего")))->index(), col::chet);
    EXPECT_EQ(savings->rows().size(), before);
}

// Equal rows merge, the expense accounts are totalled, and the grand total counts column 2 alone.
TEST_F(Form175Sections3And4, ExcessesAreMergedTotalledAndDated) {
    store(u"g3_175", school, excesses,
          {"2|150211226|" + lessons + "|100|40|60|032026|122026", "2|150211226|" + lessons + "|50|0|50|032026|122026",
           // split above its whole, in a thirteenth month, without a date of execution
           "2|150211226|" + lessons + "|30|20|20|132026|", "3|150211810|" + loan + "|70|0|70|022026|062026"});
    EXPECT_THAT(lines_of(open("0503175_3")->rows(), excesses + Columns{col::id}),
                ElementsAre("2|150211226|" + lessons + "|150|40|110|032026|122026|0",
                            "2|150211226|" + lessons + "|30|20|20|132026||56",
                            "2|150211226|Итого по коду счета:|180|60|130|||0",
                            "3|150211810|" + loan + "|70|0|70|022026|062026|0", "9|Всего||250|0|0|||0"));
}

// The consolidating organisation sums its members' rows of one account, code (and, in section 3, dates); neither its
// own rows nor those of an organisation left out of consolidations count, and the bases of section 3 do not come.
TEST_F(Form175Sections3And4, TheConsolidationSumsTheMembersRows) {
    store(u"g3_175", school, excesses + Columns{col::kod, TextColumn(u"kod_name")},
          {"2|150211226|" + lessons + "|100|40|60|032026|122026|К1|Договор"});
    store(u"g3_175", library, excesses + Columns{col::kod, TextColumn(u"kod_name")},
          {"2|150211226|" + lessons + "|50|10|40|032026|122026|К2|Акт"});
    store(u"g4_175", school, savings, {"2|150217226|" + lessons + "|1000|900|100"});
    store(u"g4_175", library, savings,
          {"2|150217226|" + lessons + "|500|450|50", "3|150217810|" + loan + "|300|250|50"});
    for (const int other : {outsider, chief}) {
        store(u"g3_175", other, excesses, {"2|150211226|" + lessons + "|1000|0|1000|032026|122026"});
        store(u"g4_175", other, savings, {"2|150217226|" + lessons + "|1000|0|1000"});
    }

    const auto beyond = open("0503175_3", chief);
    beyond->calculate();
    EXPECT_THAT(lines_of(beyond->rows(), excesses + Columns{col::kod, TextColumn(u"kod_name")}),
                ElementsAre("2|150211226|" + lessons + "|150|50|100|032026|122026||",
                            "2|150211226|Итого по коду счета:|150|50|100||||", "3|150211000||0|0|0||||",
                            "9|Всего||150|0|0||||"));

    // 1 000 + 500 + 300 put to competition, 900 + 450 + 250 taken, 100 + 50 + 50 saved.
    const auto saved = open("0503175_4", chief);
    saved->calculate();
    EXPECT_THAT(
        lines_of(saved->rows(), savings),
        ElementsAre("2|150217226|" + lessons + "|1500|1350|150", "2|150217226|Итого по коду счета:|1500|1350|150",
                    "3|150217810|" + loan + "|300|250|50", "9|Всего||1800|1600|200"));
}

// Accepted beyond the limits goes to column 3, beyond the appropriations to column 4, and column 2 adds both.
TEST_F(Form175Sections3And4, ExcessesWithoutPostingsComeFrom0503128) {
    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[4], c[5], c[7]},
          {"901|0702|0110100590|244|100|80|130", "901|0702|0110100590|111|50|50|40"});
    store(u"kist_128", school, {col::kod, c[4], c[5], c[7]}, {loan + "|0|0|10"});
    const auto report = open("0503175_3");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), {col::rasdel, c[2], c[3], c[4]}),
                ElementsAre("2|80|50|30", "3|20|10|10"));
}

// The saving is column 2 less column 3 on every line, the grand total's too, which sums all three columns:
// 100 + 1 500 + 300 = 1 900 put to competition, 1 400 + 250 = 1 650 taken by contracts, 100 + 100 + 50 = 250 saved.
TEST_F(Form175Sections3And4, TheSavingIsWhatContractsDidNotTake) {
    store(u"g4_175", school, savings,
          {"2|150217226|" + lessons + "|1000|900|0", "2|150217226|" + lessons + "|500|500|7",
           "2|150217211|" + lessons + "|100|0|0", "3|150217810|90101020000050000810|300|250|0"});
    const auto report = open("0503175_4");
    EXPECT_THAT(
        lines_of(report->rows(), savings + Columns{col::id}),
        ElementsAre("2|150217211|" + lessons + "|100|0|100|8", "2|150217211|Итого по коду счета:|100|0|100|0",
                    "2|150217226|" + lessons + "|1500|1400|100|0", "2|150217226|Итого по коду счета:|1500|1400|100|0",
                    "3|150217810|90101020000050000810|300|250|50|0", "9|Всего||1900|1650|250|0"));

    set_option(u"templ75", FlagColumn(u"voc_44"), true);
    EXPECT_THAT(lines_of(open("0503175_4")->rows().filter(equals(col::rasdel, 3)), savings),
                ElementsAre("3|150217810|90101020000050000810|300|250|0"));
}

// A report of lines without amounts, as a new one is, still ends in its grand total, of zeros; an account of such
// lines has no total.
TEST_F(Form175Sections3And4, ASavingsReportWithoutAmountsStillHasItsGrandTotal) {
    store(u"g4_175", school, savings, {"2|150217226||0|0|0", "3|150217810||0|0|0"});
    EXPECT_THAT(lines_of(open("0503175_4")->rows(), savings),
                ElementsAre("2|150217226||0|0|0", "3|150217810||0|0|0", "9|Всего||0|0|0"));
}

// Where the scheme keeps column 4 as entered, a saving that is not column 2 less column 3 is shown in yellow where
// the line's mask shows column 4, one below zero in red. The total sums the savings: 30 - 50 + 100 = 80, against
// 1 200 - 1 050 = 150; it is yellow only where the scheme's mask of the section shows its column 4.
TEST_F(Form175Sections3And4, ASavingThatIsNotTheDifferenceIsPointedOut) {
    set_option(u"templ75", FlagColumn(u"voc_44"), true);
    store(u"g4_175", school, savings,
          {"2|150217211|" + lessons + "|100|0|30", "2|150217225|" + lessons + "|100|150|-50",
           "2|150217226|" + lessons + "|1000|900|100"});
    using Tinted = std::pair<std::string, Tint>;
    const auto tints = [&](const QString& mask) {
        set_option(u"templ75", col::maska, mask, equals(IntColumn(u"rasdeln"), 4));
        const auto report = open("0503175_4");
        const ReportColumn& saving = report->description().columns[5];
        EXPECT_EQ(saving.caption, "4.Экономия в результате применения конкурентных способов");
        std::vector<Tinted> found;
        for (ConstRow row : report->rows()) {
            found.emplace_back(row[c[4]].to_string().toStdString(), cell_tint(report->description(), saving, row));
        }
        return found;
    };
    EXPECT_THAT(tints("9999"),
                ElementsAre(Tinted{"30", Tint::warning}, Tinted{"30", Tint::warning}, Tinted{"-50", Tint::error},
                            Tinted{"-50", Tint::error}, Tinted{"100", Tint::none}, Tinted{"100", Tint::computed},
                            Tinted{"80", Tint::warning}));
    EXPECT_THAT(tints("999x"),
                ElementsAre(Tinted{"30", Tint::warning}, Tinted{"30", Tint::warning}, Tinted{"-50", Tint::error},
                            Tinted{"-50", Tint::error}, Tinted{"100", Tint::none}, Tinted{"100", Tint::computed},
                            Tinted{"0", Tint::computed}));
}

// The totals give the codes the administrator that the scheme asks for: "000" without administrators; with them, the
// chief administrator's in each part whose line of the scheme says so, and their own in the other.
TEST_F(Form175Sections3And4, TheCodesTakeTheAdministratorThatTheSchemeAsks) {
    context.settings.qmembud.ved_bud = "902";
    const std::string own_loan = "90101020000050000810", chiefs_loan = "90201020000050000810";
    const struct {
        bool administrators, chiefs_in_expenses, chiefs_in_sources;
        std::string expense, source;
    } cases[] = {
        {false, true, true, "00007020110100590244", "00001020000050000810"},
        {true, true, false, "90207020110100590244", own_loan},
        {true, false, true, lessons, chiefs_loan},
    };
    for (const auto& with : cases) {
        for (const int section : {3, 4}) {
            const auto of_part = [section](int part) {
                return [section, part](ConstRow line) { return line[rasdeln] == section && line[col::rasdel] == part; };
            };
            set_option(u"templ75", FlagColumn(u"voc_adm"), with.administrators);
            set_option(u"templ75", FlagColumn(u"voc_adm1"), with.chiefs_in_expenses, of_part(2));
            set_option(u"templ75", FlagColumn(u"voc_adm1"), with.chiefs_in_sources, of_part(3));
        }
        store(
            u"g3_175", school, excesses,
            {"2|150211226|" + lessons + "|100|0|0|032026|062026", "3|150211810|" + own_loan + "|70|0|0|022026|062026"});
        store(u"g4_175", school, savings,
              {"2|150217226|" + lessons + "|100|90|10", "3|150217810|" + own_loan + "|70|50|20"});
        for (const char* form : {"0503175_3", "0503175_4"}) {
            const auto report = open(form);
            EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return !row[col::calc_mark]; }),
                                 {col::rasdel, TextColumn(u"kodbk")}),
                        ElementsAre("2|" + with.expense, "3|" + with.source))
                << form << " " << with.administrators << with.chiefs_in_expenses << with.chiefs_in_sources;
        }
    }
}

// Without postings and without a 0503128 of the month, section 3 is emptied of an earlier calculation's rows while
// section 4 keeps them; a 0503128 of the month with nothing put to competition empties section 4 too.
TEST_F(Form175Sections3And4, WithoutA0503128OfTheMonthSection3IsEmptiedAndSection4Kept) {
    store(u"g3_175", school, excesses, {"2|150211226|" + lessons + "|100|0|100|032026|062026"});
    store(u"g4_175", school, savings, {"2|150217226|" + lessons + "|100|90|10"});
    const auto beyond = open("0503175_3");
    beyond->calculate();
    EXPECT_FALSE(beyond->rows().any(equals(c[2], 100)));
    const auto saved = open("0503175_4");
    saved->calculate();
    EXPECT_THAT(lines_of(saved->rows().filter(equals(col::calc_mark, false)), savings),
                ElementsAre("2|150217226|" + lessons + "|100|90|10"));

    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[6], c[8]}, {"901|0702|0110100590|244|0|0"});
    const auto emptied = open("0503175_4");
    emptied->calculate();
    EXPECT_FALSE(emptied->rows().any(equals(c[2], 100)));
}

TEST_F(Form175Sections3And4, WithoutPostingsTheyComeFrom0503128) {
    store(u"kras_128", school, {col::ved, col::rasd, col::cst, col::vid, c[6], c[8]},
          {"901|0702|0110100590|244|800|700", "901|0702|0110100590|111|0|0"});
    const auto report = open("0503175_4");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), savings),
                ElementsAre("2||" + lessons + "|800|700|100"));
}

}  // namespace
}  // namespace zelmina
