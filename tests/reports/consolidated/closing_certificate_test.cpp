// The consolidated certificate on the closing of the accounts: the members' certificates, cut, summed and closed.

#include <gmock/gmock.h>

#include "app/row_terms.h"
#include "calc/columns.h"
#include "reports/engine/print.h"
#include "reports/support/budgets_test.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

using col::c;
using testing::ElementsAre;

const ColumnName ckorbd{u"ckorbd"};
const Columns saved{col::rasds, col::rasdel, col::chet, col::kod, c[2], c[3], ckorbd};
const Columns shown{col::chet, col::kod, c[2], c[3], c[4], c[5], c[6], c[7], ckorbd};

class Form310 : public BudgetsTest {
protected:
    Lines calculated() {
        const auto report = open("0503310", budget);
        report->calculate().show(dialogs);
        return lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {c[2], c[3]}); }), shown);
    }
};

TEST_F(Form310, MembersAreCutSummedNettedAndClosed) {
    store(u"k_110", district, saved,
          {"1|1|140110131|90211301995050000130|0|30|5", "1|2|140120211|90201040100000110121|100|0|0",
           // No line of incomes on this account: left out.
           "1|1|130405211|90211301995050000130|7|0|0",
           // Another section of the certificate: left out.
           "2|0|340210510||0|11|0"},
          december);
    store(u"k_110", rural, saved,
          {"1|1|140110131|90311301995050000130|0|20|0", "1|2|140120211|90301040100000110121|0|40|0"}, december);
    store(u"k_110", budget, saved, {"1|1|140110131|98011301995050000130|0|1000|0"}, december);
    store(u"k_110", urban, saved, {"1|1|140110131|90411301995050000130|0|300|0"}, december - 1);

    // The administrators become "000", so that the members' codes meet; 100 on debit and 40 on credit net to 60.
    EXPECT_THAT(calculated(),
                ElementsAre("140110100||0|50|50|0|0|50|0", "140110131|00011301995050000130|0|50|50|0|0|50|0",
                            "140120200||60|0|0|60|60|0|0", "140120211|00001040100000110121|60|0|0|60|60|0|0",
                            "Итого||60|50|50|60|60|50|0"));
}

TEST_F(Form310, CodesAreCutAsTheSchemeSaysAndMaskedLinesShowNothing) {
    set_option(u"templ310", ColumnName(u"kol_zn"), 3, equals(col::rasdel, 1));
    set_option(u"templ310", ColumnName(u"kosgu"), false, equals(col::rasdel, 1));
    set_option(u"templ10", col::maska, u"xx999999"_s, equals(col::str_num, 70));
    store(u"k_110", district, saved,
          {"1|1|140110120|90211109000000000120|0|30|0", "1|2|140120211|90201040100000110121|100|0|0"}, december);

    EXPECT_THAT(calculated(),
                ElementsAre("140110100||0|30|30|0|0|30|0", "140110120|00011100000000000000|0|30|30|0|0|30|0",
                            "Итого||0|30|30|0|0|30|0"));
}

// An income code is known when the classifier has a code that the scheme cuts to it: with three characters of the
// code kept, the dividends of a district are the incomes from property; a code that the classifier lacks is marked.
TEST_F(Form310, AnIncomeCodeIsCheckedAsTheSchemeCutsIt) {
    set_option(u"templ310", ColumnName(u"kol_zn"), 3, equals(col::rasdel, 1));
    set_option(u"templ310", ColumnName(u"kosgu"), false, equals(col::rasdel, 1));
    store(u"k_110", district, saved,
          {"1|1|140110121|90211101050050000120|0|30|0", "1|1|140110121|90299901050050000120|0|5|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const Table filled = report->rows().filter([](ConstRow row) { return is_detail(row) && has_amounts(row, {c[3]}); });
    EXPECT_THAT(lines_of(filled, {col::kod, c[3], col::id}),
                ElementsAre("00011100000000000000|30|8", "00099900000000000000|5|18"));
}

// An expense cut to its section and subsection has no target article: that is the scheme's choice, not a fault.
TEST_F(Form310, AnExpenseCutToItsSectionIsNoUnknownCode) {
    put(u"rasdel", {col::rasd}, {"0104"});
    put(u"pril6", {col::rasd, col::vid}, {"0104|121"});
    set_option(u"templ310", ColumnName(u"kol_zn"), 4, equals(col::rasdel, 2));
    store(u"k_110", district, saved, {"1|2|140120211|90201040100000110121|100|0|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const Table filled = report->rows().filter([](ConstRow row) { return is_detail(row) && has_amounts(row, {c[2]}); });
    EXPECT_THAT(lines_of(filled, {col::kod, c[2], col::id}), ElementsAre("00001040000000000121|100|0"));
}

// A payable on an account of an expense is totalled under its six first characters, and a balance that netting
// leaves at nothing on either side is neither shown nor totalled. By hand: 80 on credit of 130405211; 50 and 50 of an
// income net to 0 and 0.
TEST_F(Form310, APayableIsTotalledUnderItsAccountAndABalanceNettedToNothingGoes) {
    store(u"k_110", district, saved,
          {"1|2|130405211|90201040100000110121|0|80|0", "1|1|140110131|90211301995050000130|50|50|0"}, december);
    EXPECT_THAT(calculated(),
                ElementsAre("130405000||0|80|80|0|0|80|0", "130405211|00001040100000110121|0|80|80|0|0|80|0",
                            "Итого||0|80|80|0|0|80|0"));
}

// Two codes that the certificate's lines make one are one balance, netted as one: the members' codes keep their
// КОСГУ as this form's scheme cuts them, and the lines of 0503110 end every income code in "000". By hand: 100 on
// debit and 30 on credit of one code net to 70 on debit, which the closing entries take; a second totals pass, as
// the save runs it, changes nothing.
TEST_F(Form310, CodesThatTheLinesMakeOneAreNettedAsOne) {
    set_option(u"templ10", ColumnName(u"kosgu"), false,
               [](ConstRow line) { return line[col::rasds] == 1 && line[col::rasdel] == 1; });
    store(u"k_110", district, saved, {"1|1|140110131|90211301995050000130|100|0|0"}, december);
    store(u"k_110", rural, saved, {"1|1|140110131|90311301995050000120|0|30|0"}, december);
    const std::vector<std::string> netted{"140110100||70|0|0|70|70|0|0",
                                          "140110131|00011301995050000000|70|0|0|70|70|0|0", "Итого||70|0|0|70|70|0|0"};
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const auto balances = [&] {
        return lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {c[2], c[3]}); }), shown);
    };
    EXPECT_THAT(balances(), testing::ElementsAreArray(netted));
    report->total().show(dialogs);
    EXPECT_THAT(balances(), testing::ElementsAreArray(netted));
}

// A line of the scheme without a mask blocks nothing: only a mask that begins with "xx" empties a line.
TEST_F(Form310, ALineWithoutAMaskKeepsItsBalances) {
    set_option(u"templ10", col::maska, QString(), equals(col::str_num, 70));
    store(u"k_110", district, saved, {"1|2|140120211|90201040100000110121|100|0|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    EXPECT_THAT(lines_of(report->rows().filter([](ConstRow row) { return has_amounts(row, {c[2]}); }), shown),
                ElementsAre("140120200||100|0|0|100|100|0|0", "140120211|00001040100000110121|100|0|0|100|100|0|0",
                            "Итого||100|0|0|100|100|0|0"));
    const auto line = report->rows().find([](ConstRow row) { return row[col::kod] == u"00001040100000110121"; });
    EXPECT_FALSE(line->get(col::maska).value_or(QString()).contains(u'x'));
}

TEST_F(Form310, FinancialBodySumsItsOwnCertificateAndNothingLeavesTheLinesEmpty) {
    store(u"k_110", district, saved, {"1|1|140110131|90211301995050000130|0|30|0"}, december);
    store(u"k_110", budget, saved, {"1|1|140110131|98011301995050000130|0|1000|0"}, december);
    become_financial_body();
    EXPECT_THAT(calculated(),
                ElementsAre("140110100||0|1000|1000|0|0|1000|0",
                            "140110131|00011301995050000130|0|1000|1000|0|0|1000|0", "Итого||0|1000|1000|0|0|1000|0"));

    // Nothing to sum: the lines of the scheme alone, all of them empty.
    store(u"k_110", budget, saved, {}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    EXPECT_FALSE(report->rows().empty());
    EXPECT_FALSE(report->rows().any([](ConstRow row) { return has_amounts(row, {c[2], c[3], c[4], c[5]}); }));
}

// The certificate's own table holds one section only: what is saved keeps the section of the members' rows and
// of the scheme's lines, the grand total's included.
TEST_F(Form310, TheSavedCertificateKeepsItsSection) {
    store(u"k_110", district, saved, {"1|1|140110131|90211301995050000130|0|30|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    ASSERT_TRUE(report->save_click().done);

    const Table rows = stored(u"kkon_110", budget, december);
    EXPECT_THAT(lines_of(rows.filter([](ConstRow row) { return has_amounts(row, {c[3]}); }),
                         {col::rasds, col::rasdel, col::chet, col::kod, c[3]}),
                ElementsAre("1|1|140110100||30", "1|1|140110131|00011301995050000130|30", "1|9|Итого||30"));
    EXPECT_FALSE(rows.any([](ConstRow row) { return row[col::rasds] != 1; }));
}

// Only the body of the budget, for its budget's own kind of support, calculates the certificate. Elsewhere
// "Расчет" leaves what was saved as it stands: a member's postings make no consolidated certificate.
TEST_F(Form310, ElsewhereTheCalculationLeavesTheCertificateAsItStands) {
    store(u"k_110", rural, saved, {"1|1|140110131|90311301995050000130|0|20|0"}, december);
    const Lines kept{"1|1|140110131|00011301995050000130|0|70|0"};
    for (const int org_id : {district, budget}) {
        SCOPED_TRACE(org_id);
        if (org_id == budget) {
            put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"krn"), ColumnName(u"sv_id")},
                {"1|9801|ПДД|0|3", "2|9802|БД||3", "3|9803|БД||4"});
        }
        store(u"kkon_110", org_id, saved, kept, december);
        const auto report = open("0503310", org_id);
        const Table before = report->rows();
        ASSERT_FALSE(before.empty());
        dialogs.messages.clear();
        report->calculate().show(dialogs);
        EXPECT_EQ(report->rows(), before);
        EXPECT_THAT(dialogs.messages, testing::IsEmpty());
    }
}

// The consolidated certificate refuses no save: a balance that came without its code is marked as a wrong code and
// saved as it is, so that the body of the budget keeps what its members declared.
TEST_F(Form310, ABalanceWithoutItsCodeIsMarkedAndSaved) {
    store(u"k_110", district, saved, {"1|1|140110131||0|30|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const auto uncoded = [](ConstRow row) { return is_detail(row) && row[c[3]] == 30; };
    const auto line = report->rows().find(uncoded);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->get(col::kod).value_or(QString()), QString());
    EXPECT_THAT(QString::number(int(line->get(col::id).value_or(0))).toStdString(), testing::StartsWith("1"));

    const Outcome saving = report->save_click();
    EXPECT_TRUE(saving.done);
    EXPECT_TRUE(saving.messages.empty());
    EXPECT_THAT(lines_of(stored(u"kkon_110", budget, december).filter(uncoded), {col::chet, col::kod, c[3], c[4]}),
                ElementsAre("140110131||30|30"));
}

// An expense account that the chart leaves without detail (its list of КОСГУ holds "000") has its codes unchecked,
// but a balance there without any code is marked all the same; one with a code is not.
TEST_F(Form310, ABalanceWithoutItsCodeIsMarkedOnAnUndetailedExpenseAccount) {
    set_option(u"pbchet", ColumnName(u"kosgu"), u"000"_s,
               [](ConstRow account) { return account[col::chet].trimmed() == u"140120211"; });
    store(u"k_110", district, saved, {"1|2|140120211||100|0|0", "1|2|140120211|90209990100000110121|7|0|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const Table filled = report->rows().filter([](ConstRow row) { return is_detail(row) && has_amounts(row, {c[2]}); });
    EXPECT_THAT(lines_of(filled, {col::chet, col::kod, c[2], col::id}),
                ElementsAre("140120211||100|1", "140120211|00009990100000110121|7|0"));
}

// On paper the consolidated certificate is form 0503310, though it shares its sheet with the members' 0503110; it
// shows the accounts that were closed.
TEST_F(Form310, ThePrintIsOfTheConsolidatedForm) {
    store(u"k_110", district, saved, {"1|1|140110131|90211301995050000130|0|30|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const PreparedPrint print = prepare_print(*report, report->rows());
    EXPECT_EQ(print.texts.at(okud_text), "0503310");
    ASSERT_FALSE(print.tables.empty());
    EXPECT_THAT(lines_of(print.tables[0], {col::chet, col::kod, c[3]}),
                ElementsAre("140110100||30", "140110131|00011301995050000130|30", "Итого||30"));
}

// The certificate's accounts are those of its scheme and of the members' certificates: a double click on an account
// offers nothing and leaves the row as it was, while one on a code offers the incomes of its account.
TEST_F(Form310, AnAccountIsNotChosenOnlyItsCode) {
    store(u"k_110", district, saved, {"1|1|140110131|90211301995050000130|0|30|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const std::size_t row = report->rows().find([](ConstRow line) { return !line[col::kod].isEmpty(); })->index();
    const Table before = report->rows();

    report->replace_code(row, col::chet).show(dialogs);
    EXPECT_TRUE(dialogs.pick_requests.empty());
    EXPECT_EQ(report->rows(), before);

    dialogs.will_pick(std::nullopt);
    report->replace_code(row, col::kod).show(dialogs);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    EXPECT_EQ(dialogs.pick_requests[0].form_voc, "FVoc_Dohod");
}

// The picker offers the codes as this form's own scheme cuts them, not as the members' certificates keep theirs:
// with three characters of an income kept and no КОСГУ, each income is offered as its group, once.
TEST_F(Form310, ThePickerOffersTheCodesAsTheCertificateCutsThem) {
    set_option(u"templ310", ColumnName(u"kol_zn"), 3, equals(col::rasdel, 1));
    set_option(u"templ310", ColumnName(u"kosgu"), false, equals(col::rasdel, 1));
    store(u"k_110", district, saved, {"1|1|140110120|90211109000000000120|0|30|0"}, december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const std::size_t row = report->rows().find([](ConstRow line) { return !line[col::kod].isEmpty(); })->index();
    ASSERT_EQ(report->rows()[row][col::kod], u"00011100000000000000");

    dialogs.will_pick(std::nullopt);
    report->replace_code(row, col::kod).show(dialogs);
    ASSERT_EQ(dialogs.pick_requests.size(), 1u);
    ASSERT_TRUE(dialogs.pick_requests[0].rows);
    const Table& offered = *dialogs.pick_requests[0].rows;
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(offered.any(equals(col::kod, QString("00011100000000000000"))));
    EXPECT_FALSE(offered.any([](ConstRow code) { return slice(code[col::kod], 7, 14) != QString(14, u'0'); }));
    EXPECT_EQ(offered.distinct({col::kod}).size(), offered.size());
}

// A balance under the КОСГУ 261 has no place in the budget's certificate, whatever its code, nor the code of the
// unidentified receipts on their own account, on either side; another account or another code passes.
TEST_F(Form310, WrongCodesOfAnAccountAreMarked) {
    put(u"rasdel", {col::rasd}, {"1003"});
    put(u"pril6", {col::rasd, col::vid}, {"1003|321"});
    store(u"k_110", district, saved,
          {"1|2|140120261|90210030100000110321|100|0|0", "1|2|140120262|90210030100000110321|40|0|0",
           "1|1|140110189|90211701050050000180|25|0|0", "1|1|140110189|90211705050050000180|0|15|0"},
          december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    // The digits of the error code of the line of an account and a code with a balance.
    const auto digits = [&](const char* account, const char* code) {
        const auto line = report->rows().find([&](ConstRow row) {
            return row[col::chet] == account && row[col::kod] == code && has_amounts(row, {c[2], c[3]});
        });
        return line ? QString::number(int(line->get(col::id).value_or(0))).toStdString() : "no line";
    };
    EXPECT_EQ(digits("140120261", "00010030100000110321"), "1");
    EXPECT_EQ(digits("140120262", "00010030100000110321"), "0");
    EXPECT_THAT(digits("140110189", "00011701050050000180"), testing::StartsWith("1"));
    EXPECT_THAT(digits("140110189", "00011705050050000180"), testing::Not(testing::HasSubstr("1")));
}

// An income's code ends in a КОСГУ of its account, but on the other incomes (140110180) and the incomes from the
// disposal of assets (140110172), whose group codes the picker offers there; the other accounts of other incomes are
// no exception.
TEST_F(Form310, AnIncomeCodeEndsInAКОСГУOfItsAccount) {
    store(u"k_110", district, saved,
          {"1|1|140110172|90211109000000000120|0|10|0", "1|1|140110181|90211105013050000120|0|20|0",
           "1|1|140110121|90211105013050000120|0|30|0"},
          december);
    const auto report = open("0503310", budget);
    report->calculate().show(dialogs);
    const Table filled = report->rows().filter([](ConstRow row) { return is_detail(row) && has_amounts(row, {c[3]}); });
    EXPECT_THAT(lines_of(filled, {col::chet, col::kod, col::id}),
                ElementsAre("140110121|00011105013050000120|0", "140110172|00011109000000000120|0",
                            "140110181|00011105013050000120|8"));
}

// The pairs of sections and kinds of expenses are a classifier of their own. Without it the certificate is still
// laid out, totalled and checked for unknown codes; it says what to do, and tests no pair it cannot know.
TEST_F(Form310, WithoutThePairsOfSectionsAndKindsOnlyTheCodesAreChecked) {
    put(u"rasdel", {col::rasd}, {"0104", "0113"});
    store(u"k_110", district, saved,
          {"1|2|140120211|90201040100000110121|100|0|0", "1|2|140120211|90201130100000110121|50|0|0",
           "1|2|140120211|90209990100000110121|7|0|0"},
          december);
    const Lines checked{"140120200||0", "140120211|00001040100000110121|0", "140120211|00001130100000110121|0",
                        "140120211|00009990100000110121|1", "Итого||0"};
    const struct {
        std::optional<Lines> pairs;  // none: the year folder has no table of pairs
        std::string told;
        Lines marked;  // account, code and error code of each line with a balance
    } cases[] = {
        {Lines{"0104|121", "0113|244"},
         "",
         {"140120200||0", "140120211|00001040100000110121|0", "140120211|00001130100000110121|3",
          "140120211|00009990100000110121|13", "Итого||0"}},
        {Lines{},
         "Внимание!: В \"НСИ\" выполните обновление классификатора \"Таблица соответствия разделов, подразделов и "
         "видов расходов\"",
         checked},
        {std::nullopt, "Внимание!: Выполните в Сервисе Корректировку структуры БД", checked},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.told);
        lay_section_kind_pairs(one.pairs);
        const auto report = open("0503310", budget);
        report->calculate().show(dialogs);
        const Table filled = report->rows().filter([](ConstRow row) { return has_amounts(row, {c[2]}); });
        EXPECT_THAT(lines_of(filled, {col::chet, col::kod, col::id}), testing::ElementsAreArray(one.marked));
        EXPECT_EQ(filled.first(c[5], equals(col::chet, QString("Итого"))), Decimal(157));
        if (one.told.empty()) {
            EXPECT_THAT(dialogs.messages, testing::Not(testing::Contains(testing::HasSubstr("Внимание!"))));
        } else {
            EXPECT_THAT(dialogs.messages, testing::Contains(one.told));
        }
    }
}

}  // namespace
}  // namespace zelmina
