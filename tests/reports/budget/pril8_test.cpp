#include "app/row_terms.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

const Columns income_127{col::kod, col::str_num, col::plan, col::fact, col::calc_mark};
const Columns shown{col::kod, col::str_num, col::k_name, col::c[3], col::c[4], col::c[5]};
const Columns saved{col::kod, col::str_num, col::c[3], col::c[4], col::calc_mark};

class IncomeAppendix : public ReportsTest {};

TEST_F(IncomeAppendix, TakesTheIncomeOf0503127AndTotalsItByCode) {
    set_scheme_options(u"templ27", "voc_adm");
    store(u"kdoh_127", school, income_127,
          {"90111301995050000130|1010200|1000|400|F", "90111105035050000120|1007600|500|600|F",
           "90111105035050000120|1007600|0|0|F", "00085000000000000000|1000100|1500|1000|T"});
    const auto report = open("pril8");
    report->calculate();
    // Column 5 is 3 - 4; a code that the classification has under another administrator is named by its other
    // characters.
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::str_num, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1000100|1500|1000|500", "90111105035050000120|1007600|500|600|-100",
                            "90111301995050000130|1010200|1000|400|600"));
    EXPECT_THAT(lines_of(report->rows(), {col::k_name}).back(), HasSubstr("Прочие доходы от оказания платных услуг"));

    // Without administrators every code begins with zeros.
    set_scheme_options(u"templ27", "", "voc_adm");
    report->calculate();
    EXPECT_EQ(lines_of(report->rows(), {col::kod})[1], "00011105035050000120");
}

TEST_F(IncomeAppendix, AMonthWithoutAPlanCarriesLastMonthsPlan) {
    set_scheme_options(u"templ27", "", "voc_adm");
    store(u"pril8", school, saved,
          {"00011301995050000130|1010200|1000|300|F", "00011105035050000120|1007600|0|50|F",
           "00085000000000000000|1000100|1000|350|T"},
          march - 1);
    store(u"kdoh_127", school, income_127, {"90111301995050000130|1010200|0|400|F"});
    const auto report = open("pril8");
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1000|400|600", "00011301995050000130|1000|400|600"));
}

TEST_F(IncomeAppendix, TheChiefAdministratorsAppendixIsTheSumOfItsMembers) {
    store(u"pril8", school, saved,
          {"00011301995050000130|1010200|1000|300|F", "00085000000000000000|1000100|1000|300|T"});
    store(u"pril8", library, saved, {"00011301995050000130|1010200|200|20|F", "00085000000000000000|1000100|200|20|T"});
    const auto report = open("pril8", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[3], col::c[4], col::c[5]}),
                ElementsAre("00085000000000000000|1200|320|880", "00011301995050000130|1200|320|880"));
}

}  // namespace
}  // namespace zelmina
