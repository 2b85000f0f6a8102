// The second part of the certificate on the closing of accounts, 0503710, and its twin under the separating balance:
// the incomes charged with the cost of what was sold (column 4) and with the stores that left (column 5).

#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "delivery/demo/municipality.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using namespace post;
using col::c;
using testing::ElementsAre;

constexpr IntColumn rasd_id{u"rasd_id"};
const Columns shown{col::str_num, col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5], col::calc_mark, col::id};
const Columns kept{col::str_num, col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5], col::calc_mark};
RowTest part_two_line(int number) {
    return [number](ConstRow line) { return line[col::rasds] == 2 && line[col::str_num] == number; };
}

class Form7103 : public InstitutionsTest {
protected:
    // The school's own section, by its row in `rasdel`; 0: none.
    void give_section(int id) {
        put(u"rasdel", {col::id, col::rasd, col::calc_mark}, {"1|0801|", "2|0800|T", "3|0702|"});
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn"), rasd_id},
            {"1|7700000001|ГМЗ|Школа||" + std::to_string(id), "2|7700000002|ГМЗ|Библиотека||0",
             "3|7700000003|ГМЗ|Архив|0|0", "4|901|ГМЗ|Свод|0|0"});
    }
    std::unique_ptr<creport> calculated(const QString& form = "05037102") {
        auto report = open(form);
        report->calculate().show(dialogs);
        return report;
    }
};

TEST_F(Form7103, IncomesAreChargedByTheCreditAccountsOfTheirLine) {
    post_entries({nd, nk, gsum, prik, adm, rasdd, rasdr1, st1, col::inn},
                 {
                     "240110131|210960226|1000|33|901|00000000000000130|0801|226|7700000001",  // the cost of services,
                     "240110131|210960226|30| 33|901|00000000000000130|0801|226|7700000001",
                     "240110131|210960226|5|33|902|00000000000000130|0801|226|7700000001",   // another administrator
                     "240110172|210536440|300|33|901|00000000000000440|||7700000001",        // the stores sold
                     "240110131|210960226|7|191|901|00000000000000130|0801|226|7700000001",  // not under 33n,
                     "240110131|210960226|9|331|901|00000000000000130|0801|226|7700000001",
                     "240110152|210960226|11|33|901|00000000000000150|0801|226|7700000001",  // no line's account,
                     "240110131|230404226|13|33|901|00000000000000130|0801|226|7700000001",  // a credit not listed
                 });
    EXPECT_THAT(lines_of(calculated()->rows(), shown),
                ElementsAre("10|240110131|90100000000000000130|0801|226|1030|0|F|0",
                            "10|240110131|90200000000000000130|0801|226|5|0|F|0",
                            "20|240110172|90100000000000000440||-|0|300|F|2", "777|Итого||||1035|300|T|0"));

    // Without the administrators their codes merge; a credit listed for both columns goes into both.
    set_option(u"templ710", scheme_col::voc_adm, false);
    set_option(u"templ710", ColumnName(u"usl01"), "10960", part_two_line(10));
    EXPECT_THAT(lines_of(calculated()->rows(), shown),
                ElementsAre("10|240110131|00000000000000000130|0801|-|1035|1035|F|2",
                            "20|240110172|00000000000000000440||-|0|300|F|2", "777|Итого||||1035|1335|T|0"));
}

TEST_F(Form7103, ByItsOptionTheCodeTakesTheSectionOfThePostingOrElseTheOwn) {
    set_option(u"templ710", ColumnName(u"voc_rasd"), true, equals(col::rasds, 2));
    struct Case {
        std::string section;  // of the posting
        int own;              // the school's row in `rasdel`
        std::string code;
    };
    for (const Case& test : {Case{"0702", 1, "90107020000000000130"}, Case{"", 1, "90108010000000000130"},
                             Case{"", 0, "90100000000000000130"}}) {
        give_section(test.own);
        post_entries({nd, nk, gsum, prik, adm, rasdd, rasd769, rasdr1, st1, col::inn},
                     {"240110131|210960226|100|33|901|00000000000000130|" + test.section + "|0801|226|7700000001"});
        EXPECT_THAT(lines_of(details_of(*calculated()), {col::kod}), ElementsAre(test.code)) << test.section;
    }
}

// The part reads instruction 33n alone: a month whose file holds none of the school's postings under it leaves the
// form empty, not holding what an earlier calculation found.
TEST_F(Form7103, AMonthWithoutPostingsUnderTheInstructionEmptiesTheForm) {
    const Columns posted{nd, nk, gsum, prik, adm, rasdd, rasdr1, st1, col::inn};
    const std::string charged = "240110131|210960226|1000|";
    const std::string codes = "|901|00000000000000130|0801|226|";
    for (const std::string& posting : {charged + "191" + codes + "7700000001",                   // another instruction
                                       charged + "33" + codes + "7700000002",                    // another institution
                                       "240110131|230404226|1000|33" + codes + "7700000001"}) {  // listed nowhere
        SCOPED_TRACE(posting);
        post_entries(posted, {charged + "33" + codes + "7700000001"});
        auto report = calculated();
        ASSERT_EQ(report->rows().sum(c[4], is_detail), Decimal(1000));
        post_entries(posted, {posting});
        report->calculate().show(dialogs);
        EXPECT_TRUE(report->rows().empty());
    }
}

TEST_F(Form7103, TotalsLeaveOneTotalRowAndGiveRowsTheirLines) {
    store(u"k_7103", school, kept,
          {"0|240110131|90100000000000000130|0801|226|100|0|F", "777|Итого||||999|0|T", "777|Итого||||5|0|T",
           "0|440110172|90100000000000000440|||0|40|F"});
    EXPECT_THAT(lines_of(open("05037102")->rows(), shown),
                ElementsAre("10|240110131|90100000000000000130|0801|226|100|0|F|0",
                            "40|440110172|90100000000000000440||-|0|40|F|2", "777|Итого||||100|40|T|0"));
}

TEST_F(Form7103, ARowWithAmountsAndWithoutItsCodesIsNotSaved) {
    store(u"k_7103", school, kept,
          {"10|240110131|90100000000000000130||226|100|0|F",  // no section
           "20|240110172||||0|40|F"});                        // column 5 asks for nothing
    auto report = open("05037102");
    const Outcome refused = report->save_click();
    refused.show(dialogs);
    EXPECT_FALSE(refused.done);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Для заполненного раздела нет кода БК"));

    const Outcome batch = open("05037102", school, Caller::batch)->save_click();
    EXPECT_FALSE(batch.done);
    EXPECT_EQ(batch.soer, "(Нет кода)");

    report->edit(0, col::rasd, u"0801"_s);
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"k_7103").size(), 3u);
}

// The mark of a row of column 5 is the totals' own: another press leaves it as it is, and a row whose column 5 has
// been cleared loses it, so that the save asks that row for its codes again.
TEST_F(Form7103, TheMarkOfColumnFiveFollowsTheRowsAmount) {
    store(u"k_7103", school, kept, {"20|240110172||||0|40|F"});
    auto report = open("05037102");
    report->total().show(dialogs);
    report->total().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("20|240110172|||-|0|40|F|2", "777|Итого||||0|40|T|0"));

    report->edit(0, c[5], Decimal(0));
    report->edit(0, c[4], Decimal(40));
    report->total().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), shown), ElementsAre("20|240110172|||-|40|0|F|0", "777|Итого||||40|0|T|0"));
    const Outcome refused = report->save_click();
    refused.show(dialogs);
    EXPECT_FALSE(refused.done);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Для заполненного раздела нет кода БК"));
}

TEST_F(Form7103, TheSumOfTheMembersTakesBothCertificatesOnlyForTheBalance) {
    const std::string row = "10|240110131|90100000000000000130|0801|226|";
    store(u"k_7103", school, kept, {row + "100|0|F", "777|Итого||||100|0|T"});
    store(u"klik_7103", library, kept, {row + "20|0|F", "20|240110172|90100000000000000440||-|0|7|F"});
    store(u"k_7103", outsider, kept, {row + "5000|0|F"});  // left out of consolidations
    auto report = open("05037102", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::chet, c[4], c[5], col::calc_mark}),
                ElementsAre("10|240110131|120|0|F", "20|240110172|0|7|F", "777|Итого|120|7|T"));

    report = open("05038102", chief);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::chet, c[4], c[5], col::calc_mark}),
                ElementsAre("10|240110131|20|0|F", "20|240110172|0|7|F", "777|Итого|20|7|T"));
}

// An institution holds one of the two certificates of a month: while either part of its 0503710 is saved, the
// separating twin's second part is not calculated, or the founder's sum of 0503710 would take its incomes twice.
TEST_F(Form7103, TheSeparatingCertificateIsNotCalculatedWhileTheBalancesOneIsSaved) {
    post_entries({nd, nk, gsum, prik, adm, rasdd, rasdr1, st1, col::inn},
                 {"240110131|210960226|1000|33|901|00000000000000130|0801|226|7700000001"});
    const auto separating_cost = [&] { return calculated(u"05038102"_s)->rows().sum(c[4], is_detail); };
    EXPECT_EQ(separating_cost(), Decimal(1000));  // nothing of 0503710 yet

    store(u"k_710", school, {col::rasds, col::rasdel, col::chet, c[5]}, {"1|1|440110131|1000"});
    EXPECT_EQ(separating_cost(), Decimal(0));
    store(u"k_710", school, {col::rasds, col::rasdel, col::chet, c[5]}, {});

    // As the calculation of all reports does: the balance's certificate, then the separating one, each saved when it
    // has rows.
    ASSERT_TRUE(calculated()->save_click().done);
    EXPECT_EQ(stored(u"k_7103").sum(c[4], is_detail), Decimal(1000));
    const auto twin = calculated(u"05038102"_s);
    EXPECT_TRUE(twin->rows().empty());
    if (!twin->rows().empty()) twin->save_click();

    // The founder's 0503710 then takes the school's incomes once.
    auto founder = open(u"05037102"_s, chief);
    founder->calculate().show(dialogs);
    EXPECT_EQ(founder->rows().sum(c[4], is_detail), Decimal(1000));
}

TEST_F(Form7103, ANewReportLaysOutTheChartsAccountsOfEachLine) {
    put(u"pbchet1", {col::chet, col::show_flag},
        {"040110131|T", "040110135|T", "040110152|T", "040110172|T", "040110173|", "040120211|T"});
    put(u"tspgs", {TextColumn(u"st"), col::rasdel}, {"131|1", "135|1", "152|1", "172|13", "211|2"});
    // The state task's line of stores takes its own account.
    set_option(u"templ710", ColumnName(u"kosgu"), false, part_two_line(40));
    auto report = open("05037102");
    report->create().show(dialogs);
    EXPECT_THAT(
        lines_of(report->rows(), {col::str_num, col::chet}),
        ElementsAre("10|240110131", "10|240110135", "20|240110172", "30|440110131", "30|440110135", "40|440110170"));

    // A saved report with amounts is kept as it is.
    store(u"k_7103", school, kept, {"10|240110131|90100000000000000130|0801|226|100|0|F"});
    report = open("05037102");
    report->create().show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::chet, c[4]}), ElementsAre("240110131|100"));
}

TEST_F(Form7103, PickedCodesAreCutAsTheSchemeSaysAndKosguWaitsForAnEmptyColumnFive) {
    put(u"dohod", {col::kod, col::k_name, col::calc_mark},
        {"00011300000000000000|Доходы от оказания платных услуг|T", "00011301995050000130|Платные услуги|",
         "90111301995050000130|Платные услуги учреждения|", "00011402053050000440|Реализация запасов|"});
    put(u"pbchet1", {col::chet, TextColumn(u"kosgu")}, {"040110131|130,131"});
    set_option(u"templ710", scheme_col::kol_zn, 4, equals(col::rasds, 2));
    store(u"k_7103", school, kept, {"10|240110131|90100000000000000130|0801|226|100|0|F", "20|240110172|||-|0|40|F"});
    auto report = open("05037102");

    // The account's KOSGU admit the codes of kind 130; each keeps four digits after its administrator, and its kind.
    dialogs.will_pick(std::nullopt);
    report->replace_code(0, col::kod);
    EXPECT_THAT(lines_of(*dialogs.pick_requests.back().rows, {col::kod}),
                ElementsAre("00011300000000000130", "90111300000000000130"));

    // Added codes come on rows of the current row's line.
    dialogs.will_pick(table_of({text_field(col::rasd, 4)}, {"0702"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    report->add_codes(0, col::rasd).show(dialogs);
    EXPECT_THAT(lines_of(details_of(*report), {col::str_num, col::chet, col::rasd, c[4]}),
                ElementsAre("10||0702|0", "10|240110131|0801|100", "20|240110172||0"));

    report->replace_code(2, col::eco_st).show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Возврат: При заполненой графе 5 графа 3 не заполняется"));
}

TEST_F(Form7103, ImportsFromOtherProgramsFindTheAccountAndTheOwnSection) {
    give_section(1);
    auto report = open("05037102");
    ImportPreview preview{table_of({text_field(col::chet, 30), text_field(col::kod, 20), amount_field(c[4])},
                                   {"0000000000000000000240110131|00000000000000130|100"})};
    hooks_of(*report).import_preview(preview, {.source = ImportSource::parus});
    EXPECT_THAT(lines_of(preview.rows, {col::chet, col::kod}), ElementsAre("240110131|00000000000000000130"));

    report->take_imported(rows_of(report->rows(), {col::chet, col::kod, col::rasd, col::eco_st, c[4]},
                                  {"240110131|90100000000000000130|0801|226|100"}),
                          {.source = ImportSource::one_c});
    report->total();
    EXPECT_THAT(lines_of(details_of(*report), {col::str_num, col::kod}), ElementsAre("10|90108010000000000130"));
}

// The sports school pays an invited coach 12 000 a quarter for its paid sections, and charges it to their income.
TEST(Form7103OnTheDemo, TheSportsSchoolChargesItsPaidServicesWithTheCoachsFees) {
    DemoContext t(demo::Role::sports_school);
    const auto report = calculated_in_demo(t, u"05037102", demo::sports_school.id);
    EXPECT_THAT(lines_of(report->rows(), {col::str_num, col::chet, col::kod, col::rasd, col::eco_st, c[4], c[5]}),
                ElementsAre("10|240110131|00000000000000000130|0703|226|48000|0", "777|Итого||||48000|0"));
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(t.dialogs.messages, testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
