// 0503369 part 1, the receivables and payables of the consolidated budget.

#include "app/row_terms.h"
#include "calc/debt_terms.h"
#include "calc/scheme_options.h"
#include "calc/settlements.h"
#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using namespace debt_col;
using namespace settlement_col;

constexpr AmountColumn f_1250{u"f_1250"}, f_125{u"f_125"};
const QString zeros(20, u'0');

class Form369 : public ReportsTest {
protected:
    Form369() {
        context.settings.qmembud.okato_bud = "12345000";
        context.settings.qmembase.puthpg_bas = last_year_.files.year_path();
        last_year_.put(u"org", {col::id, col::inn, col::plat_mark}, {"11|7700000001|БД", "14|901|БД"});
        last_year_.put(u"membud", {TextColumn(u"okato_bud")}, {"12345000"});
    }

    void last_year_put(QStringView table, const Columns& columns, const Lines& lines) {
        last_year_.put(table, columns, lines);
    }
    void keep_last_december(const Lines& lines) {
        last_year_.put(u"m_125", {col::org_id, col::month_n, col::chet, vidb, okato, debit, credit}, lines);
    }

    const Columns member{dk, rasdeln, col::kod, kodbk, rasdell, c2, c4, c9, c11, col::calc_mark};
    const Columns settlement{f_chet, col::chet, korrch, col::kod, vidb, okato, debit, credit};
    const Columns shown{col::kod, col::c[2], col::c[3], col::c[4], col::c[5], f_1250, f_125};

private:
    StarterContext last_year_;
};

TEST_F(Form369, TheMembersDebtsOfTheSideLessWhatTheyOweEachOther) {
    // Two КОСГУ of one account become one line; a member left out of other consolidations still counts here.
    store(u"g_169", school, member,
          {"д|1|120621560||2|100|10|150|20|F", "д|1|120621660||2|50|0|30|0|F", "д|1|120621000||2|999|0|999|0|T",
           "к|1|130211000||2|1|0|1|0|F"});
    store(u"g_169", library, member, {"д|1|120551000||1|300|0|400|0|F"});
    store(u"g_169", outsider, member, {"д|1|120621000||2|7|0|7|0|F"});
    store(u"g_169", chief, member, {"д|1|120621000||2|5000|0|5000|0|F"});

    put(u"templ25", {col::str_num, col::chet, col::rasdel, z_369},
        {"110|120551000|1|-120551000", "140|120651000|2|-120651000"});
    store(u"m_125", school, settlement,
          {"120551000|120551000||10000000000000000150|10|12345|80|0",
           // nobody reports 206 51: its exclusion is a line of its own
           "120651000|120651000||00000000000000000251|05|12345678|25|0",
           // a budget of another level, or of another territory
           "120551000|120551000||10000000000000000150|04|12345|1000|0",
           "120551000|120551000||10000000000000000150|10|54321|1000|0"});
    keep_last_december({"11|12|120551000|10|12345|60|0", "14|12|120551000|10|12345|1000|0"});

    const auto report = open("0503369.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("120551000|240|0|320|0|-60|-80", "Итого по коду счета: 1205|240|0|320|0|-60|-80",
                            "120621000|157|10|187|20|0|0", "020651000|0|0|-25|0|0|-25",
                            "Итого по коду счета: 0206|0|0|-25|0|0|-25", "Итого по коду счета: 1206|157|10|187|20|0|0",
                            "Всего задолженности|397|10|482|20|-60|-105"));
    const Table turned = report->rows().filter(equals(col::kod, QString("020651000")));
    EXPECT_EQ(cell_marks(turned.front()), "49");
    // Without codes in the scheme every line has twenty zeros, the totals none.
    EXPECT_FALSE(
        std::as_const(report->rows()).any([&](ConstRow row) { return !row[kodbk].isEmpty() && row[kodbk] != zeros; }));
}

// Last December's settlements of a member left out of other consolidations are excluded at the start of the year,
// as its debts count in the form; this month's are not.
TEST_F(Form369, TheStartOfTheYearExcludesTheSettlementsOfEveryMember) {
    last_year_put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
                  {"11|7700000001|БД|", "13|7700000003|БД|0", "14|901|БД|"});
    keep_last_december({"11|12|120551000|10|12345|15|0", "13|12|120551000|10|12345|60|0"});
    store(u"g_169", school, member, {"д|1|120551000||1|300|0|400|0|F"});
    put(u"templ25", {col::str_num, col::chet, col::rasdel, z_369}, {"110|120551000|1|-120551000"});
    store(u"m_125", outsider, settlement, {"120551000|120551000||10000000000000000150|10|12345|80|0"});

    const auto report = open("0503369.1_д", chief);
    report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("120551000|225|0|400|0|-75|0"));
}

TEST_F(Form369, AnExclusionWithACodeThatNoMemberHasIsToldAndEveryConditionIsApplied) {
    put(u"templ369", {col::rasdel, rasdeln, scheme_col::kol_zn, scheme_col::voc_bk, scheme_col::voc_adm},
        {"1|1|17|T|T", "2|1|17|T|T"});
    store(u"g_169", school, member,
          {"д|1|120551000|90100000000000000150|1|300|0|400|0|F", "д|1|120621000|90101130000000000244|2|10|0|10|0|F"});
    // Each account keeps only its settlements with a correspondent КОСГУ 999, and none has one.
    put(u"templ25", {col::str_num, col::chet, col::rasdel, z_369},
        {"110|120551000|1|-120551000", "120|120621000|2|-120621000*999", "130|120651000|2|-120651000*999"});
    store(u"m_125", library, settlement,
          {"120551000|120551000||90100000000000000151|10|12345|80|0",
           "120621000|120621000|130211000|90101130000000000244|10|12345|5|0",
           "120651000|120651000|130211000|90101130000000000251|10|12345|7|0"});

    const auto report = open("0503369.1_д", chief);
    const Outcome outcome = report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), shown),
                ElementsAre("120551000|300|0|400|0|0|0", "120621000|10|0|10|0|0|0"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_THAT(outcome.messages[0].text.toStdString(), testing::HasSubstr("120551000 90100000000000000151"));
}

// Only an account's line of КОСГУ 000 holds the debt that is left out: a settlement on a line of another КОСГУ leaves
// out nothing, so its code, which no member has, is not told as an exclusion that was not made.
TEST_F(Form369, ASettlementThatLeavesOutNothingIsNotTold) {
    put(u"templ369", {col::rasdel, rasdeln, scheme_col::kol_zn, scheme_col::voc_bk, scheme_col::voc_adm},
        {"1|1|17|T|T", "2|1|17|T|T"});
    store(u"g_169", school, member, {"д|1|120551000|90100000000000000150|1|300|0|400|0|F"});
    put(u"templ25", {col::str_num, col::chet, col::rasdel, z_369}, {"110|120551000|1|-120551000"});
    store(u"m_125", library, settlement,
          {"120551000|120551560||90100000000000000151|10|12345|80|0",
           "120551000|120551000||90100000000000000150|10|12345|30|0"});

    const auto report = open("0503369.1_д", chief);
    const Outcome outcome = report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("120551000|300|0|370|0|0|-30"));
    EXPECT_TRUE(outcome.messages.empty());
}

TEST_F(Form369, AccountsThatTheSideDoesNotAdmitAreToldAndLeftOut) {
    store(u"g_169", school, member, {"к|1|120621000||2|10|0|10|0|F", "к|1|130211000||2|20|0|30|0|F"});
    const auto report = open("0503369.1_к", chief);
    const Outcome outcome = report->calculate();
    EXPECT_THAT(lines_of(details_of(*report), shown), ElementsAre("130211000|20|0|30|0|0|0"));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text,
              "В расчет отчета не будут включены счета, недопустимые для кредиторской задолженности: 120621000");
}

// The payables take off what the members' certificates show owed to the other budgets: a credit of 12 on the
// payables that only `z_369k` maps, with its own sign, and a receivable whose debit of 40 is negative, which is owed
// the other way round and keeps the minus of its `z_369`. Nobody reports 205 51 among its payables: its -40 is a row
// of its own. A receivable owed to the member stays on the other side.
TEST_F(Form369, ThePayablesLessWhatTheMembersOweTheOtherBudgets) {
    store(u"g_169", school, member, {"к|1|130211000||2|20|0|30|0|F"});
    put(u"templ25", {col::str_num, col::chet, col::rasdel, z_369, z_369k},
        {"110|120551000|1|-120551000|", "210|130211000|2||130211000"});
    store(u"m_125", library, settlement,
          {"130211000|130211000||00000000000000000211|10|12345|0|12",
           "120551000|120551000||00000000000000000150|10|12345|-40|0",
           "120551000|120551000||00000000000000000150|10|12345|7|0"});

    const auto report = open("0503369.1_к", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), shown),
                ElementsAre("020551000|0|0|-40|0|0|-40", "Итого по коду счета: 0205|0|0|-40|0|0|-40",
                            "130211000|20|0|18|0|0|-12", "Итого по коду счета: 1302|20|0|18|0|0|-12",
                            "Всего задолженности|20|0|-22|0|0|-52"));
}

// Accounts of class 4 are payables without a listing, keep their КОСГУ, and stand apart from the debts as the two
// memo lines of the deferred incomes (401 40) and the reserves (401 60).
TEST_F(Form369, DeferredIncomesAndReservesAreMemoLinesOfThePayables) {
    store(u"g_169", school, member,
          {"к|1|130211000||2|20|0|30|0|F", "к|1|140140151||2|500|0|400|0|F", "к|1|140160251||2|70|0|60|0|F"});
    const auto report = open("0503369.1_к", chief);
    const Outcome outcome = report->calculate();
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front().text.toStdString();
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, col::c[2], col::c[4]}),
                ElementsAre("130211000|20|30", "140140151|500|400", "140160251|70|60"));
    // The accounts with the total of their group, the side's total, then each memo line after its accounts.
    EXPECT_THAT(lines_of(report->rows(), {col::rasdel, col::c[2], col::c[4]}),
                ElementsAre("2|20|30", "3|20|30", "4|20|30", "2|500|400", "5|500|400", "2|70|60", "5|70|60"));
}

// "+" on an account adds a row of the same account and side under it, for another code, with nothing in it; the
// user need not mark a column to copy. It is saved with its side.
TEST_F(Form369, APlusAddsARowOfTheSameAccountAndSide) {
    store(u"g_369", chief, {dk, rasdeln, col::rasdel, col::kod, kodbk, col::c[2]},
          {"к|1|2|130211000|90100000000000000211|20"});
    const auto report = open("0503369.1_к", chief);
    const auto at = report->rows().find(equals(col::kod, QString("130211000")));
    ASSERT_TRUE(at);
    ASSERT_TRUE(report->add_row(at->index()).done);
    const Columns added{dk, rasdeln, col::rasdel, col::kod, kodbk, col::c[2], col::org_id, col::month_n};
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::kod, QString("130211000"))), added),
                ElementsAre("к|1|2|130211000|90100000000000000211|20|4|3", "к|1|2|130211000||0|4|3"));

    report->edit(at->index() + 1, kodbk, Value(QString("90100000000000000226")));
    report->edit(at->index() + 1, col::c[2], Value(Decimal(5)));
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_369", chief).filter(is_detail), {dk, col::kod, kodbk, col::c[2]}),
                ElementsAre("к|130211000|90100000000000000211|20", "к|130211000|90100000000000000226|5"));
}

// "Создать отчет" on an empty form offers the accounts of its side, and the marked ones become its rows; so does the
// tool bar's button "Выбрать коды из справочника" later.
TEST_F(Form369, AnEmptyFormIsCreatedFromTheAccountsOfItsSide) {
    const auto report = open("0503369.1_к", chief);
    ASSERT_TRUE(report->rows().empty());
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"130211000|0"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome created = report->create();
    EXPECT_TRUE(created.messages.empty()) << created.messages.front().text.toStdString();
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Chet");
    EXPECT_THAT(lines_of(report->rows(), {dk, rasdeln, col::rasdel, col::kod, col::calc_mark}),
                ElementsAre("к|1|0|130211000|F", "к|1|3|Итого по коду счета: 1302|T", "к|1|4|Всего задолженности|T"));

    // The tool bar's button adds accounts from any column, an amount's too.
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"130221000|0"}));
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    ASSERT_TRUE(report->add_codes(0, col::c[2]).done);
    ASSERT_EQ(dialogs.pick_requests.size(), 2u);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod}), ElementsAre("130211000", "130221000"));
}

// An account of the chart whose codes are of several sections (121005000 is of sections 1, 2 and 3) is picked as any
// other: its sections are not the row's kind. The totals follow the account to its group.
TEST_F(Form369, AnAccountOfSeveralCodeSectionsIsPicked) {
    store(u"g_369", chief, {dk, rasdeln, col::rasdel, col::kod, kodbk, col::c[2]},
          {"д|1|2|120523000|00000000000000000000|30", "д|1|2|120626000|00000000000000000000|10"});
    const auto report = open("0503369.1_д", chief);
    const Table account = rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"121005000|123"});

    dialogs.will_pick(account);
    dialogs.will_answer("Заменить код?", Answer::yes);
    const auto at = report->rows().find(equals(col::kod, QString("120523000")));
    ASSERT_TRUE(at);
    const Outcome replaced = report->replace_code(at->index(), col::kod);
    EXPECT_TRUE(replaced.messages.empty()) << replaced.messages.front().text.toStdString();
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::rasdel, col::c[2]}),
                ElementsAre("120626000|2|10", "Итого по коду счета: 1206|3|10", "121005000|2|30",
                            "Итого по коду счета: 1210|3|30", "Всего задолженности|4|40"));

    dialogs.will_pick(account);
    dialogs.will_answer("Изменить схему отчета?", Answer::yes);
    const Outcome added = report->add_codes(std::nullopt, col::kod);
    EXPECT_TRUE(added.messages.empty()) << added.messages.front().text.toStdString();
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::kod, QString("121005000"))), {col::rasdel, col::c[2]}),
                ElementsAre("0|0", "2|30"));
}

// A double click on an account replaces it on every row of it, whatever their codes; other accounts stay.
TEST_F(Form369, AReplacedAccountChangesOnEveryRowOfIt) {
    store(u"g_369", chief, {dk, rasdeln, col::rasdel, col::kod, kodbk, col::c[2]},
          {"к|1|2|130211000|90100000000000000211|20", "к|1|2|130211000|90100000000000000226|5",
           "к|1|2|130221000|90100000000000000221|7"});
    const auto report = open("0503369.1_к", chief);
    const auto at = report->rows().find(equals(col::kod, QString("130211000")));
    ASSERT_TRUE(at);
    dialogs.will_pick(rows_of(folder().structure(u"pbchet"), {col::chet, col::rasdel}, {"130231000|0"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    ASSERT_TRUE(report->replace_code(at->index(), col::kod).done);
    EXPECT_THAT(lines_of(details_of(*report), {col::kod, kodbk, col::c[2]}),
                testing::UnorderedElementsAre("130221000|90100000000000000221|7", "130231000|90100000000000000211|20",
                                              "130231000|90100000000000000226|5"));
    EXPECT_THAT(lines_of(report->rows().filter(equals(col::rasdel, 4)), {col::c[2]}), ElementsAre("32"));
}

TEST_F(Form369, SavingOneSideLeavesTheOtherAlone) {
    store(u"g_369", chief, {dk, rasdeln, col::kod, col::c[2]}, {"д|1|120621000|10", "к|1|130211000|20"});
    const auto report = open("0503369.1_к", chief);
    EXPECT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g_369", chief).filter(equals(dk, QString("д"))), {col::kod, col::c[2]}),
                ElementsAre("120621000|10"));
}

}  // namespace
}  // namespace zelmina
