// 0503723's analytic information on disbursements.

#include "calc/columns.h"
#include "calc/postings/posting_fields.h"
#include "reports/institutions/institutions_test.h"

namespace zelmina {
namespace {

using namespace post;
using testing::ElementsAre;

const Columns analytics{col::k_name, col::eco_st, col::vid, col::rasd, col::c[7], col::id};

class Form7232 : public InstitutionsTest {
protected:
    Form7232() {
        // The cash flow report of March: wages paid 500, services 30.
        store(u"k_723", school, {col::rasdel, col::str_num, col::str_kod, col::c[4]},
              {"2|210|210|500", "2|220|220|30"});
    }
};

TEST_F(Form7232, CashPaidOutLessRefundsByCodeControlledByTheCashFlowReport) {
    post_entries({nd, nk, gsum, prik, st, cstv, rasdr, st1, cstv1, rasdr1, col::inn},
                 {
                     "430211730|420111610|600|33|211|111|0801||||7700000001",  // wages,
                     "420111510|430211730|50|33||||211|111|0801|7700000001",   // some of them come back,
                     "430226730|420111610|30|33|226|244|0801||||7700000001",   // services,
                     "430211730|420111610|9|33|999|111|0801||||7700000001",    // a KOSGU that is none
                     "440130000|420111610|7|33|211|111|0801||||7700000001",    // the year's closing
                 });
    const auto report = open("0503723_4");
    report->calculate().show(dialogs);
    // Wages are 550 against the report's 500, and so is the whole; services agree.
    EXPECT_THAT(lines_of(report->rows(), analytics),
                ElementsAre("Расходы всего||||580|7", "Заработная плата|211|111|0801|550|7",
                            "Прочие работы, услуги|226|244|0801|30|0"));
}

TEST_F(Form7232, AnUncodedRowIsRefusedWithAnAmountAndDroppedWithout) {
    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]},
          {"900|211|111|0801|500", "900|226||0801|0"});
    const auto report = open("0503723_4");
    EXPECT_TRUE(report->save_click().done);
    EXPECT_EQ(stored(u"k2_723").size(), 2u);  // the total row and the coded one

    store(u"k2_723", school, {col::str_num, col::eco_st, col::vid, col::rasd, col::c[7]}, {"900|211||0801|500"});
    const Outcome refused = open("0503723_4")->save_click();
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, "Не заполнены графы 3 или 4 или 5");
}

TEST_F(Form7232, ANewReportTakesTheCashFlowReportsDisbursements) {
    const auto report = open("0503723_4");
    report->create();
    EXPECT_THAT(lines_of(report->rows(), {col::eco_st, col::c[7]}), ElementsAre("|530", "210|500", "220|30"));
}

}  // namespace
}  // namespace zelmina
