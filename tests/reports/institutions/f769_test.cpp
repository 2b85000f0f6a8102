#include <QDir>
#include <QFile>

#include "app/row_terms.h"
#include "app/turnover_files.h"
#include "calc/debt_terms.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace debt_col;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string supplies = "00008010000000000244", fee = "00000000000000000130";
const Columns entered{dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c77, c9, c12};
const Columns shown{col::kod, kodbk, c2, c55, c77, c9, c12, col::id};

class Form769 : public ReportsTest {
protected:
    void give_turnover_file(int org_id) {
        const QString inn = folder().read(u"org").first(col::inn, equals(col::id, org_id)).value();
        const QString file = turnover_file(main_fil(context, inn).dfoxusf, inn);
        QDir().mkpath(QFileInfo(file).path());
        QFile(file).open(QIODevice::WriteOnly);
    }
};

TEST_F(Form769, LinesOfOneCodeMergeUnderTheTotalsOfTheirAccounts) {
    // Two counterparties' advances of one code; one of them has last year's figure, which goes to a line without a
    // code. Without a turnover file the debt at the end is what the others make of it.
    store(u"g_769", school, entered,
          {"д|1|2|020626000|" + supplies + "|100|50|30|0|80", "д|1|2|020626000|" + supplies + "|100|50|30|0|0",
           "д|1|1|020531000|" + fee + "|40|0|0|0|0"});
    const auto report = open("0503769.1_д");
    // An advance that falls other than by settlements in kind is marked (G and Q, so 5); its totals are not.
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("020531000|" + fee + "|40|0|0|40|0|0", "Итого по коду счета: 020531000||40|0|0|40|0|0",
                            "Итого по коду синтетического счета: 020500000||40|0|0|40|0|0", "020626000||0|0|0|0|80|0",
                            "020626000|" + supplies + "|200|100|60|240|0|5",
                            "Итого по коду счета: 020626000||200|100|60|240|80|0",
                            "Итого по коду синтетического счета: 020600000||200|100|60|240|80|0",
                            "Всего задолженности||240|100|60|280|80|0"));
}

TEST_F(Form769, PayablesTotalTheAccountsOfResultsApart) {
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c77, c10},
          {"к|1|1|040140130|" + fee + "|0|50|0|3",       // its mask closes the long-term debt
           "к|1|2|030226000|" + supplies + "|10|0|0|5",  //
           // Not a payable of the chart (4), nor of the group of incomes that 205 21 takes (8), and long-term (I, 5).
           "к|1|1|020521000|" + fee + "|7|0|0|7"});
    const auto report = open("0503769.1_к");
    EXPECT_THAT(
        lines_of(report->rows(), {col::kod, c9, c10, col::id}),
        ElementsAre("020521000|7|7|485", "Итого по коду счета: 020521000|7|7|0",
                    "Итого по коду синтетического счета: 020500000|7|7|0", "030226000|10|5|0",
                    "Итого по коду счета: 030226000|10|5|0", "Итого по коду синтетического счета: 030200000|10|5|0",
                    "Всего задолженности|17|12|0", "040140130|50|0|0", "Всего по счету 040140000|50|0|0"));
}

TEST_F(Form769, AWrongCodeWarnsAtTheSaveWhateverElseTheLineHas) {
    give_turnover_file(school);
    store(u"g_769", school, {dk, rasdeln, rasdell, col::kod, kodbk, c2, c55, c6, c77, c8, c9},
          {"д|1|2|020626000|" + supplies + "|100|50|10|30|30|100",  // the balance is broken (7); in kind (1)
           "д|1|2|020626000|00000000000000000000|5|0|0|0|0|5"});    // no code (3), so no ending (8) or pair (6)
    const auto report = open("0503769.1_д");
    EXPECT_THAT(lines_of(details_of(*report), {kodbk, col::id}),
                ElementsAre("00000000000000000000|386", supplies + "|71"));
    const Outcome saved = report->save_click();
    EXPECT_TRUE(saved.done);
    ASSERT_FALSE(saved.messages.empty());
    EXPECT_THAT(saved.messages.front().text.toStdString(), HasSubstr("Не заполнен код БК"));
    EXPECT_EQ(stored(u"g_769").count(is_detail), 2u);
}

}  // namespace
}  // namespace zelmina
