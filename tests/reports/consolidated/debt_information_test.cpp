// 0503372, the consolidated information on the debt and on the credits granted.

#include "calc/settlements.h"
#include "reports/engine/consolidation.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;
using namespace settlement_col;

constexpr IntColumn rasdeln{u"rasdeln"};
constexpr AmountColumn f_1250{u"f_1250"}, f_125{u"f_125"};
constexpr TextColumn document{u"c3"}, kind_of_debt{u"c2"}, principal{u"c1"}, principal_code{u"c2"};

class Form372 : public ReportsTest {
protected:
    Form372() {
        consolidate_as_budget();
        context.settings.qmembud.okato_bud = "12345000";
        context.rebuild_forms();
        put(u"templ25", {col::str_num, col::chet, col::rasdel, z_3721, z_372},
            {"190|120711000|3|120711000|", "220|130111000|3||-130111"});
    }

    const Columns settlement{f_chet, col::chet, korrch, vidb, okato, debit, credit};
    const Columns balances{col::chet, c[2], c[3], f_1250, f_125, col::id};
};

TEST_F(Form372, TheCreditsAndTheDebtLessWhatTheMembersLentAndOweEachOther) {
    const Columns member{rasdeln, col::rasdel, col::chet, c[2], c[3], col::calc_mark};
    store(u"g_172", school, member, {"1|3|120711000|500|400|F", "2|3|130111000|1000|900|F", "1|9|Всего|500|400|T"});
    store(u"g_172", library, member, {"1|2|120711000|100|100|F"});
    store(u"m_125", school, settlement,
          {"120711000|120711540||10|12345|100|0", "120711000|120711540|130405540|10|12345|30|10",
           // the debt: a correspondent account of zeros is none
           "130111000|130111710||10|12345|0|100", "130111000|130111710|000000000|10|12345|0|5",
           "130111000|130111710|121002710|10|12345|10|30",
           // another level, another territory
           "120711000|120711540||04|12345|1000|0", "120711000|120711540||10|54321|1000|0"});
    // Its settlements are not excluded, but its balances count.
    store(u"m_125", outsider, settlement, {"120711000|120711540||10|12345|1000|0"});
    store(u"g_172", outsider, member, {"1|3|120711000|7|7|F"});

    const auto credits = open("0503372_1", chief);
    credits->calculate();
    EXPECT_THAT(lines_of(credits->rows(), balances),
                ElementsAre("120711000|527|407|-80|-100|0", "Всего|527|407|0|0|0"));

    const auto debt = open("0503372_2", chief);
    debt->calculate();
    EXPECT_THAT(lines_of(debt->rows(), balances), ElementsAre("130111000|915|795|-85|-105|0", "Всего|915|795|0|0|0"));
    // Nothing is wrong: the totals take the accountant to the top of the form.
    EXPECT_EQ(credits->total().focus, std::optional<std::size_t>(0));
    EXPECT_EQ(debt->total().focus, std::optional<std::size_t>(0));
}

// The debt that a member keeps in two sections of its own, posted and entered, is one debt: what it owes the other
// budgets on the account lowers the first of its lines, and the total by as much.
TEST_F(Form372, ADebtsExclusionIsTakenOnceWhateverSectionsTheMembersKeepItIn) {
    store(u"g_172", school, {rasdeln, col::rasdel, col::chet, c[2], c[3], col::calc_mark},
          {"2|2|130111000|100|100|F", "2|3|130111000|1000|900|F"});
    store(u"m_125", school, settlement, {"130111000|130111710||10|12345|0|100"});
    const auto debt = open("0503372_2", chief);
    debt->calculate();
    EXPECT_THAT(lines_of(debt->rows(), Columns{col::rasdel} + balances),
                ElementsAre("2|130111000|0|0|-100|-100|0", "3|130111000|1000|900|0|0|0", "9|Всего|1000|900|0|0|0"));
}

// Another account picked for a line of the debt changes its account, not the section of the members' data that it
// stands in: the posted debt stays apart from the entered one.
TEST_F(Form372, APickedAccountKeepsTheDebtsLineInItsDataSection) {
    store(u"g_172", school, {rasdeln, col::rasdel, col::chet, c[2], c[3], col::calc_mark},
          {"2|2|130111000|100|100|F", "2|3|130113000|1000|900|F"});
    const auto debt = open("0503372_2", chief);
    debt->calculate();
    ASSERT_EQ(debt->rows()[0][col::chet], u"130111000");
    dialogs.will_pick(table_of({text_field(col::chet, 9)}, {"130113000"}));
    dialogs.will_answer("Заменить код?", Answer::yes);
    debt->replace_code(0, col::chet);
    debt->total();
    EXPECT_THAT(lines_of(debt->rows(), {col::rasdel, col::chet, c[2], c[3]}),
                ElementsAre("2|130113000|100|100", "3|130113000|1000|900", "9|Всего|1100|1000"));
}

TEST_F(Form372, ADocumentsExclusionIsTakenOncePerMemberAndAccountAndSection3AgreesWithTheOthers) {
    const Columns member{rasdeln, col::rasdel, col::chet, col::kod, kind_of_debt, document, c[5], c[6], col::calc_mark};
    store(u"g3_172", school, member,
          {"3|2|120711000|00001060502050000540|Кредит|1|300|200|F",
           "3|2|120711000|00001060502050000540|Кредит|2|100|100|F"});
    // A document without its budget classification code, and the members' own total, are not consolidated.
    store(u"g3_172", library, member,
          {"3|3|130111000|00001030100050000710|Заем|7|10|10|F", "3|3|130111000||Заем|8|5|5|F",
           "3|3|Итого|00001030100050000710|||10|10|F"});
    store(u"m_125", school, settlement, {"120711000|120711540||10|12345|50|0"});
    store(u"g_372", chief, {rasdeln, col::chet, c[2], c[3]}, {"1|120711000|350|250", "1|Всего|350|250"});

    const auto report = open("0503372_3", chief);
    report->calculate();
    report->total();
    EXPECT_THAT(lines_of(report->rows(), {col::chet, document, c[5], c[6], f_1250, f_125, col::id}),
                ElementsAre("120711000|1|250|150|-50|-50|0", "120711000|2|100|100|0|0|0", "130111000|7|10|10|0|0|23",
                            "Всего||360|260|0|0|23"));
}

// "+" on a document adds another of the same debt, with the balances to be typed; once it has a number of its own
// the totals keep it apart.
TEST_F(Form372, ADocumentAddedAfterAnotherCopiesItsDebtAndOutlivesTheTotals) {
    const Columns member{rasdeln, col::rasdel, col::chet, col::kod,          kind_of_debt,      document,
                         c[5],    c[6],        c[8],      ColumnName(u"c4"), ColumnName(u"c7"), col::calc_mark};
    store(u"g3_172", school, member,
          {"3|3|130113000|00001030100050000710|Кредит банка|КД-1|600|600|9801|2025-03-16|2028-03-16|F"});
    const auto report = open("0503372_3", chief);
    report->calculate();
    report->total();
    ASSERT_EQ(report->rows().size(), 2u);

    const Outcome added = report->add_row(0);
    EXPECT_EQ(added.focus, std::optional<std::size_t>(0));
    EXPECT_THAT(lines_of(report->rows().take(std::vector<std::size_t>{1}), {rasdeln, col::chet, document, c[5], c[6]}),
                ElementsAre("3|130113000|КД-1|0|0"));
    report->edit(1, document, QString("КД-2"));
    report->edit(1, c[6], 150);
    report->total();
    const Columns shown{rasdeln, col::rasdel,       col::chet,         kind_of_debt, document,
                        c[8],    ColumnName(u"c4"), ColumnName(u"c7"), c[5],         c[6]};
    EXPECT_THAT(
        lines_of(report->rows(), shown),
        ElementsAre("3|3|130113000|Кредит банка|КД-1|9801|2025-03-16|2028-03-16|600|600",
                    "3|3|130113000|Кредит банка|КД-2|9801|2025-03-16|2028-03-16|0|150", "3|9|Всего||||||600|750"));
}

// What one settlement of the school takes off its balances, form by form. A correspondent account of zeros is one
// in section 1 (a turnover: 10 - 30 raises the opening balance by 20) and none in section 2 (a balance: the closing
// part 10 - 30 raises both by 20). Without the budget's own territory nothing is excluded. In section 3 a closing
// part lowers the balances by its size whatever its sign, and an account that both columns of the mapping name
// counts twice.
TEST_F(Form372, EachSettlementLowersTheBalancesBySectionAndCorrespondent) {
    struct Case {
        const char* form;
        std::string settlement;
        const char* okato_bud = "12345000";
        bool mapped_twice = false;
        std::string expected;
    };
    store(u"g_172", school, {rasdeln, col::rasdel, col::chet, c[2], c[3]},
          {"1|3|120711000|500|400", "2|3|130111000|1000|900"});
    store(u"g3_172", school, {rasdeln, col::rasdel, col::chet, col::kod, kind_of_debt, document, c[5], c[6]},
          {"3|2|120711000|00001060502050000540|Кредит|1|300|200"});
    for (const Case& one : {
             Case{.form = "0503372_1",
            .settlement = "120711000|120711540|000000000|10|12345|30|10",
            .expected = "120711000|520|400|20|0"},
             Case{.form = "0503372_2",
             .settlement = "130111000|130111710|000000000|10|12345|30|10",
             .expected = "130111000|1020|920|20|20"},
             Case{.form = "0503372_1",
             .settlement = "120711000|120711540||10|12345|100|0",
             .okato_bud = "",
             .expected = "120711000|500|400|0|0"},
             Case{.form = "0503372_3",
             .settlement = "120711000|120711540||10|12345|0|30",
             .expected = "120711000|270|170|-30|-30"},
             Case{.form = "0503372_3",
             .settlement = "120711000|120711540||10|12345|30|0",
             .expected = "120711000|270|170|-30|-30"},
             Case{.form = "0503372_3",
             .settlement = "120711000|120711540||10|12345|30|0",
             .mapped_twice = true,
             .expected = "120711000|240|140|-60|-60"},
         }) {
        SCOPED_TRACE(std::string(one.form) + " " + one.settlement);
        context.settings.qmembud.okato_bud = one.okato_bud;
        if (one.mapped_twice)
            put(u"templ25", {col::str_num, col::chet, col::rasdel, z_3721, z_372},
                {"190|120711000|3|120711000|120711000"});
        store(u"m_125", school, settlement, {one.settlement});
        const auto report = open(one.form, chief);
        report->calculate();
        const bool documents = QString(one.form).endsWith(u'3');
        const Columns shown{col::chet, documents ? c[5] : c[2], documents ? c[6] : c[3], f_1250, f_125};
        EXPECT_THAT(lines_of(report->rows().filter(equals(col::calc_mark, false)), shown), ElementsAre(one.expected));
    }
}

// The members' credits granted: 50 at the start of the year and 70 + 20 at the end. The school's settlements take the
// closing balance of 100 and a turnover of 10 on the credit side: the closing part 100, the opening part 110. Both
// balances turn negative, 50 - 110 and 90 - 100, and the line is marked 1 and 2; the total carries no exclusion and is
// never marked. A 0503125 account that two lines of the mapping name is excluded twice.
TEST_F(Form372, AnExclusionThatTurnsABalanceNegativeMarksItsLineAndNotTheTotal) {
    const Columns member{rasdeln, col::rasdel, col::chet, c[2], c[3], col::calc_mark};
    store(u"g_172", school, member, {"1|3|120711000|50|70|F"});
    store(u"g_172", library, member, {"1|3|120711000|0|20|F"});
    store(u"m_125", school, settlement,
          {"120711000|120711540||10|12345|100|0", "120711000|120711540|130405540|10|12345|0|10"});
    for (const bool mapped_twice : {false, true}) {
        SCOPED_TRACE(mapped_twice);
        if (mapped_twice)
            put(u"templ25", {col::str_num, col::chet, col::rasdel, z_3721},
                {"190|120711000|3|120711000", "191|120711000|3|120711000"});
        const auto credits = open("0503372_1", chief);
        credits->calculate();
        EXPECT_EQ(credits->total().focus, std::optional<std::size_t>(0));
        EXPECT_THAT(lines_of(credits->rows(), balances),
                    mapped_twice ? ElementsAre("120711000|-170|-110|-220|-200|12", "Всего|-170|-110|0|0|0")
                                 : ElementsAre("120711000|-60|-10|-110|-100|12", "Всего|-60|-10|0|0|0"));
    }
}

// Opened in the entry mode, the sections take the report's kind of support as the first digit of every account:
// the body of the budget that reports for its income-earning activity has its accounts begin with "2".
TEST_F(Form372, TheEntryModeGivesEveryAccountTheReportsKindOfSupport) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа|", "4|901|БД|Свод|0", "5|901|ПДД|Свод|0"});
    store(u"g_372", 5, {rasdeln, col::rasdel, col::chet, c[2], c[3]}, {"1|3|120711000|10|20", "2|3|130111000|5|6"});
    store(u"g3_372", 5, {rasdeln, col::rasdel, col::chet, c[5], c[6]}, {"3|3|130111000|5|6", "3|3|1301|1|1"});
    EXPECT_THAT(lines_of(open("0503372_1", 5)->rows(), {col::chet}), ElementsAre("220711000", "Всего"));
    EXPECT_THAT(lines_of(open("0503372_2", 5)->rows(), {col::chet}), ElementsAre("230111000", "Всего"));
    // In section 3 an account that lacks some of its nine characters stays as it was typed.
    EXPECT_THAT(lines_of(open("0503372_3", 5)->rows(), {col::chet}), ElementsAre("1301", "230111000", "Всего"));
}

// Section 3 against the saved sections 1 and 2: the documents of an account against its balances there, the total
// against the sum of both sections' totals. A kopeck more at the start of the year marks every row of the account
// and the total with 2; at the end of the period with 3.
TEST_F(Form372, Section3AgreesWithTheSavedSectionsToTheKopeck) {
    struct Case {
        Lines saved;
        Lines ids;
    };
    store(
        u"g3_172", school, {rasdeln, col::rasdel, col::chet, col::kod, kind_of_debt, document, c[5], c[6]},
        {"3|2|120711000|00001060502050000540|Кредит|1|300|200", "3|2|120711000|00001060502050000540|Кредит|2|100|100"});
    for (const Case& one : {
             Case{{"1|120711000|400|300", "1|Всего|400|300"}, {"0", "0", "0"}},
             Case{{"1|120711000|400|300", "1|Всего|100|100", "2|Всего|300|200"}, {"0", "0", "0"}},
             Case{{"1|120711000|400.01|300", "1|Всего|400.01|300"}, {"2", "2", "2"}},
             Case{{"2|120711000|400|300.01", "2|Всего|400|300.01"}, {"3", "3", "3"}},
         }) {
        SCOPED_TRACE(one.saved.front());
        store(u"g_372", chief, {rasdeln, col::chet, c[2], c[3]}, one.saved);
        const auto report = open("0503372_3", chief);
        report->calculate();
        // The first wrong line is the first row, and so is the top of a form without one.
        EXPECT_EQ(report->total().focus, std::optional<std::size_t>(0));
        EXPECT_EQ(lines_of(report->rows(), {col::id}), one.ids);
    }
}

// Section 3 is saved whatever it lacks: the window warns of a debt without its maturity first, and leaves the cursor
// on it, and a batch marks the form for it. Complete, and agreeing with the saved sections 1 and 2, it is saved without
// a word or a mark.
TEST_F(Form372, Section3IsSavedAfterAWarningAndMarkedInABatchOnlyWhenADebtLacksADetail) {
    const Columns member{rasdeln,  col::rasdel, col::chet, col::kod,          kind_of_debt,
                         document, c[5],        c[6],      ColumnName(u"c4"), ColumnName(u"c7")};
    store(u"g_372", chief, {rasdeln, col::chet, c[2], c[3]},
          {"1|120711000|300|200", "1|Всего|300|200", "2|130111000|10|10", "2|Всего|10|10"});
    const QString warning =
        "Возможно:\nномера счета нет в разделах 1,2 или\nне заполнены графы     2, 3, 4, 7 или\n"
        "не совпадает сумма с разделами 1, 2";
    for (const bool with_maturity : {false, true}) {
        SCOPED_TRACE(with_maturity);
        const std::string maturity = with_maturity ? "2028-03-01" : "";
        store(u"g3_172", school, member,
              {"3|2|120711000|00001060502050000540|Кредит|1|300|200|2025-04-14|2027-12-01",
               "3|3|130111000|00001030100050000710|Заем|7|10|10|2025-03-01|" + maturity});

        const auto report = open("0503372_3", chief);
        report->calculate();
        const Outcome saved = report->save_click();
        EXPECT_TRUE(saved.done);
        EXPECT_EQ(lines_of(stored(u"g3_372", chief), {col::chet, c[5], c[6]}),
                  (Lines{"120711000|300|200", "130111000|10|10", "Всего|310|210"}));
        if (with_maturity) {
            EXPECT_THAT(saved.messages, testing::IsEmpty());
            EXPECT_EQ(saved.focus, std::optional<std::size_t>(0));
        } else {
            EXPECT_EQ(saved.focus, std::optional<std::size_t>(1));
            ASSERT_EQ(saved.messages.size(), 1u);
            EXPECT_EQ(saved.messages[0].text, warning);
            EXPECT_EQ(saved.messages[0].title, "Контроль при записи");
        }

        const auto batch = open("0503372_3", chief, Caller::batch);
        batch->calculate();
        const Outcome in_batch = batch->save_click();
        EXPECT_TRUE(in_batch.done);
        EXPECT_EQ(in_batch.soer, with_maturity ? QString() : u"(ош.Граф)"_s);
    }
}

TEST_F(Form372, EachGuaranteeOfTheMembersIsItsOwnLine) {
    const Columns guarantee{rasdeln, principal, principal_code, c[3], c[4], col::calc_mark};
    store(u"g4_172", school, guarantee,
          {"4|МУП «Водоканал»|9801000248|100|100|F", "4|МУП «Водоканал»|9801000248|50|0|F", "4||Всего|150|100|T"});
    const auto report = open("0503372_4", chief);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows(), {principal, principal_code, c[3], c[4]}),
                ElementsAre("МУП «Водоканал»||100|100", "МУП «Водоканал»||50|0"));
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines_of(stored(u"g4_372", chief), {principal, c[3], c[4]}),
                ElementsAre("МУП «Водоканал»|100|100", "МУП «Водоканал»|50|0"));
    const auto again = open("0503372_4", chief);
    EXPECT_THAT(lines_of(again->rows(), {principal, c[3], c[4]}),
                ElementsAre("МУП «Водоканал»|100|100", "МУП «Водоканал»|50|0"));
}

// The information is made once, by the body of the budget, from its members' 0503172: no section has a «Свод».
TEST_F(Form372, NoSectionOffersAConsolidation) {
    for (const char* form : {"0503372_1", "0503372_2", "0503372_3", "0503372_4"}) {
        EXPECT_FALSE(can_consolidate(open(form, chief)->description())) << form;
    }
}

}  // namespace
}  // namespace zelmina
