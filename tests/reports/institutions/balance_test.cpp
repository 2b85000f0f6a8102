// The institution's balance: its totals and checks, its pair, its sum for the founder.

#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/engine/print.h"
#include "reports/engine/tax_tables.h"
#include "reports/support/reports_test.h"
#include "storage/dbf.h"
#include "support/workbooks.h"
#include "templates/print_templates.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr TextColumn chetm{u"chetm"};
constexpr FlagColumn flag{u"flag"};
constexpr IntColumn kont{u"kont"};

const Columns scheme_columns{col::str_num, col::str_kod, col::rasdel,  col::calc_mark, flag,  col::znak,
                             col::maska,   col::itog[0], col::itog[3], col::chet,      chetm, scheme_col::chet1};

class BalanceForm : public ReportsTest {
protected:
    std::unique_ptr<creport> totalled(const Lines& rows, int org_id = school) {
        store(u"k_730", org_id, {col::str_num, c[3], c[4], c[5], c[7], c[8], c[9]}, rows);
        auto report = open("b_0503730", org_id);
        report->total();
        return report;
    }

    static Lines lines_with(const creport& report, const Columns& columns) {
        return lines_of(report.rows(), Columns{col::str_num} + columns);
    }
};

TEST_F(BalanceForm, FlagLinesAreComparedWithTheirPartsAndTotalsKeepMasksAndSigns) {
    put(u"templ730", scheme_columns,
        {
            "10|010|1|F|T|=|999999|0|0|010100000|010400000|",  // must equal 11 and 12
            "11|011|1|F|F||999999|10|0|010110000||",
            "12|012|1|F|F||999999|10|0|010120000||",
            "20|020|1|T|F|>=|999999|0|0|||",  // "of which": keeps a larger amount of its own
            "21|021|1|F|F||999999|20|0|020500000||",
            "30|030|1|F|F||x9x999|0|0|020600000||д 020600000",
            "40|040|2|F|F||999999|0|999|040110000*||",
            "50|050|2|F|F||999999|0|-999|030200000||",
            "999|999|2|T|F||999999|0|0|||",
        });
    const auto report = totalled({"10|0|100|0|0|0|50", "11|0|60|0|0|0|20", "12|0|30|0|0|0|20", "20|0|0|0|500|100|0",
                                  "21|0|0|0|300|300|0", "30|7|8|9|1|-2|3", "40|0|1|0|0|5|0", "50|0|0|0|0|6|0"});
    // Line 10 differs in columns 4 and 9; its parts show where.
    EXPECT_THAT(lines_with(*report, {kont, col::chet}),
                ElementsAre("10|38|010100000 - 010400000", "11|38|010110000", "12|38|010120000", "20|0|",
                            "21|0|020500000", "30|0|020600000", "40|0|040110000*", "50|0|030200000", "999|0|"));
    EXPECT_THAT(lines_with(*report, {c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]}),
                ElementsAre("10|0|100|0|100|0|0|50|50", "11|0|60|0|60|0|0|20|20", "12|0|30|0|30|0|0|20|20",
                            "20|0|0|0|0|500|300|0|800", "21|0|0|0|0|300|300|0|600", "30|0|8|0|8|1|-2|3|2",
                            "40|0|1|0|1|0|5|0|5", "50|0|0|0|0|0|6|0|6", "999|0|1|0|1|0|-1|0|-1"));
    // The control line keeps the difference of the two sides. A split line may not be negative, nor a closed
    // account's balance be carried into the year.
    const auto errors = [&](int line) { return report->rows().first(col::id, equals(col::str_num, line)).value_or(0); };
    EXPECT_EQ(errors(10), 38);
    EXPECT_EQ(errors(30), 7);
    EXPECT_EQ(errors(40), 35);
    EXPECT_FALSE(totalled({"40|0|0|0|0|5|0", "50|0|0|0|0|5|0"}, library)->rows().any(equals(col::str_num, 999)));
}

// A column that a flag line's mask blocks cannot be typed there, so its lines' sum is not compared with it: neither
// the line nor its parts are marked for it, while an unblocked column still is.
TEST_F(BalanceForm, AFlagLineIsNotComparedInTheColumnsThatItsMaskBlocks) {
    put(u"templ730", scheme_columns,
        {"10|010|1|F|T|=|x99x99|0|0|010100000||", "11|011|1|F|F||999999|10|0|010110000||",
         "12|012|1|F|F||999999|10|0|010120000||"});
    struct Case {
        std::string typed;  // line 10
        Lines shown;        // kont, id, c3, c6, c7, c10
    };
    for (const Case& one : {
             Case{"10|0|7|0|0|3|0", {"10|0|0|0|7|0|3", "11|0|0|5|12|1|4", "12|0|0|0|0|0|0"}},
             Case{"10|0|6|0|0|3|0", {"10|3|3|0|6|0|3", "11|3|3|5|12|1|4", "12|3|3|0|0|0|0"}},
         }) {
        const auto report = totalled({one.typed, "11|5|7|0|1|3|0", "12|0|0|0|0|0|0"});
        EXPECT_THAT(lines_with(*report, {kont, col::id, c[3], c[6], c[7], c[10]}), testing::ElementsAreArray(one.shown))
            << one.typed;
    }
}

// Of two flag lines that differ from their parts, the one with the lower number shows its parts, wherever the
// scheme's editor has put it.
TEST_F(BalanceForm, TheFirstDifferingFlagLineInLineOrderShowsItsParts) {
    put(u"templ730", scheme_columns,
        {"20|020|1|F|T|=|999999|0|0|010200000||", "21|021|1|F|F||999999|20|0|010210000||",
         "10|010|1|F|T|=|999999|0|0|010100000||", "11|011|1|F|F||999999|10|0|010110000||"});
    const auto report = totalled({"10|0|5|0|0|0|0", "11|0|4|0|0|0|0", "20|0|0|0|0|7|0", "21|0|0|0|0|6|0"});
    EXPECT_THAT(lines_with(*report, {kont}), ElementsAre("10|3", "11|3", "20|7", "21|0"));
}

// Column 4 and the total of the start of the year, whose parts add up to exactly 1.
TEST_F(BalanceForm, AControlTotalOfOneMarksItsFlagLine) {
    put(u"templ730", scheme_columns,
        {"10|010|1|F|T|=|999999|0|0|010100000||", "11|011|1|F|F||999999|10|0|010110000||",
         "20|020|1|F|T|=|999999|0|0|010200000||", "21|021|1|F|F||999999|20|0|010210000||"});
    const auto report = totalled({"10|0|1|0|0|0|0", "11|0|1|0|0|0|0", "20|0|2|0|0|0|0", "21|0|2|0|0|0|0"});
    EXPECT_THAT(lines_with(*report, {kont, col::id}), ElementsAre("10|1|35", "11|0|0", "20|0|0", "21|0|0"));
}

// Read from another program by printed codes alone, a row whose code is on no line of the scheme is listed with its
// figures as it leaves the report.
TEST_F(BalanceForm, ImportedRowsOfUnknownCodesAreListedAsTheyLeave) {
    put(u"templ730", scheme_columns, {"40|040|2|F|F||999999|0|0|040110000||", "60|060|1|F|F||999999|0|0|021003000||"});
    const auto report = open("b_0503730");
    Table read(report->rows().fields());
    for (const auto& [code, amount] : {std::pair{"40", 125.5}, {"65", 30.25}, {"66", 0.0}}) {
        Row row = read.append();
        row[col::str_kod] = QString(code);
        row[c[4]] = Decimal::from_double(amount);
    }
    report->take_imported(read, {.source = ImportSource::keysystems}).show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::str_kod, c[4]}), ElementsAre("40|040|125.5"));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, {col::str_kod, c[4]}), ElementsAre("065|30.25"));
}

// An account closed at the end of each year has no opening balance; in December it has no closing one either, nor
// has the account of settlements of income then.
TEST_F(BalanceForm, ClosedAccountsAreMarkedInTheirOpeningColumnsAndInDecemberInAllColumns) {
    put(u"templ730", scheme_columns,
        {"40|040|2|F|F||999999|0|0|040110000*||", "60|060|1|F|F||999999|0|0|021003000||",
         "70|070|1|F|F||999999|0|0|020500000||"});
    for (const auto& [month, line_40, line_60] : {std::tuple{march, 35, 0}, std::tuple{12, 3579, 3569}}) {
        context.settings.qmembase.month_bas = month;
        store(u"k_730", school, {col::str_num, c[4], c[7], c[8]}, {"40|1|0|5", "60|2|4|0", "70|3|3|3"}, month);
        auto report = open("b_0503730");
        report->total();
        EXPECT_THAT(lines_with(*report, {col::id}),
                    ElementsAre("40|" + std::to_string(line_40), "60|" + std::to_string(line_60), "70|0"))
            << "month " << month;
    }
}

// The opening balances of a new balance are last December's closing ones, of the lines that `str_num0` lists less the
// line after its minus; under `voc_ost` they are those of the report three months back, which February lacks.
TEST_F(BalanceForm, ANewBalanceOpensWithLastYearsListedLinesLessTheOneAfterTheMinus) {
    constexpr ColumnName str_num0{u"str_num0"};
    put(u"templ730", {col::str_num, col::str_kod, col::rasdel, col::maska, col::chet, str_num0},
        {"10|010|1|999999|010100000|0010,0020-0030", "20|020|1|999999|010200000|0020", "999|999|2|999999||"});
    StarterContext last_year;
    context.settings.qmembase.puthpg_bas = last_year.files.year_path();
    last_year.put(u"org", {col::id, col::inn, col::plat_mark}, {"7|7700000001|БД", "8|7700000001|ПДД"});
    last_year.put(u"k_730", {col::org_id, col::month_n, col::str_num, c[7], c[8], c[9], c[10]},
                  {"7|12|10|1|2|3|6", "7|12|20|10|20|30|60", "7|12|30|0.50|1|2|3.50", "7|11|10|100|100|100|300",
                   "8|12|10|1000|1000|1000|3000"});
    const auto created = [&](const QString& period) {
        dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий " + period + "?",
                            Answer::yes);
        auto report = open("b_0503730");
        report->create();
        return lines_with(*report, {c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]});
    };
    EXPECT_THAT(created("год"), ElementsAre("10|10.5|21|31|62.5|0|0|0|0", "20|10|20|30|60|0|0|0|0"));

    set_scheme_options(u"templ730", "voc_ost");
    context.settings.qmembase.month_bas = 2;
    store(u"k_730", school, {col::str_num, c[3], c[7]}, {"10|5|5", "20|5|5"}, 1);
    EXPECT_THAT(created("квартал"), ElementsAre("10|0|0|0|0|0|0|0|0", "20|0|0|0|0|0|0|0|0"));

    // In April the quarter's report is January's, whose opening balances are carried as they stand.
    context.settings.qmembase.month_bas = 4;
    store(u"k_730", school, {col::str_num, c[3], c[4], c[5], c[6], c[7], c[8], c[9]},
          {"10|1|2|3|6|100|100|100", "20|10|20|30|60|100|100|100", "30|0.50|1|2|3.50|100|100|100"}, 1);
    EXPECT_THAT(created("квартал"), ElementsAre("10|10.5|21|31|62.5|0|0|0|0", "20|10|20|30|60|0|0|0|0"));
}

// The scheme owns the lines: a row of a line that it lacks goes, and a row's name, code and mask are its line's.
TEST_F(BalanceForm, TotalsKeepOnlyTheSchemesLinesWithTheirNamesCodesAndMasks) {
    put(u"templ730", Columns{col::bal_name} + scheme_columns,
        {"Основные средства|10|010|1|F|F||x99999|0|0|010100000||", "Запасы|20|020|1|F|F||999999|0|0|010500000||"});
    store(u"k_730", school, {col::str_num, col::bal_name, col::str_kod, c[3], c[4]},
          {"10|Старое имя|099|1|2", "15|Лишняя строка|015|40|50", "20||020|3|4"});
    auto report = open("b_0503730");
    report->total();
    EXPECT_THAT(lines_with(*report, {col::bal_name, col::str_kod, c[3], c[4], c[6]}),
                ElementsAre("10|Основные средства|010|0|2|2", "20|Запасы|020|3|4|7"));
}

TEST_F(BalanceForm, CalculatingDeletesTheSeparatingBalanceOnlyWithItsSave) {
    using namespace post;
    const auto posted = [&](const char* month) {
        write_dbf(context.workplace.dfoxusf + "/00000001.dbf",
                  table_of({text_field(col::inn, 12), text_field(mes, 2), text_field(prik, 4), text_field(nd, 12),
                            text_field(nk, 12), amount_field(gsum)},
                           {"7700000001|" + std::string(month) + "|33|410134000|430234000|40"}));
    };
    store(u"k_830", school, {col::str_num, c[8]}, {"10|5"});
    const auto calculated = [&](Answer answer) {
        dialogs.will_answer("При расчете ф.0503730 отчет 0503830 будет удален. Выполнить расчет?", answer);
        auto report = open("b_0503730");
        report->calculate();
        return report;
    };
    // Without postings of the month nothing takes the separating balance's place, and it stays.
    posted("04");
    EXPECT_TRUE(calculated(Answer::yes)->rows().empty());
    EXPECT_EQ(stored(u"k_830").size(), 1u);

    posted("03");
    EXPECT_TRUE(calculated(Answer::no)->rows().empty());
    EXPECT_EQ(dialogs.questions.back().preselected, Answer::no) << "a report is not deleted by a mere Enter";
    auto report = calculated(Answer::yes);
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::str_num, 10)), {c[8]}), ElementsAre("40"));
    EXPECT_EQ(stored(u"k_830").size(), 1u);
    report->save_click();
    EXPECT_TRUE(stored(u"k_830").empty());
}

// A new balance over a saved separating balance moves it, or replaces it with blank lines, or is not made; the
// separating balance goes only with the save of the new one, so that closing it unsaved loses neither.
TEST_F(BalanceForm, ANewBalanceMovesOrReplacesTheSeparatingBalanceOnlyWithItsSave) {
    put(u"templ730", scheme_columns, {"10|010|1|F|F||999999|0|0|010100000||", "20|020|1|F|F||999999|0|0|010200000||"});
    struct Case {
        Answer move, replace;
        Lines created;
    };
    for (const Case& one : {Case{Answer::yes, Answer::no, {"10|5", "20|0"}},
                            Case{Answer::no, Answer::yes, {"10|0", "20|0"}}, Case{Answer::no, Answer::no, {}}}) {
        store(u"k_830", school, {col::str_num, c[8]}, {"10|5"});
        dialogs.will_answer(
            "По данной организации обнаружен отчет ф.0503830. Выполнить перенос отчета из ф.0503830 "
            "в текущую?",
            one.move);
        if (one.move == Answer::no) {
            dialogs.will_answer("При создании текущего отчета отчет 0503830 будет удален. Продолжить?", one.replace);
        }
        auto report = open("b_0503730");
        report->create();
        const bool made = one.move == Answer::yes || one.replace == Answer::yes;
        EXPECT_THAT(lines_of(report->rows(), {col::str_num, c[8]}), testing::ElementsAreArray(one.created));
        EXPECT_EQ(stored(u"k_830").size(), 1u) << "the separating balance is there until the save";
        if (made) {
            ASSERT_TRUE(report->save_click().done);
        }
        EXPECT_EQ(stored(u"k_830").size(), made ? 0u : 1u);
        store(u"k_730", school, {col::str_num}, {});
    }
}

// The tree shortens the separating balance's name; its print, like the balance's, bears the name of the form.
TEST_F(BalanceForm, EachBalanceIsPrintedUnderTheNameOfItsForm) {
    using testing::HasSubstr;
    const Columns stored_columns{col::str_num, c[3]};
    store(u"k_730", school, stored_columns, {"10|1"});
    store(u"k_830", library, stored_columns, {"10|2"});
    const std::pair<const char*, const char*> forms[] = {
        {"b_0503730", "БАЛАНС ГОСУДАРСТВЕННОГО (МУНИЦИПАЛЬНОГО) УЧРЕЖДЕНИЯ"},
        {"b_0503830", "РАЗДЕЛИТЕЛЬНЫЙ (ЛИКВИДАЦИОННЫЙ) БАЛАНС ГОСУДАРСТВЕННОГО (МУНИЦИПАЛЬНОГО) УЧРЕЖДЕНИЯ"},
    };
    for (const auto& [form, title] : forms) {
        SCOPED_TRACE(form);
        const auto report = open(form, std::string_view(form) == "b_0503730" ? school : library);
        install_templates_of(*report);
        const Lines printed = xls_lines(print_form(*report, report->rows()).value());
        const auto titled = std::ranges::find_if(
            printed, [](const std::string& line) { return line.find("БАЛАНС") != std::string::npos; });
        ASSERT_NE(titled, printed.end());
        EXPECT_THAT(*titled, HasSubstr(title));
        EXPECT_THAT(*titled, testing::Not(HasSubstr("государств.")));
    }
}

TEST_F(BalanceForm, TheFounderSumsBothBalancesOfItsInstitutions) {
    store(u"k_730", school, {col::str_num, c[3], c[8]}, {"10|1|10"});
    store(u"k_830", library, {col::str_num, c[3], c[8]}, {"10|2|20", "170|0|3"});
    store(u"k_730", outsider, {col::str_num, c[3], c[8]}, {"10|500|500"});
    store(u"k_730", chief, {col::str_num, c[3], c[8]}, {"10|900|900"});
    const auto report = open("b_0503730", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return row[col::str_num] <= 170; }),
                         {col::str_num, c[3], c[8], c[10]}),
                testing::IsSupersetOf({"10|3|30|30", "30|3|30|30", "170|0|3|3"}));
    EXPECT_TRUE(open("b_0503830", chief)->rows().empty());
}

// The tax service takes each line twice, the start of the year and then the end of the period in the same columns,
// with the short names of its line; the working lines stay at home.
TEST_F(BalanceForm, TheTaxServiceTakesEachLineOnceForEachPeriod) {
    put(u"templ730", {col::str_num, col::str_kod, col::rasdel, col::maska, col::chet, kr_name},
        {"10|010|1|999999|010100000|ОС", "20|020|1|999999|020100000**|", "30|030|2|999999|030200000|Кред"});
    store(u"k_730", school, {col::str_num, c[3], c[4], c[5], c[7], c[8], c[9]},
          {"10|1|2|3|4|5|6", "20|7|0|0|7|0|0", "30|0|9|0|0|10|0"});
    const auto report = open("b_0503730");
    write_dbf(files.year_path() + "/fil_fns.dbf",
              table_of({text_field(ColumnName(u"imf1"), 50), text_field(ColumnName(u"imf2"), 50),
                        text_field(ColumnName(u"usl"), 50)},
                       {"f730|t730a|str_num<25", "f730|t730p|str_num>25", "f721|t721|"}));
    const ExportTables tables = hooks_of(*report).export_fns(export_table(*report));
    ASSERT_EQ(tables.size(), 2u);
    const Columns shown{col::str_num, kr_name, ColumnName(u"priz"), c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
    EXPECT_THAT(lines_of(tables.at("t730a"), shown),
                ElementsAre("10|ОС| НачГод|1|2|3|6|0|0|0|0", "10|ОС|КонПер|4|5|6|15|4|5|6|15"));
    EXPECT_THAT(lines_of(tables.at("t730p"), shown),
                ElementsAre("30|Кред| НачГод|0|9|0|9|0|0|0|0", "30|Кред|КонПер|0|10|0|10|0|10|0|10"));
}

TEST_F(BalanceForm, AnImportFindsLinesByTheirPrintedCodesAndARepeatedCodeItsSecondLine) {
    put(u"templ730", {col::str_num, col::str_kod}, {"10|010", "11|011", "12|011.1", "20|020"});
    const auto report = open("b_0503730");
    const Table read = rows_of(report->rows(), {col::str_num, col::str_kod, c[3]},
                               {"0|10|1", "0|11|2", "0|11|3", "0|11|4", "0|20|5", "0|020|6", "77|99|7", "5||8"});
    for (const auto& [source, lines] :
         {std::pair{ImportSource::one_c, Lines{"10|010|1", "11|011|2", "12|011.1|3", "12|011.1|4", "20|020|5",
                                               "20|020|6", "77|099|7", "5||8"}},
          std::pair{ImportSource::package, lines_of(read, {col::str_num, col::str_kod, c[3]})}}) {
        report->take_imported(read, {.source = source});
        EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::str_kod, c[3]}), testing::ElementsAreArray(lines));
    }
}

}  // namespace
}  // namespace zelmina
