// The consolidated cash flows: members by level, less the transfers between the budgets of the territory.

#include <gmock/gmock.h>

#include "calc/columns.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/cell_rules.h"
#include "reports/support/budgets_test.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

constexpr IntColumn str_num1{u"str_num1"};

class Form323 : public BudgetsTest {
protected:
    Form323() {
        // The district is left out of consolidations by `krn`, which these forms do not ask.
        put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
            {"1|9801|БД|0|3", "2|9802|БД|0|3", "3|9803|БД||4", "4|9804|БД||5", "5|9805|БД||0"});
        const Columns lines{str_num1, c[4]};
        store(u"m_123", district, lines, {"310|1000", "2710|400"}, 12);
        store(u"m_123", rural, lines, {"310|200", "710|150"}, 12);
        store(u"m_123", urban, lines, {"310|300", "710|250"}, 12);
        store(u"m_123", no_level, lines, {"310|9999"}, 12);
    }
};

// The settlements' receipts from the district and its transfer to them leave the consolidated budget, by the sign
// of the line. A receipt booked on the payments from budgets counts by what it settled, a non-monetary one not at
// all.
TEST_F(Form323, MembersFillTheirLevelsLessTheirTransfers) {
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), c[6], c[7]},
        {"3|12|140110151|140110151|121002000|05|98601000|0|150", "4|12|140110151|140110151|121002000|05|98601000|0|250",
         "4|12|140110151|140110151|130405251|05|98601000|100|30", "4|12|140110151|140110151|120551561|05|98601000|0|9",
         "2|12|140120251|140120251|121002000|10|98601410|400|0"});
    const auto report = open("0503323_1", budget);
    report->calculate().show(dialogs);

    const Columns shown{str_num1,           c[6],   c[7], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
                        ColumnName(u"c58"), col::id};
    const auto on = [&](int line) { return lines_of(report->rows().filter(equals(str_num1, line)), shown); };
    EXPECT_THAT(on(310), ElementsAre("310|1500|0|1000|300|200|0|0|0|0"));
    EXPECT_THAT(on(710), ElementsAre("710|-70|470|0|250|150|0|-320|-150|7"));
    EXPECT_THAT(on(2710), ElementsAre("2710|0|400|400|0|0|-400|0|0|0"));
}

// Each budget's cash grows by what it received less what it paid (line 501): the district's by 1000 - 400, the
// settlements' by 300 + 250 and 200 + 150. The district's 400 to them leaves its disposals and their receipts, so
// its correction stays on the control line as +400 and theirs as -250 and -150: with nothing else there, the line
// goes. When the district does not declare its payment, the consolidated receipts and the increase of the cash lose
// 400 and the disposals keep it: the control line goes all the same, and the change of the cash is left with the
// settlements' 250 and 150 excluded and nothing against them, marked for it: -1500 + 400 = -1100 consolidated.
TEST_F(Form323, TheControlLineGoesWhenTheCorrectionsOfTheLevelsCancelOut) {
    const Columns lines{str_num1, c[4]};
    store(u"m_123", district, lines, {"310|1000", "2710|400", "5010|-600"}, 12);
    store(u"m_123", rural, lines, {"310|200", "710|150", "5010|-350"}, 12);
    store(u"m_123", urban, lines, {"310|300", "710|250", "5010|-550"}, 12);
    const Columns settlements{col::org_id,
                              col::month_n,
                              ColumnName(u"f_chet"),
                              col::chet,
                              ColumnName(u"korrch"),
                              ColumnName(u"vidb"),
                              ColumnName(u"okato"),
                              c[6],
                              c[7]};
    const Lines received{"3|12|140110151|140110151|121002000|05|98601000|0|150",
                         "4|12|140110151|140110151|121002000|05|98601000|0|250"};
    const Lines paid{"2|12|140120251|140120251|121002000|10|98601410|400|0"};
    const Columns shown{str_num1,           c[6],   c[7], c[13], c[14], c[15], ColumnName(u"c56"), ColumnName(u"c57"),
                        ColumnName(u"c58"), col::id};
    const auto lines_of_report = [&](const std::vector<int>& numbers) {
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter([&](ConstRow row) {
            return std::ranges::find(numbers, int(row[str_num1])) != numbers.end();
        }),
                        shown);
    };
    const auto control_line = [&] { return lines_of_report({9990}); };

    Lines declared = received;
    declared.insert(declared.end(), paid.begin(), paid.end());
    put(u"m_125", settlements, declared);
    EXPECT_THAT(control_line(), testing::IsEmpty());

    put(u"m_125", settlements, received);
    EXPECT_THAT(lines_of_report({5000, 9990}), ElementsAre("5000|-1100|-400|-600|-550|-350|0|250|150|2"));
}

// A receipt that the certificate books against the payments from budgets (121002150) counts by what it settled,
// credit less debit, unless its code is of the returns of transfers (219); one booked against the settlements of
// the year's result (130405251) counts by its debit less its credit. Any other counts by its debit and credit
// together. Line 710 takes the urban settlement's receipts with the sign -1.
TEST_F(Form323, AReceiptCountsByTheSideThatItsCorrespondentSettles) {
    const Columns settlements{col::org_id, col::month_n,        ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"),
                              col::kod,    ColumnName(u"vidb"), ColumnName(u"okato"),  c[6],      c[7]};
    struct Case {
        std::string korrch, kod;
        std::string excluded;  // c57 of line 710
    };
    for (const auto& [korrch, kod, excluded] :
         {Case{"130405251", "00020215001050000150", "-70"}, Case{"121002150", "00020215001050000150", "70"},
          Case{"121002150", "00021960010050000150", "-130"}, Case{"121002000", "00020215001050000150", "-130"}}) {
        SCOPED_TRACE(korrch + " " + kod);
        put(u"m_125", settlements, {"4|12|140110151|140110151|" + korrch + '|' + kod + "|05|98601000|100|30"});
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(equals(str_num1, 710)), {str_num1, ColumnName(u"c57")}),
                    ElementsAre("710|" + excluded));
    }
}

// A scheme of the certificate that lists an account in two of its rows pairs it with its line once: the urban
// settlement's receipt of 250 leaves line 710 once. An account of another kind of support is another pair, and the
// receipt leaves the line for it as well.
TEST_F(Form323, EachAccountOfTheSchemeTakesASettlementOnceOnItsLine) {
    const Table scheme = folder().read(u"templ25");
    const auto receipts = scheme.find([](ConstRow account) { return account[col::chet].trimmed() == u"140110151"; });
    ASSERT_TRUE(receipts);
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), c[6], c[7]},
        {"4|12|140110151|140110151|121002000|05|98601000|0|250"});
    struct Case {
        QString also;          // the account of another row of the scheme that lists line 071
        std::string excluded;  // c57 of line 710
    };
    for (const auto& [also, excluded] : {Case{"140110151", "-250"}, Case{"240110151", "-500"}}) {
        SCOPED_TRACE(also.toStdString());
        Table listed = scheme;
        Row twice = listed.append(*receipts);
        twice[col::chet] = also;
        twice[col::str_num] = 9001;
        folder().transact([&](Transaction& change) { change.replace(u"templ25", {}, listed); });
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(equals(str_num1, 710)), {str_num1, ColumnName(u"c57")}),
                    ElementsAre("710|" + excluded));
    }
}

// A line that is no total and has the sign ">=" keeps, level by level, the larger of its own amount and the sum
// of its parts, compared without their signs: the urban settlement's own 50 gives way to its line 710's -80, its
// own 90 stays.
TEST_F(Form323, ALineOfWhichItsPartsAreKeepsTheLargerAmount) {
    set_option(u"templ323", col::calc_mark, false, equals(str_num1, 700));
    set_option(u"templ323", col::znak, u">="_s, equals(str_num1, 700));
    for (const auto& [own, expected] : {std::pair{"50", "700|-80"}, std::pair{"90", "700|90"}}) {
        store(u"m_123", urban, {str_num1, c[4]}, {"710|-80", std::string("700|") + own}, 12);
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        EXPECT_THAT(lines_of(report->rows().filter(equals(str_num1, 700)), {str_num1, c[14]}), ElementsAre(expected));
    }
}

// A month in which no member has saved its cash flows gives the form every line, all of them empty, and no word of
// missing data.
TEST_F(Form323, AMonthWithoutTheMembersReportsHasEveryLineEmpty) {
    context.settings.qmembase.month_bas = 11;
    const auto report = open("0503323_1", budget);
    report->calculate().show(dialogs);
    const Table rows = report->rows();
    EXPECT_TRUE(rows.any(equals(str_num1, 310)));
    EXPECT_TRUE(rows.any(equals(str_num1, 2710)));
    EXPECT_FALSE(rows.any([](ConstRow row) { return has_amounts(row, {c[6], c[7], c[10], c[13], c[14], c[15]}); }));
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
}

// A financial body's own budget is one of the members, in the column of its level (the district's), and it
// excludes nothing: only a body of budgets takes the settlements between the budgets of the territory, so the urban
// settlement's receipt of 250 leaves line 710 under the one and stays under the other.
TEST_F(Form323, AFinancialBodySumsItsOwnBudgetWithoutExclusions) {
    store(u"m_123", budget, {str_num1, c[4]}, {"310|5000"}, 12);
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), c[6], c[7]},
        {"4|12|140110151|140110151|121002000|05|98601000|0|250"});
    const Columns shown{str_num1, c[6], c[13], c[14], c[15], ColumnName(u"c57")};
    const auto calculated = [&] {
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter([](ConstRow row) { return one_of(int(row[str_num1]), 310, 710); }),
                        shown);
    };
    EXPECT_THAT(calculated(), ElementsAre("310|1500|1000|300|200|0", "710|150|0|250|150|-250"));
    become_financial_body();
    EXPECT_THAT(calculated(), ElementsAre("310|6500|6000|300|200|0", "710|400|0|250|150|0"));
}

// The same for the analytics of disposals: the financial body's own payments join the district's on their row,
// a city district's go to its column there, and the district's transfer to a settlement is excluded only by a body
// of budgets.
TEST_F(Form323, DisposalsOfAFinancialBodyTakeItsOwnBudgetWithoutExclusions) {
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
        {"1|9801|БД|0|3", "2|9802|БД|0|3", "6|9806|БД||2"});
    put(u"templ25", {col::str_num, col::chet, ColumnName(u"z_3232"), ColumnName(u"v_chet")},
        {"150|120651560|-130405251|", "530|||subs(korrch,2,5)$'30405'"});
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), col::kod, c[6], c[7]},
        {"2|12|120651560|120651560|130405251|10|98601410|99201049900000000121|100|30"});
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
    store(u"m2_123", district, codes, {"900|211|0104|121|1000"}, 12);
    store(u"m2_123", budget, codes, {"900|211|0104|121|70"}, 12);
    store(u"m2_123", city, codes, {"900|211|0104|121|5"}, 12);
    const Columns shown{col::eco_st, c[7], c[8], c[11], c[14], ColumnName(u"c54")};
    const auto spent = [&] {
        const auto report = open("0503323_4", budget);
        report->calculate();
        return lines_of(report->rows().filter(
                            [](ConstRow row) { return row[TextColumn(u"str_voc")] == u"900" && !row[col::calc_mark]; }),
                        shown);
    };
    EXPECT_THAT(spent(), ElementsAre("211|1005|0|5|1000|0", "251|-70|70|0|0|-70"));
    become_financial_body();
    EXPECT_THAT(spent(), ElementsAre("211|1075|0|5|1070|0"));
}

// Until September 2018 the lines of the older КОСГУ (`flag` marks the newer) stand in place of those that are left
// out otherwise (`iskl`).
TEST_F(Form323, TheLinesInForceGoByThePeriod) {
    set_option(u"templ323", ColumnName(u"flag"), true, equals(str_num1, 310));
    set_option(u"templ323", ColumnName(u"iskl"), true, equals(str_num1, 320));
    struct Case {
        int year, month;
        std::vector<int> shown;
    };
    for (const auto& [year, month, shown] :
         {Case{2018, 1, {320}}, Case{2018, 8, {320}}, Case{2018, 9, {310}}, Case{2019, 3, {310}}}) {
        SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"m_123", urban, {str_num1, c[4]}, {"410|5"}, month);
        const auto report = open("0503323_1", budget);
        report->calculate().show(dialogs);
        std::vector<int> lines;
        for (ConstRow row : report->rows()) {
            if (one_of(int(row[str_num1]), 310, 320)) lines.push_back(row[str_num1]);
        }
        EXPECT_EQ(lines, shown);
    }
}

// From September 2018 a controlled line, which takes entry, is shaded as a total.
TEST_F(Form323, In2018FromSeptemberAControlledLineIsShadedAsATotal) {
    set_option(u"templ323", ColumnName(u"fag0"), true, equals(str_num1, 310));
    const std::tuple<int, int, std::vector<Tint>> cases[] = {
        {2018, 9, {Tint::computed, Tint::none}},
        {2018, 8, {Tint::none, Tint::none}},
        {2019, 3, {Tint::none, Tint::none}},
    };
    for (const auto& [year, month, expected] : cases) {
        context.settings.qmembase.god_bas = year;
        context.settings.qmembase.month_bas = month;
        store(u"m_123", urban, {str_num1, c[4]}, {"410|5"}, month);
        const auto report = open("0503323_1", budget);
        report->calculate();
        const ReportColumn& entered =
            *std::ranges::find(report->description().columns, ColumnName(c[10]), &ReportColumn::field);
        std::vector<Tint> tints;
        for (const int line : {310, 320}) {
            tints.push_back(cell_tint(report->description(), entered, *report->rows().find(equals(str_num1, line))));
        }
        EXPECT_EQ(tints, expected) << year << ' ' << month;
    }
}

// Keysystems takes only the lines that it has a code for, known by line code and name; a row whose КОСГУ differs
// from its line's keeps its own code, and the other payments of line 301 go under КОСГУ 290.
TEST_F(Form323, KeysystemsNumbersItsLinesByTheScheme) {
    store(u"m_123", district, {str_num1, c[4]}, {"2310|100", "2460|30", "3010|20"}, 12);
    const IntColumn k_exp{u"k_exp"};
    set_option(u"templ323", k_exp, 0, [](ConstRow line) { return line[col::str_num] != 301; });
    set_option(u"templ323", k_exp, 931, equals(col::str_num, 231));
    const auto report = open("0503323_1", budget);
    report->calculate();

    Table rows = export_table(*report);
    Row other_kosgu = rows.append(*rows.find(equals(col::str_num, 231)));
    other_kosgu[col::str_kod] = "212";
    KeysystemsExport run;
    EXPECT_THAT(lines_of(keysystems_layout(*report, rows, run), {col::str_num, col::str_kod, c[6]}),
                ElementsAre("231|212|100", "301|290|20", "931|211|100"));
}

// The analytics of disposals: the members' payments by level, the district's transfer to a settlement excluded
// with the mapping's sign, each КОСГУ compared with what the saved cash flows paid on it, and pairs of codes that
// the classifiers do not admit.
TEST_F(Form323, DisposalsAreComparedWithTheSavedCashFlows) {
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
    store(u"m2_123", district, codes, {"900|211|0104|121|1000", "900|251|1403|540|400", "900|211|0104|540|5"}, 12);
    store(u"m2_123", rural, codes, {"900|211|0104|121|200"}, 12);
    store(u"m2_123", urban, codes, {"900|211|0104|121|300", "900|211|1403|121|7"}, 12);
    store(u"m2_123", no_level, codes, {"900|211|0104|121|9999"}, 12);
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), col::kod, c[6], c[7]},
        {"2|12|130251830|130251830|130405251|10|98601410|99214039900000000540|400|0"});
    store(u"k_323", budget, {str_num1, TextColumn(u"str_kod"), c[7], c[13], ColumnName(u"c56")},
          {"2710|251|400|400|-400"}, 12);

    const auto report = open("0503323_4", budget);
    report->calculate().show(dialogs);
    const Columns shown{col::eco_st, col::rasd, col::vid, c[7], c[8], c[14], c[15], c[16], ColumnName(u"c54"), col::id};
    EXPECT_THAT(lines_of(report->rows().filter(equals(TextColumn(u"str_voc"), QString("900"))), shown),
                ElementsAre("|||1512|400|1405|307|200|-400|1456", "211|0104|121|1500|0|1000|300|200|0|1456",
                            "211|0104|540|5|0|5|0|0|0|1456", "211|1403|121|7|0|0|7|0|0|1456",
                            "251|1403|540|0|400|400|0|0|-400|0"));
    const auto marks = [&](const char* kosgu, const char* rasd, const char* vid) {
        return cell_marks(*report->rows().find(
            [&](ConstRow row) { return row[col::eco_st] == kosgu && row[col::rasd] == rasd && row[col::vid] == vid; }));
    };
    EXPECT_EQ(marks("211", "0104", "540"), "1");
    EXPECT_EQ(marks("211", "1403", "121"), "2");
    EXPECT_EQ(marks("251", "1403", "540"), "");
    // Each line's total leads it, and its rows follow its number one after the other.
    EXPECT_THAT(lines_of(report->rows(), {TextColumn(u"str_voc"), col::str_num}),
                ElementsAre("900|2000000", "900|2000001", "900|2000002", "900|2000003", "900|2000004", "980|3000000",
                            "980|3000001", "990|4000000", "990|4000001"));

    // The classifier shows the report's codes; what is ticked there adds no row.
    dialogs.will_pick(rows_of(folder().read(u"eco_cl"), {col::eco_st}, {"226"}));
    const Lines before = lines_of(report->rows(), shown);
    report->add_codes(1, col::eco_st);
    EXPECT_EQ(dialogs.pick_requests.back().form_voc, "FVoc_Eco");
    EXPECT_THAT(lines_of(dialogs.pick_requests.back().report, {col::eco_st}), testing::Contains("251"));
    EXPECT_EQ(lines_of(report->rows(), shown), before);
}

// A payment's КОСГУ takes the mask of its line of the cash flows, the columns shifted to those of the analytics:
// the line of wages that blocks the municipal districts blocks them here too, whether the cash flows were saved
// or not. A КОСГУ of the cash flows that the members' scheme pays on no line of section 2 keeps all its columns.
TEST_F(Form323, DisposalsTakeTheMaskOfTheirPaymentLineFromTheSchemes) {
    set_option(u"templ323", col::maska, u"999x"_s, equals(str_num1, 2310));
    set_option(u"templ323", col::maska, u"999x"_s, equals(str_num1, 5010));
    set_option(u"templ323", col::str_kod, u"999"_s, equals(str_num1, 5010));
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
    store(u"m2_123", district, codes, {"900|211|0104|121|1000", "900|999|0104|121|40"}, 12);
    store(u"m2_123", rural, codes, {"900|211|0104|121|200", "900|999|0104|121|60"}, 12);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "cash flows saved" : "cash flows not saved");
        if (saved) store(u"k_323", budget, {str_num1, TextColumn(u"str_kod"), c[13]}, {"2310|211|1000"}, 12);
        const auto report = open("0503323_4", budget);
        report->calculate();
        const Table spent = report->rows().filter(
            [](ConstRow row) { return !row[col::calc_mark] && row[TextColumn(u"str_voc")] == u"900"; });
        // The consolidated budget is made before the mask clears what it blocks.
        EXPECT_THAT(lines_of(spent, {col::eco_st, c[7], c[14], c[16]}), ElementsAre("211|1200|0|200", "999|100|40|60"));
    }
}

// A row added by hand belongs to the line of the row that it follows, so what is typed into it stays in that line's
// total; on an empty report it goes among the expenses.
TEST_F(Form323, DisposalsKeepWhatIsTypedIntoAnAddedRow) {
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[14]};
    store(u"k2_323", budget, codes, {"900|211|0104|121|1000", "990|||0|0"}, 12);
    const auto report = open("0503323_4", budget);
    const auto typed_after = [&](std::optional<std::size_t> current) {
        report->add_row(current);
        const std::size_t added = current ? *current + 1 : report->rows().size() - 1;
        report->edit(added, c[14], Decimal(500));
        report->total();
        return lines_of(report->rows().filter(equals(TextColumn(u"str_voc"), QString("900"))),
                        {col::calc_mark, col::eco_st, c[14]});
    };
    const std::size_t wages = report->rows().find(equals(col::eco_st, QString("211")))->index();
    EXPECT_THAT(typed_after(wages), ElementsAre("T||1500", "F||500", "F|211|1000"));

    store(u"k2_323", budget, codes, {}, 12);
    const auto empty = open("0503323_4", budget);
    empty->add_row(std::nullopt);
    ASSERT_EQ(empty->rows().size(), 1u);
    EXPECT_EQ(empty->rows()[0][TextColumn(u"str_voc")], u"900");
}

// The exclusions of the analytics of disposals, each row of 0503125 on a КОСГУ, section and kind of its own. A
// mapping with "-" enters the district's correction negated (its 100 - 30 on the result of execution counts as 70),
// which raises the sums to exclude and lowers the consolidated budget; one without "-" does the opposite. A payment
// booked against the payments from budgets, and an account that does not begin with "1", count as nothing. Excluding
// more than the districts and settlements have on a row marks it.
TEST_F(Form323, DisposalsExcludeTheSettlementsByTheSignOfTheirMapping) {
    put(u"templ25", {col::str_num, col::chet, ColumnName(u"z_3232"), ColumnName(u"v_chet")},
        {"150|120651560|-130405251|", "160|120611560|130405251|", "170|120651000|121002150|",
         "180|220611000|130405251|", "530|||subs(korrch,2,5)$'21002,30405'"});
    put(u"m_125",
        {col::org_id, col::month_n, ColumnName(u"f_chet"), col::chet, ColumnName(u"korrch"), ColumnName(u"vidb"),
         ColumnName(u"okato"), col::kod, c[6], c[7]},
        {"2|12|120651560|120651560|130405251|10|98601410|99201049900000000121|100|30",
         "4|12|120611560|120611560|130405251|05|98601000|99201139900000000244|100|30",
         "3|12|120651000|120651000|121002150|05|98601000|99205029900000000540|50|0",
         "2|12|220611000|220611000|130405251|10|98601410|99207019900000000611|100|0"});
    store(u"m2_123", district, {ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]},
          {"900|251|0104|121|100"}, 12);

    const auto report = open("0503323_4", budget);
    report->calculate();
    const Columns shown{col::eco_st,        col::rasd,          col::vid,          c[7], c[8], c[14], c[15], c[16],
                        ColumnName(u"c54"), ColumnName(u"c55"), ColumnName(u"c56")};
    const Table spent = report->rows().filter(equals(TextColumn(u"str_voc"), QString("900")));
    EXPECT_THAT(lines_of(spent, shown), ElementsAre("|||100|0|100|0|0|-70|70|0", "251|0104|121|30|70|100|0|0|-70|0|0",
                                                    "251|0113|244|70|-70|0|0|0|0|70|0"));
    EXPECT_FALSE(cell_marks(spent[1]).contains(u'8'));
    EXPECT_TRUE(cell_marks(spent[2]).contains(u'8'));
}

// Before September 2018 the КОСГУ of the other expenses were one, 290: the rows of 291 and 296 of one line,
// section and kind become one, which the pairs of kinds and КОСГУ do not test. From September they stay apart, and
// 296 is no КОСГУ of the kind 851.
TEST_F(Form323, DisposalsJoinTheOtherExpensesUnderTheirOldКОСГУBeforeSeptember2018) {
    context.settings.qmembase.god_bas = 2018;
    struct Case {
        int month;
        Lines rows;
        std::vector<QString> marks;
    };
    for (const Case& one : {Case{8, {"290|30|20"}, {""}}, Case{9, {"291|0|20", "296|30|0"}, {"", "1"}}}) {
        SCOPED_TRACE(one.month);
        context.settings.qmembase.month_bas = one.month;
        const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
        store(u"m2_123", urban, codes, {"900|296|0113|851|30"}, one.month);
        store(u"m2_123", rural, codes, {"900|291|0113|851|20"}, one.month);
        const auto report = open("0503323_4", budget);
        report->calculate();
        const Table spent = report->rows().filter(
            [](ConstRow row) { return row[TextColumn(u"str_voc")] == u"900" && !row[col::calc_mark]; });
        EXPECT_EQ(lines_of(spent, {col::eco_st, c[15], c[16]}), one.rows);
        std::vector<QString> marks;
        for (ConstRow row : spent) marks.push_back(cell_marks(row));
        EXPECT_EQ(marks, one.marks);
    }
}

// The total of the expenses is weighed by itself against all that the cash flows paid, and a row without a КОСГУ by
// the rows of its own kind: the total is no row of the КОСГУ left blank, so it does not count a second time. By
// hand: 100 on 211 and 20 without a КОСГУ make the total 120, what the cash flows paid on 211 and 251 together; the
// row without a КОСГУ has nothing to be compared with, so its 20 differ in the consolidated and the district column.
TEST_F(Form323, TheTotalOfDisposalsIsComparedOnceWithAllThatWasPaid) {
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
    store(u"m2_123", district, codes, {"900|211|0104|121|100", "900||0104|121|20"}, 12);
    store(u"k_323", budget, {str_num1, TextColumn(u"str_kod"), c[6], c[13]}, {"2310|211|100|100", "2710|251|20|20"},
          12);
    const auto report = open("0503323_4", budget);
    report->calculate();
    EXPECT_THAT(lines_of(report->rows().filter(equals(TextColumn(u"str_voc"), QString("900"))),
                         {col::calc_mark, col::eco_st, c[7], c[14], col::id}),
                ElementsAre("T||120|120|0", "F||20|20|14", "F|211|100|100|0"));
}

// The refunds of last years' receivables are weighed against line 421 of the saved cash flows, where they stand as
// a negative receipt: by hand, a district's 50 refunded agrees with -50 there and differs from -40, in the
// consolidated and the district column, on the row of the refunds and on its total alike.
TEST_F(Form323, TheRefundsOfDisposalsAreComparedWithTheirLineOfTheCashFlows) {
    const Columns codes{ColumnName(u"str_voc"), col::eco_st, col::rasd, col::vid, c[5]};
    store(u"m2_123", district, codes, {"980||||50"}, 12);
    for (const auto& [refunded, id] : {std::pair{"-50", "0"}, {"-40", "14"}}) {
        SCOPED_TRACE(refunded);
        store(u"k_323", budget, {str_num1, col::str_num, c[6], c[13]},
              {std::string("4210|421|") + refunded + "|" + refunded}, 12);
        const auto report = open("0503323_4", budget);
        report->calculate();
        EXPECT_THAT(lines_of(report->rows().filter(equals(TextColumn(u"str_voc"), QString("980"))),
                             {col::calc_mark, c[7], c[14], col::id}),
                    ElementsAre(std::string("T|50|50|") + id, std::string("F|50|50|") + id));
    }
}

}  // namespace
}  // namespace zelmina
