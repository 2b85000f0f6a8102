// 0503772, borrowings received.

#include "calc/postings/posting_fields.h"
#include "calc/scheme_options.h"
#include "reports/institutions/institutions_test.h"
#include "storage/dbf.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr IntColumn rasdeln{u"rasdeln"};
const Columns entered{rasdeln, col::rasdel, col::chet, col::kod, c[2], c[3]};
const Columns shown{col::chet, col::kod, c[2], c[3]};
const Columns marked{col::chet, col::kod, c[2], c[3], col::id};
const std::string loan = "00001020000040000000", guarantee = "00001030000040000000";

class Form772 : public InstitutionsTest {
protected:
    // Last year's folder, where the school was organisation 7; its table keeps a long `kod`, as the older layout did.
    void keep_last_year(const Lines& lines) {
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ПДД", "7|7700000001|ГМЗ"});
        const Table rows =
            table_of({integer_field(col::org_id), integer_field(col::month_n), number_field(rasdeln, 1),
                      number_field(col::rasdel, 1), integer_field(col::str_num), text_field(col::chet, 9),
                      text_field(col::kod, 26), amount_field(c[2]), amount_field(c[3]), logical_field(col::calc_mark)},
                     lines);
        write_dbf(last_year_.files.year_path() + "/g_772.dbf", rows);
    }

    StarterContext last_year_;
};

TEST_F(Form772, TheBalancesOfTheBorrowingAccountsComeFromThePostings) {
    using namespace post;
    post_entries({nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn},
                 {// brought forward, repaid in part, and borrowed again
                  "|430111710||074||01020000040000710|1000||7700000001",
                  "430111810|420111610|074||01020000040000810||300|33|7700000001",
                  "420111510|430111710||074||01020000040000710|200||7700000001",
                  // from one borrowing account to another: both lines
                  "430114810|430111710|074|074|01030000040000810|01020000040000710|50||7700000001",
                  // borrowed and repaid within the month: nothing is left
                  "420111510|430113710||074||01020000040000710|100||7700000001",
                  "430113810|420111610|074||01020000040000810||100||7700000001",
                  // another instruction, another organisation, an account outside the group
                  "420111510|430111710||074||01020000040000710|999|191|7700000001",
                  "420111510|430111710||074||01020000040000710|888||7700000002",
                  "420111510|430211710||074||01020000040000710|777||7700000001"});
    const auto report = open("0503772_2");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("430111000|" + loan + "|1000|950", "430114000|" + guarantee + "|0|-50", "Всего||1000|900"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[rasdeln] != 2; }));

    set_option(u"templ772", scheme_col::voc_adm, true);
    const auto with_administrators = open("0503772_2");
    with_administrators->calculate();
    EXPECT_THAT(lines_of(details_of(*with_administrators), {col::kod}),
                ElementsAre("07401020000040000000", "07401030000040000000"));

    set_option(u"templ772", scheme_col::voc_bk, false);
    const auto without_codes = open("0503772_2");
    without_codes->calculate();
    EXPECT_THAT(lines_of(details_of(*without_codes), shown),
                ElementsAre("430111000|00000000000000000000|1000|950", "430114000|00000000000000000000|0|-50"));
}

TEST_F(Form772, BorrowingsProvidedAreClaimsThatTheDebitsRaise) {
    using namespace post;
    post_entries({nd, nk, adm, adm1, ist, ist1, gsum, prik, col::inn},
                 {// lent in earlier years, lent again and partly returned
                  "220711540||074||01060501000000540||400||7700000001",
                  "220711540|220111610|074||01060501000000540||100||7700000001",
                  "220111510|220711640||074||01060501000000640|30||7700000001",
                  // a borrowing received is the other section's
                  "220111510|230111710||074||01020000040000710|200||7700000001"});
    const auto report = open("0503772_1");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), entered),
                ElementsAre("1|2|220711000|00001060501000000000|400|470", "1|9|Всего||400|470"));

    const auto created = open("0503772_1");
    created->create();
    EXPECT_THAT(lines_of(created->rows(), entered), ElementsAre("1|2|||0|0"));
}

TEST_F(Form772, TotalsMergeLinesMarkShortCodesAndSavingRefusesThem) {
    store(u"g_772", school, entered,
          {"2|3|430111000|" + loan + "|100|150", "2|3|430111000|" + loan + "|10|20", "2|3||" + loan + "|5|5",
           "2|3|430111000|000010200|0|7", "2|3|430113000||0|0", "1|3|420711000|" + loan + "|1|1"});
    const auto report = open("0503772_2");
    EXPECT_THAT(lines_of(report->rows(), marked),
                ElementsAre("|" + loan + "|5|5|0", "430111000|000010200|0|7|1", "430111000|" + loan + "|110|170|0",
                            "430113000||0|0|0", "Всего||115|182|0"));

    report->save_click().show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Прерывание: Не заполнен номер счета"));
    EXPECT_EQ(stored(u"g_772").count(equals(col::calc_mark, false)), 6);

    const auto batch = open("0503772_2", school, Caller::batch);
    EXPECT_EQ(batch->save_click().soer, "(ош.Граф)");
    const Table saved = stored(u"g_772");
    EXPECT_THAT(
        lines_of(saved.filter(equals(rasdeln, 2)), shown),
        ElementsAre("|" + loan + "|5|5", "430111000|000010200|0|7", "430111000|" + loan + "|110|170", "Всего||115|182"))
        << "the line without amounts and code is dropped, the short code saved as it is";
    EXPECT_EQ(saved.count(equals(rasdeln, 1)), 1) << "the borrowings provided stay";
}

TEST_F(Form772, TheSumTakesTheMembersCodedLinesOfTheSameKind) {
    store(u"g_772", school, entered,
          {"2|3|430111000|07401020000040000000|100|200", "2|3|430111000||7|7", "1|3|420711000|07401020000040000000|1|1",
           "2|9|Всего||107|207"});
    store(u"g_772", library, entered, {"2|3|430111000|" + loan + "|10|20", "2|3|430114000|000010300|5|5"});
    store(u"g_772", 3, entered, {"2|3|430111000|" + loan + "|1|2"});  // left out of other consolidations
    store(u"g_772", own_income, entered, {"2|3|430111000|" + loan + "|1000|1000"});

    const auto report = open("0503772_2", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), marked),
                ElementsAre("430111000|" + loan + "|111|222|0", "430114000|000010300|5|5|0", "Всего||116|227|0"))
        << "the consolidated report marks no short code";
    EXPECT_FALSE(report->save_click().done) << "but does not save one";
}

TEST_F(Form772, ANewReportOpensWithLastDecembersBalancesInEitherLayout) {
    keep_last_year({"7|12|2|3|1|430111000|07401020000040000000|0|500|F",
                    "7|12|2|3|1||01030000040000000430114000|0|900|F",  // the older layout: code, then account
                    "7|12|2|3|1|430113000|" + loan + "|5|0|F", "7|12|2|9|1|Всего||5|1400|T",
                    "7|12|1|3|1|420711000|" + loan + "|0|300|F", "7|11|2|3|1|430111000|" + loan + "|0|50|F",
                    "1|12|2|3|1|430111000|" + loan + "|0|7|F"});
    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    const auto report = open("0503772_2");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("430111000|" + loan + "|500|0", "430114000|" + guarantee + "|900|0", "Всего||1400|0"));
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return row[col::month_n] != 3 || row[rasdeln] != 2; }));

    dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::no);
    const auto refused = open("0503772_2");
    refused->create();
    EXPECT_THAT(lines_of(refused->rows(), entered), ElementsAre("2|3|||0|0"));
}

}  // namespace
}  // namespace zelmina
