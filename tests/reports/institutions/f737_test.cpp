// 0503737, the execution of an institution's plan: the masks of the kinds of support, the totals, the checks, the
// rows that line 951 takes, the consolidation and a new form's plan.

#include "reports/engine/cell_marks.h"
#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

using col::c;

constexpr IntColumn str_num1{u"str_num1"};
constexpr TextColumn str_kod{u"str_kod"};
constexpr TextColumn maskvfo{u"maskvfo"};
const Columns entered{str_num1, str_kod, c[4], c[5], c[6], c[7], c[8]};
const Columns shown{str_num1, str_kod, c[4], c[5], c[7], c[8], c[9], c[10]};

class Form737 : public ReportsTest {
protected:
    Form737() {
        // The school and the sixth of the state task's subsidies, the library of its own incomes.
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn")},
            {"1|7700000001|ГМЗ|", "2|7700000002|ПДД|", "3|7700000003|ГМЗ|0", "4|901|ГМЗ|", "6|7700000006|ГМЗ|"});
        context.rebuild_forms();
    }

    static Lines lines(const creport& report, std::initializer_list<int> numbers) {
        return lines_of(report.rows().filter([&](ConstRow row) { return std::ranges::count(numbers, row[str_num1]); }),
                        shown);
    }
    static ConstRow line(const creport& report, int number, QStringView code = {}) {
        return *report.rows().find(
            [&](ConstRow row) { return row[str_num1] == number && row[str_kod].trimmed() == code; });
    }
};

TEST_F(Form737, TotalsChecksAndTheMasksOfTheKindOfSupport) {
    store(u"k_737", school, entered,
          {// The state task's subsidies have no cash desk for incomes.
           "40|131|1000|900|0|50|30",
           // Paid above the plan.
           "201|111|500|600|0|0|0", "204|244|300|100|0|0|0"});
    const auto report = open("0503737");
    EXPECT_THAT(lines(*report, {10, 40, 200, 201, 204, 450}),
                ElementsAre("10||1000|900|0|30|930|70", "40|131|1000|900|0|30|930|70", "200||800|700|0|0|700|200",
                            "201|111|500|600|0|0|600|0", "204|244|300|100|0|0|100|200",
                            // The result would leave -130 unexecuted, which is not shown.
                            "450||200|200|0|30|230|0"));
    EXPECT_EQ(line(*report, 201, u"111")[col::id], 2);
    EXPECT_EQ(line(*report, 40, u"131")[col::id], 0);
    EXPECT_EQ(slice(line(*report, 40, u"131")[col::maska], 4, 1), "x");

    // Shown negative, what is left of the plan totals as it is.
    set_scheme_options(u"templ737", "voc_otkl");
    EXPECT_THAT(lines(*open("0503737"), {200, 201, 450}),
                ElementsAre("200||800|700|0|0|700|100", "201|111|500|600|0|0|600|-100", "450||200|200|0|30|230|-30"));

    // Income in the cash desk is wrong for any kind but the own incomes, once the mask lets it in.
    set_option(u"templ737", col::maska, QString(), equals(str_num1, 40));
    store(u"k_737", school, entered, {"40|131|100|0|0|50|0"});
    store(u"k_737", library, entered, {"40|131|100|0|0|50|0"});
    EXPECT_EQ(line(*open("0503737"), 40, u"131")[col::id], 1);
    EXPECT_THAT(lines(*open("0503737", library), {40}), ElementsAre("40|131|100|0|50|0|50|50"));
    EXPECT_EQ(line(*open("0503737", library), 40, u"131")[col::id], 0);
}

TEST_F(Form737, WrongSignsAndTheLettersOfLine100) {
    set_option(u"templ737", col::znak, QString("-"), equals(str_num1, 204));
    store(u"k_737", school, entered,
          {"204|244|-10|0|0|0|6", "720|610|0|-5|0|0|0",
           // Line 100 of the state task's subsidies should stay empty.
           "100|410|10|0|0|0|5"});
    const auto report = open("0503737");
    EXPECT_EQ(line(*report, 204, u"244")[col::id], 8);
    EXPECT_EQ(line(*report, 720, u"610")[col::id], 5);
    EXPECT_EQ(cell_marks(line(*report, 100, u"410")), "LDH");

    store(u"k_737", library, entered, {"100|410|10|0|0|0|5"});
    EXPECT_EQ(cell_marks(line(*open("0503737", library), 100, u"410")), "");
}

TEST_F(Form737, Line951KeepsARowForEachExpenseKindThroughTheTotals) {
    store(u"k_737", school, entered, {"951|244|0|10|0|0|0", "951|111|0|5|0|0|0", "951|244|0|1|0|0|0"});
    const auto report = open("0503737");
    EXPECT_THAT(lines(*report, {950, 951}),
                ElementsAre("950||0|16|0|0|16|0", "951||0|0|0|0|0|0", "951|111|0|5|0|0|5|0", "951|244|0|11|0|0|11|0"));
    ASSERT_TRUE(report->save_click().done);
    EXPECT_THAT(lines(*open("0503737"), {950, 951}), testing::ElementsAreArray(lines(*report, {950, 951})));
}

TEST_F(Form737, TheConsolidationAddsUpTheMembersOfItsKind) {
    store(u"k_737", school, entered, {"201|111|500|300|0|0|0", "951|244|0|7|0|0|0"});
    store(u"k_737", library, entered, {"201|111|2|2|0|0|0"});
    store(u"k_737", outsider, entered, {"201|111|1|1|0|0|0"});
    store(u"k_737", 6, entered, {"201|111|100|50|0|0|0"});
    const auto report = open("0503737", chief);
    report->calculate();
    EXPECT_THAT(lines(*report, {200, 201, 950, 951}),
                ElementsAre("200||600|350|0|0|350|250", "201|111|600|350|0|0|350|250", "950||0|7|0|0|7|0",
                            "951||0|0|0|0|0|0", "951|244|0|7|0|0|7|0"));
}

TEST_F(Form737, ANewFormFromJuneStartsWithThePlanOfThreeMonthsBefore) {
    for (const int month : {6, 5}) {
        SCOPED_TRACE(month);
        context.settings.qmembase.month_bas = month;
        store(u"k_737", school, entered, {"201|111|500|300|0|0|0"}, month - 3);
        const auto report = open("0503737");
        report->create();
        EXPECT_THAT(lines(*report, {201}), ElementsAre(month == 6 ? "201|111|500|0|0|0|0|500" : "201|111|0|0|0|0|0|0"));
    }
}

TEST_F(Form737, OnlyTheCodeOfLine951IsChosenAndInItsColumn) {
    const auto empty = open("0503737");
    ASSERT_TRUE(empty->rows().empty());
    empty->add_codes();
    EXPECT_EQ(empty->rows().size(), 1u);
    EXPECT_TRUE(dialogs.pick_requests.empty());

    const auto report = open("0503737");
    report->create();
    const auto at = [&](int number) {
        return report->rows().find([&](ConstRow row) { return row[str_num1] == number; })->index();
    };
    struct Case {
        int line;
        ColumnName column;
        const char* told;    // "title: text", or nothing
        const char* notice;  // or nothing
        bool picks;
    };
    const Case cases[] = {
        {950, str_kod, "Прерывание: Выберите неитоговую строку", "", false},
        {951, ColumnName(), "", "Выберите колонку отчета", false},
        {201, str_kod, "", "", false},
        {951, c[4], "", "", false},
        {951, str_kod, "", "", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        dialogs.notices.clear();
        dialogs.pick_requests.clear();
        if (test.picks) dialogs.will_pick(std::nullopt);
        const Outcome outcome = report->add_codes(at(test.line), test.column);
        std::string told;
        for (const Message& message : outcome.messages) told += (message.title + ": " + message.text).toStdString();
        EXPECT_EQ(told, test.told);
        EXPECT_EQ(dialogs.notices, std::string(test.notice).empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{test.notice});
        ASSERT_EQ(dialogs.pick_requests.size(), test.picks ? 1u : 0u);
        if (test.picks) {
            EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Vid");
        }
    }
}

// The plan of the change of balances reaches the totals above it, whose masks otherwise leave their plan alone,
// and is then cleared on its own lines, where what is left of it stays; a line that the kind of support does not
// report is closed and empty.
TEST_F(Form737, ThePlanOfTheChangeOfBalancesAndTheLinesOfAKind) {
    set_option(u"templ737", maskvfo, QString("9x"), equals(str_num1, 204));
    store(u"k_737", school, entered, {"710|510|100|0|0|0|0", "720|610|40|0|0|0|0", "204|244|300|100|0|0|5"});
    const auto report = open("0503737");
    EXPECT_THAT(lines(*report, {200, 204, 500, 700, 710, 720}),
                ElementsAre("200||0|0|0|0|0|0", "204|244|0|0|0|0|0|0", "500||140|0|0|0|0|140", "700||140|0|0|0|0|140",
                            "710|510|0|0|0|0|0|100", "720|610|0|0|0|0|0|40"));
    EXPECT_EQ(line(*report, 204, u"244")[col::maska], "xxxxxxx");
}

// Line 951 takes expense kinds, never a group of them; the kinds of section 2 are not ticked beforehand.
TEST_F(Form737, Line951IsOfferedTheExpenseKindsAlone) {
    store(u"k_737", school, entered, {"204|244|300|100|0|0|0"});
    const auto report = open("0503737");
    const std::size_t free_line = report->rows().find(equals(str_num1, 951))->index();
    Table chosen = folder().read(u"vid_ras").filter(equals(col::vid, QString("247")));
    dialogs.will_pick(chosen);
    dialogs.will_answer("Заменить код?", Answer::yes);
    report->replace_code(free_line, str_kod);

    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    const PickRequest& request = dialogs.pick_requests[0];
    EXPECT_EQ(request.form_voc, "FVoc_Vid");
    EXPECT_FALSE(request.with_editing);
    EXPECT_TRUE(request.report.empty());
    ASSERT_TRUE(request.filter);
    QStringList offered;
    for (ConstRow kind : folder().read(u"vid_ras").filter(request.filter)) {
        if (kind[col::vid].startsWith(u"24")) offered << kind[col::vid].trimmed();
    }
    EXPECT_EQ(offered.join(u','), "241,242,243,244,245,246,247");
    EXPECT_THAT(lines(*report, {950, 951}), ElementsAre("950||0|0|0|0|0|0", "951|247|0|0|0|0|0|0"));
}

TEST_F(Form737, PrintingLeavesOutTheCodesOfLinesMarkedSo) {
    set_option(u"templ737", ColumnName(u"prp"), true, equals(str_num1, 30));
    const auto report = open("0503737");
    report->create();
    const Printout printout = report->print_proc(report->rows());
    ASSERT_EQ(printout.tables.size(), 4u);
    const auto code_of = [&](int number) {
        return printout.tables[0].find(equals(str_num1, number)).value()[TextColumn(u"str555")];
    };
    EXPECT_EQ(code_of(10), "010");
    EXPECT_EQ(code_of(30), "");
    EXPECT_FALSE(printout.tables[3].any([](ConstRow row) { return row[col::rasdel] != 4; }));
}

// A line counted across keeps its unexecuted plan out of the totals and works it out from its own columns once
// they are done; a line marked ">=" keeps a typed amount larger than its parts.
TEST_F(Form737, LinesCountedAcrossAndLinesThatKeepTheLarger) {
    set_option(u"templ737", ColumnName(u"iskl"), QString("1"), equals(str_num1, 200));
    set_option(u"templ737", col::znak, QString(">="), equals(str_num1, 520));
    store(u"k_737", school, entered,
          {"201|111|500|600|0|0|0", "204|244|300|100|0|0|0", "520||1000|0|0|0|0", "522|520|-60|0|0|0|0",
           "523|620|20|0|0|0|0"});
    // 201 executed 100 above its plan, which shows as no unexecuted plan, yet line 200 leaves 800 less 700; the
    // result takes none of it, for the totals ran before line 200 worked its own out.
    EXPECT_THAT(lines(*open("0503737"), {200, 450, 500, 520}),
                ElementsAre("200||800|700|0|0|700|100", "450||-800|-700|0|0|-700|0", "500||1000|0|0|0|0|1000",
                            "520||1000|0|0|0|0|1000"));
}

// With no member's form to add up, the consolidation empties what an earlier one left.
TEST_F(Form737, AConsolidationWithNothingToAddUpEmptiesTheForm) {
    store(u"k_737", chief, entered, {"201|111|500|300|0|0|0"});
    const auto report = open("0503737", chief);
    ASSERT_FALSE(report->rows().empty());
    report->calculate();
    EXPECT_TRUE(report->rows().empty());
}

// The control line stays only while it holds an amount; rows whose codes begin alike belong to the one line of the
// scheme whose code those three characters are.
TEST_F(Form737, TheControlLineAndTheFirstThreeCharactersOfACode) {
    folder().transact([&](Transaction& change) {
        Table control = folder().read(u"templ737").filter(equals(str_num1, 450));
        control[0][col::rasdel] = 4;
        control[0][col::str_num] = 999;
        control[0][str_num1] = 999;
        control[0][col::calc_mark] = false;
        change.append(u"templ737", control);
    });
    store(u"k_737", school, entered, {"201|111|500|300|0|0|0"});
    EXPECT_FALSE(open("0503737")->rows().any(equals(str_num1, 999)));
    store(u"k_737", school, entered, {"201|111|500|300|0|0|0", "999||0|1|0|0|0"});
    EXPECT_THAT(lines(*open("0503737"), {999}), ElementsAre("999||0|1|0|0|1|0"));

    store(u"k_737", school, entered, {"201|1110|500|300|0|0|0", "201|111|5|3|0|0|0"});
    EXPECT_THAT(lines(*open("0503737"), {200, 201}),
                ElementsAre("200||505|303|0|0|303|202", "201|111|505|303|0|0|303|202"));
}

// The own incomes keep the cash desk that the state task's subsidies close; a line from 450 on is not weighed
// against its plan.
TEST_F(Form737, TheOwnIncomesKeepTheirCashDeskAndTheResultIsNotWeighed) {
    store(u"k_737", library, entered, {"40|131|1000|900|0|50|30"});
    const auto incomes = open("0503737", library);
    EXPECT_THAT(lines(*incomes, {10, 40}), ElementsAre("10||1000|900|50|30|980|20", "40|131|1000|900|50|30|980|20"));
    EXPECT_EQ(line(*incomes, 40, u"131")[col::id], 0);

    store(u"k_737", library, entered, {"204|244|100|150|0|0|0"});
    const auto expenses = open("0503737", library);
    EXPECT_THAT(lines(*expenses, {204, 450}), ElementsAre("204|244|100|150|0|0|150|0", "450||-100|-150|0|0|-150|0"));
    EXPECT_EQ(line(*expenses, 204, u"244")[col::id], 2);
    EXPECT_EQ(line(*expenses, 450)[col::id], 0);
}

// The cells paint what the checks found: each digit of a row's error code its own column, a wrong sign and the
// letters of line 100 theirs, and in December line 830 an execution it should not have.
TEST_F(Form737, TheCellsPaintWhatTheChecksFound) {
    folder().transact([&](Transaction& change) {
        Table settlements = folder().read(u"templ737").filter(equals(str_num1, 529));
        settlements[0][col::str_num] = 830;
        settlements[0][str_num1] = 830;
        settlements[0][str_kod] = QString();
        settlements[0][col::znak] = QString();
        settlements[0][IntColumn(u"itog1")] = 0;
        change.append(u"templ737", settlements);
    });
    set_option(u"templ737", col::maska, QString(), equals(str_num1, 40));
    set_option(u"templ737", col::znak, QString("-"), equals(str_num1, 204));
    const auto tint = [](const creport& report, ConstRow row, const ColumnName& column) {
        for (const ReportColumn& shown : report.description().columns) {
            if (shown.field != column) continue;
            for (const ReportColumn::Colour& colour : shown.colours) {
                if (colour.when(row)) return colour.tint;
            }
        }
        return Tint::none;
    };
    const Lines entries{"40|131|100|150|0|50|0", "204|244|-10|0|5|0|0", "830||0|10|0|0|0", "100|410|10|0|0|0|5"};
    for (const int month : {12, 3}) {
        SCOPED_TRACE(month);
        context.settings.qmembase.month_bas = month;
        store(u"k_737", school, entered, entries, month);
        const auto report = open("0503737");
        // Above the plan and income in the cash desk: 21.
        const ConstRow incomes = line(*report, 40, u"131");
        EXPECT_EQ(incomes[col::id], 21);
        EXPECT_EQ(tint(*report, incomes, c[4]), Tint::error);
        EXPECT_EQ(tint(*report, incomes, c[7]), Tint::error);
        EXPECT_EQ(tint(*report, incomes, c[5]), Tint::none);

        const ConstRow paid_out = line(*report, 204, u"244");
        EXPECT_EQ(paid_out[col::id], 6);
        EXPECT_EQ(tint(*report, paid_out, c[6]), Tint::error);
        EXPECT_EQ(tint(*report, paid_out, c[4]), Tint::none);

        EXPECT_EQ(tint(*report, line(*report, 830), c[9]), month == 12 ? Tint::error : Tint::none);

        const ConstRow assets = line(*report, 100, u"410");
        EXPECT_EQ(cell_marks(assets), "LDH");
        for (const AmountColumn& column : {c[4], c[7], c[8], c[10]}) {
            SCOPED_TRACE(column.name().toStdString());
            EXPECT_EQ(tint(*report, assets, column), Tint::warning);
        }
        EXPECT_EQ(tint(*report, assets, c[5]), Tint::none);
    }
}

}  // namespace
}  // namespace zelmina
