// The reference checks between pairs of saved forms.

#include "app/organisations.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/financial_result.h"
#include "control/references/institution_settlements.h"
#include "control/references/reference_scope.h"
#include "control/references/settlements_debts.h"
#include "delivery/demo/municipality.h"
#include "support/context.h"
#include "support/december.h"

namespace zelmina {
namespace {

using namespace reference_col;

Organisation organisation(int id, const char* name) {
    return {.id = id, .inn = u"98010000%1"_s.arg(id, 2, 10, QChar(u'0')), .org_name = QString::fromUtf8(name)};
}

// Two organisations of a month: the first reports an income receivable, an expense payable and an account of
// 304.04; the second only what must stay out of the first one's result.
struct SettlementsAndDebts : StarterContext {
    explicit SettlementsAndDebts(int month, bool administrators = true) {
        const std::string adm = administrators ? "T" : "F";
        put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")},
            {"120551000|T", "130205000|T", "130404000|T", "140110000|F"});
        put(u"templ25", {col::chet, col::rasdel, FlagColumn(u"gr7"), FlagColumn(u"voc_adm")},
            {"120551000|1|F|" + adm, "130205000|2|T|" + adm, "130404000|2|T|" + adm, "140110000|1|F|" + adm});
        put(u"templ69", {IntColumn(u"rasdeln"), col::rasdel, IntColumn(u"kol_zn"), FlagColumn(u"voc_adm")},
            {"1|1|17|T", "1|2|14|T", "1|3|17|T", "2|1|17|T"});
        const auto of_month = [month](Lines lines) {
            for (std::string& line : lines) line.replace(line.find("|M|"), 3, "|" + std::to_string(month) + "|");
            return lines;
        };
        put(u"m_125",
            {col::org_id, col::month_n, TextColumn(u"f_chet"), col::kod, col::c[6], col::c[7], col::calc_mark},
            of_month({"1|M|120551000|90111105035050000120|100|30|F", "1|M|130205000|90101049900000110244|10|60|F",
                      "1|M|130404000|90101049900000110244|0|7|F",
                      "1|M|140110000|90111105035050000120|999|0|F",   // not in 0503169
                      "1|M|120551000|90111105035050000120|500|0|T",   // a total
                      "2|M|120551000|90111105035050000120|300|0|F",   // another organisation
                      "1|M|120551000|91111105035050000120|0|0|F"}));  // nothing to compare
        put(u"g_169",
            {col::org_id, col::month_n, IntColumn(u"rasdeln"), TextColumn(u"dk"), col::kod, TextColumn(u"kodbk"),
             IntColumn(u"rasdell"), col::c[9], col::calc_mark},
            of_month({"1|M|1|д|120551000|90111105035050000120|1|70|F",
                      "1|M|1|к|120551000|90111105035050000120|1|5|F",  // payables on an asset account
                      "1|M|1|к|130205000|90101049900000110233|2|50.01|F",
                      "1|M|2|д|120551000|90111105035050000120|1|800|F",  // part 2
                      "1|M|1|д|120551000|Итого|0|75|T"}));
    }
    Table check() const {
        return settlements_against_debts(context, ReferenceScope({organisation(1, "Школа")}, month));
    }
    int month = 0;
};

TEST(SettlementsAgainstDebts, ComparesAccountsAndCodesOfBothFormsAsTheSchemesShapeThem) {
    struct Case {
        int month;
        bool administrators;
        Lines expected;
    };
    // Expenses keep 14 characters after the administrator, so 110244 and 110233 meet; the payable on an asset
    // account counts against the receivable; 304.04 is left out in December.
    for (const Case& c :
         std::vector<Case>{{3,
                            true,
                            {"020551000|90111105035050000120|70|65|5", "030205000|90101049900000110000|50|50.01|-0.01",
                             "030404000|90101049900000110000|7|0|7", "|Всего|127|115.01|11.99"}},
                           {12,
                            true,
                            {"020551000|90111105035050000120|70|65|5", "030205000|90101049900000110000|50|50.01|-0.01",
                             "|Всего|120|115.01|4.99"}},
                           {12,
                            false,
                            {"020551000|00011105035050000120|70|65|5", "030205000|00001049900000110000|50|50.01|-0.01",
                             "|Всего|120|115.01|4.99"}}}) {
        SettlementsAndDebts folder(c.month, c.administrators);
        folder.month = c.month;
        EXPECT_EQ(lines_of(folder.check(), {col::chet, col::kod, of_125, of_169, otkl}), c.expected) << c.month;
    }
}

// An account whose scheme line carries two sections keeps the codes of 0503125 whole, while those of 0503169 on it
// are shaped by their own section; a settlement on another kind's digit of a compared account, which the scheme
// has no line of, is debit minus credit under its code as it stands.
TEST(SettlementsAgainstDebts, AccountsOfTwoSectionsAndOfNoSchemeLineKeepTheirCodes) {
    SettlementsAndDebts folder(3);
    folder.month = 3;
    folder.put(u"templ25", {col::chet, col::rasdel, FlagColumn(u"gr7"), FlagColumn(u"voc_adm")},
               {"120551000|1|F|T", "130205000|2|T|T", "130404000|12|T|T", "140110000|1|F|T"});
    folder.put(u"m_125",
               {col::org_id, col::month_n, TextColumn(u"f_chet"), col::kod, col::c[6], col::c[7], col::calc_mark},
               {"1|3|120551000|90111105035050000120|100|30|F", "1|3|130205000|90101049900000110244|10|60|F",
                "1|3|130404000|90101049900000110244|0|7|F", "1|3|230205000|90201049900000110244|10|4|F"});
    folder.put(u"g_169",
               {col::org_id, col::month_n, IntColumn(u"rasdeln"), TextColumn(u"dk"), col::kod, TextColumn(u"kodbk"),
                IntColumn(u"rasdell"), col::c[9], col::calc_mark},
               {"1|3|1|д|120551000|90111105035050000120|1|70|F", "1|3|1|к|120551000|90111105035050000120|1|5|F",
                "1|3|1|к|130205000|90101049900000110233|2|50.01|F", "1|3|1|к|130404000|90101049900000110244|2|7|F"});
    EXPECT_EQ(lines_of(folder.check(), {col::chet, col::kod, of_125, of_169, otkl}),
              (Lines{"020551000|90111105035050000120|70|65|5", "030205000|90101049900000110000|50|50.01|-0.01",
                     "030205000|90201049900000110244|6|0|6", "030404000|90101049900000110000|0|7|-7",
                     "030404000|90101049900000110244|7|0|7", "|Всего|133|122.01|10.99"}));
}

TEST(SettlementsAgainstDebts, WithNothingToCompareSaysSoAndWithNoRowsShowsOnlyTheTotal) {
    SettlementsAndDebts folder(3);
    folder.month = 4;
    EXPECT_EQ(lines_of(folder.check(), {col::chet, col::kod, of_125, of_169, otkl}), Lines{"|Всего|0|0|0"});
    folder.put(u"pbchet", {col::chet, FlagColumn(u"show_flag2")}, {"120551000|F"});
    EXPECT_THROW(folder.check(), Error);
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

TEST(FinancialResult, TheFormsComparedFollowTheKindTheTypeAndTheOrganisation) {
    struct Case {
        const char* kind;
        OrganisationType type;
        int budget_kind;
        std::vector<const char*> inns;
        ResultForms forms;
    };
    using enum OrganisationType;
    for (const Case& c : std::vector<Case>{{"ПДД", financial_body, 1, {"9801"}, ResultForms::institutions},
                                           {"БД", budgets, 1, {"1", "2"}, ResultForms::own},
                                           {"БД", budgets, 1, {"98010000"}, ResultForms::own},
                                           {"БД", budgets, 1, {"9801000062"}, ResultForms::consolidated},
                                           {"БД", financial_body, 2, {"1", "2"}, ResultForms::own},
                                           {"БД", financial_body, 2, {"9801"}, ResultForms::own},
                                           {"БД", financial_body, 2, {"9801000062"}, ResultForms::grouped},
                                           {"БД", financial_body, 1, {"9801"}, ResultForms::consolidated},
                                           {"БД", financial_body, 1, {"9801000062"}, ResultForms::grouped},
                                           {"БД", financial_body, 1, {"1", "2"}, ResultForms::grouped}}) {
        const ReferenceSituation situation{
            .kind = c.kind, .type = c.type, .budget_kind = c.budget_kind, .budget_code = u"9801"_s};
        std::vector<Organisation> organisations;
        for (const char* inn : c.inns) organisations.push_back({.id = int(organisations.size()) + 1, .inn = inn});
        EXPECT_EQ(result_forms(situation, ReferenceScope(organisations, 3)), c.forms) << c.kind << c.inns.front();
    }
}

// Two organisations of the budget: the first has its 0503110 from the accounting program, the second in groups.
struct ClosedAccounts : StarterContext {
    ClosedAccounts() {
        put(u"templ21", {col::str_kod}, {"120", "121", "130", "211", "290", ""});
        // The totals of the groups stand for their lines; incomes meet by their group.
        put(u"k_121", {col::org_id, col::month_n, col::chet, col::str_kod, col::c[4], col::calc_mark},
            {"1|3||120|800|T", "1|3|40110121|121|300|F", "1|3|40110123|123|200|F", "1|3|40120211,40120210|211|200|F",
             "1|3|40120296|296|40|F", "1|3|10100000д|310|60|F", "1|3|30205000|121|11|F", "2|3|40110131|131|70|F"});
        const Columns closing{col::org_id, col::month_n, col::chet, col::rasdel, col::c[2], col::c[3], col::calc_mark};
        put(u"klik_110", closing, {"1|3|140110121|1|0|500|F", "1|3|140120211|2|200.01|0|F", "1|3|140120296|2|40|0|F"});
        put(u"kgr_110", closing,
            {"1|3|140110121|1|0|999|F", "2|3|140110131|1|0|70|F", "2|3|140120211|2|5|0|F", "2|3|140120211|2|9|0|T"});
    }
    ReferenceScope scope{{organisation(1, "Школа"), organisation(2, "Библиотека")}, 3};
};

// The budget's own certificate holds the first organisation only; the second keeps its certificate in groups.
TEST(FinancialResult, TheBudgetsCertificateMeetsTheResultsOfThoseThatKeepItOnBothLevels) {
    ClosedAccounts folder;
    folder.put(u"k_110", {col::org_id, col::month_n, col::chet, col::rasdel, col::c[2], col::c[3], col::calc_mark},
               {"1|3|140110121|1|0|500|F", "1|3|140120211|2|200|0|F"});
    const Table by_organisation = financial_result_by_organisation(folder.context, folder.scope, ResultForms::own);
    EXPECT_EQ(lines_of(financial_result_summary(by_organisation), {section, col::kod, b321, b110, b321_110, pr}),
              (Lines{"1|120|500|500|0|", "1|ИТОГО|500|500|0|", "2|211|200|200|0|", "2|290|40|0|40|1",
                     "2|ИТОГО|240|200|40|"}));
    EXPECT_TRUE(by_organisation.filter([](ConstRow row) { return row[col::org_id] == 2; }).empty());
    // Alone, its missing certificate is found.
    const ReferenceScope second{{organisation(2, "Библиотека")}, 3};
    EXPECT_EQ(
        lines_of(financial_result_by_organisation(folder.context, second, ResultForms::own).filter([](ConstRow row) {
            return !row[col::calc_mark];
        }),
                 {col::org_id, col::kod, b321, b110, b321_110}),
        (Lines{"2|130|70|0|70"}));
}

TEST(FinancialResult, EachOrganisationIsReadFromItsOwnClosingAndIncomesMeetByTheirGroup) {
    ClosedAccounts folder;
    const Table by_organisation = financial_result_by_organisation(folder.context, folder.scope, ResultForms::grouped);
    EXPECT_EQ(lines_of(financial_result_summary(by_organisation), {section, col::kod, b321, b110, b321_110, pr}),
              (Lines{"1|120|500|500|0|", "1|130|70|70|0|", "1|ИТОГО|570|570|0|", "2|211|200|205.01|-5.01|1",
                     "2|290|40|40|0|", "2|ИТОГО|240|245.01|-5.01|"}));
    EXPECT_EQ(lines_of(by_organisation.filter([](ConstRow row) { return financial_result_key(row) == u"2211"; }),
                       {col::org_id, b321, b110, b321_110, pr}),
              (Lines{"1|200|200.01|-0.01|1", "2|0|5|-5|1"}));
    // The second organisation's expenses are only in its 0503110; the total of its section shows them.
    EXPECT_EQ(lines_of(by_organisation.filter([](ConstRow row) { return financial_result_key(row) == u"2ИТОГО"; }),
                       {col::org_id, b321, b110}),
              (Lines{"1|240|240.01", "2|0|5"}));
}

// Institution A saves its 0503721 and 0503710, which hold the whole of it, under the rows of both its kinds.
TEST(FinancialResult, AnInstitutionsFormsCountOnceAndMeetActivityByActivity) {
    StarterContext folder;
    folder.put(u"org", {col::id, col::inn, TextColumn(u"plat_mark"), col::org_name},
               {"1|7701|ГМЗ|A", "2|7701|ПДД|A", "3|7702|ГМЗ|B", "4|7702|ПДД|B"});
    folder.put(u"templ721", {col::str_kod}, {"13X", "21X", "29X", "31X"});
    Lines results, closing;
    for (const char* id : {"1", "2"}) {
        // Line 302 takes the income of the operations with assets out of the services' income. The fixed assets
        // bought (line 321, KOSGU 31X) are not on account 040100000 and are not compared.
        for (const char* line :
             {"|3|40|13X|0|500|100|F", "|3|302|172|0|50|0|F", "|3|160|21X|0|300|60|F", "|3|321|31X|0|700|0|F"})
            results.push_back(std::string(id) + line);
        for (const char* line : {"|3|440110131|1|0|0|0|450|F", "|3|240110131|1|0|0|0|100|F",
                                 "|3|440120211|2|0|0|300|0|F", "|3|240120211|2|0|0|60|0|F"})
            closing.push_back(std::string(id) + line);
    }
    results.push_back("3|3|40|13X|0|10|0|F");
    closing.push_back("3|3|440110131|1|0|0|0|10.01|F");
    folder.put(u"k_721",
               {col::org_id, col::month_n, col::str_num, col::str_kod, col::c[4], col::c[5], col::c[6], col::calc_mark},
               results);
    folder.put(
        u"k_710",
        {col::org_id, col::month_n, col::chet, col::rasdel, col::c[2], col::c[3], col::c[4], col::c[5], col::calc_mark},
        closing);
    const ReferenceScope scope(Organisations(folder.folder()).all(), 3);
    const Table by_organisation = financial_result_by_organisation(folder.context, scope, ResultForms::institutions);
    EXPECT_EQ(lines_of(financial_result_summary(by_organisation), {section, col::kod, c321, c110, p321, p110, pr}),
              (Lines{"1|13X|460|460.01|100|100|2", "1|ИТОГО|460|460.01|100|100|", "2|21X|300|300|60|60|",
                     "2|ИТОГО|300|300|60|60|"}));
    EXPECT_EQ(lines_of(by_organisation.filter([](ConstRow row) { return financial_result_key(row) == u"113X"; }),
                       {col::org_id, c321, c110}),
              (Lines{"1|450|450", "3|10|10.01"}));
    // B's row of its income alone chosen, under which it saved neither form: they are read under its state task.
    const Table of_income = financial_result_by_organisation(
        folder.context, ReferenceScope(Organisations(folder.folder(), {4}).all(), 3), ResultForms::institutions);
    EXPECT_EQ(
        lines_of(of_income.filter(std::not_fn(equals(col::calc_mark, true))), {col::org_id, col::kod, c321, c110}),
        (Lines{"3|13X|10|10.01"}));
}

// What an institution charged to the cost of its services counts twice in 0503710: as the income that it came from
// and as the expense that it is, the assets bought among the other expenses of operations with assets.
TEST(FinancialResult, WhatIsChargedToTheCostOfServicesMeetsTheIncomeAndTheExpenseItIs) {
    StarterContext folder;
    folder.put(u"org", {col::id, col::inn, TextColumn(u"plat_mark"), col::org_name}, {"1|7701|ГМЗ|A"});
    folder.put(u"templ721", {col::str_kod}, {"13X", "21X", "27X"});
    folder.put(u"k_721",
               {col::org_id, col::month_n, col::str_num, col::str_kod, col::c[4], col::c[5], col::c[6], col::calc_mark},
               {"1|3|40|131|0|120|50|F", "1|3|161|211|0|0|50|F", "1|3|232|272|0|120|0|F"});
    folder.put(u"k_7103",
               {col::org_id, col::month_n, col::chet, TextColumn(u"eco_st"), col::c[4], col::c[5], col::calc_mark},
               {"1|3|440110131|340|100|20|F", "1|3|240110131|211|50|0|F", "1|3|440110131|310|9|0|T"});
    const ReferenceScope scope(Organisations(folder.folder()).all(), 3);
    EXPECT_EQ(lines_of(financial_result_summary(
                           financial_result_by_organisation(folder.context, scope, ResultForms::institutions)),
                       {section, col::kod, b321, b110, c321, c110, p321, p110, pr}),
              (Lines{"1|13X|0|0|120|120|50|50|", "1|ИТОГО|0|0|120|120|50|50|", "2|21X|0|0|0|0|50|50|",
                     "2|27X|0|0|120|120|0|0|", "2|ИТОГО|0|0|120|120|50|50|"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// Institutions A (7701) and C (7703) are chosen, B (7702) is not; each has a row for several kinds.
struct InstitutionSettlements : StarterContext {
    InstitutionSettlements() {
        put(u"org", {col::id, col::inn, TextColumn(u"plat_mark"), col::org_name},
            {"1|7701|ГМЗ|A", "2|7701|СИЦ|A", "3|7701|ПДД|A", "4|7702|ГМЗ|B", "5|7702|СИЦ|B", "6|7701|БД|A",
             "7|7703|ГМЗ|C", "8|7703|СИЦ|C"});
        const Columns closing{col::org_id, col::month_n, col::chet, col::c[2],
                              col::c[3],   col::c[4],    col::c[5], col::calc_mark};
        // A's 0503710 is the whole institution's, saved under the rows of both its state task and its income.
        put(u"k_710", closing,
            {"1|3|430406000|0|0|100|20|F", "1|3|530406000|50|10|0|0|F", "1|3|430405000|7|0|0|0|F",
             "3|3|430406000|0|0|100|20|F", "3|3|530406000|50|10|0|0|F", "7|3|430406000|0|0|30|0|F",
             "4|3|430406000|0|0|999|0|F", "1|3|430406000|0|0|5|0|T"});
        put(u"klik_710", closing, {"7|3|430406000|0|0|31|0|F"});
        put(u"templ725", {col::chet}, {"420531000", "530406000"});
        put(u"m_725", {col::org_id, col::month_n, TextColumn(u"f_chet"), col::c[6], col::c[7], col::calc_mark},
            {"2|3|530406000|40|0|F", "3|3|230406000|50|0|F", "1|3|430406000|30|0|F", "8|3|530406000|0|0.01|F",
             "5|3|530406000|777|0|F", "6|3|130406000|5|0|F", "2|3|330406000|9|0|F"});
    }
};

TEST(InstitutionSettlements, BothFormsAreReadForTheChosenInstitutionsAndMeetByTheirInn) {
    InstitutionSettlements folder;
    const Table by_inn =
        settlements_304_by_institution(folder.context, ReferenceScope({organisation(1, "A"), organisation(7, "C")}, 3));
    // The directory holds the INNs: the helper's are only names of rows.
    const Columns shown{col::inn, col::org_name, col::chet, targeted_725, targeted_710,
                        otkl1,    other_725,     other_710, otkl2};
    EXPECT_EQ(lines_of(by_inn, shown),
              (Lines{"7701|A|030406000|40|40|0|80|80|0", "7703|C|030406000|-0.01|0|-0.01|0|31|-31"}));
    // A's row of its income chosen, or both its rows: its 0503710 counts once.
    for (const std::vector<int>& ids : {std::vector{3, 7}, std::vector{1, 3, 7}}) {
        std::vector<Organisation> chosen;
        for (const int id : ids) chosen.push_back(organisation(id, "A"));
        EXPECT_EQ(lines_of(settlements_304_by_institution(folder.context, ReferenceScope(chosen, 3)), shown),
                  lines_of(by_inn, shown));
    }
    EXPECT_EQ(lines_of(settlements_304_summary(by_inn),
                       {col::chet, targeted_725, targeted_710, otkl1, other_725, other_710, otkl2, col::calc_mark}),
              (Lines{"030406000|39.99|40|-0.01|80|111|-31|F", "ИТОГО|39.99|40|-0.01|80|111|-31|T"}));
    // A month without the account shows nothing; schemes without it say that nothing can be compared.
    const auto in_april = [&] {
        return settlements_304_summary(
            settlements_304_by_institution(folder.context, ReferenceScope({organisation(1, "A")}, 4)));
    };
    EXPECT_TRUE(in_april().empty());
    folder.put(u"templ725", {col::chet}, {"420531000"});
    EXPECT_THAT(in_april, testing::ThrowsMessage<Error>(testing::StartsWith("В схемах ф.0503710 и ф.0503725 нет")));
}

// A kind's 0503725 counts only the accounts of its own activities: targeted funds on 5 and 6, the state task and
// the income on 4 and 2.
TEST(InstitutionSettlements, AKindsFormCountsOnlyTheAccountsOfItsOwnActivities) {
    InstitutionSettlements folder;
    folder.put(u"m_725", {col::org_id, col::month_n, TextColumn(u"f_chet"), col::c[6], col::c[7], col::calc_mark},
               {"2|3|530406000|40|0|F", "2|3|630406000|1|0|F", "2|3|430406000|7|0|F", "3|3|230406000|50|0|F",
                "3|3|430406000|30|0|F", "1|3|530406000|9|0|F"});
    EXPECT_EQ(lines_of(settlements_304_by_institution(folder.context, ReferenceScope({organisation(1, "A")}, 3)),
                       {col::chet, targeted_725, targeted_710, other_725, other_710}),
              Lines{"030406000|41|40|80|80"});
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace reference_col;

// The demo's district in December, every form saved as the accounting program leaves it.
class DemoReferences : public testing::Test {
protected:
    static void SetUpTestSuite() {
        chief_ = new DemoContext;
        chief_->context.settings.qmembase.month_bas = 12;
        save_december_of(chief_->context);
    }
    static void TearDownTestSuite() { delete chief_; }

    static ReferenceScope district() { return ReferenceScope(Organisations(chief_->folder(), {1, 2, 3, 4}).all(), 12); }
    // Adds to the first row of the table that passes.
    static void plant(QStringView table, const AmountColumn& column, const RowTest& where, Decimal kopeck) {
        Table rows = chief_->folder().read(table, {.month = 12});
        auto row = rows.find([&](ConstRow each) { return !each[col::calc_mark] && where(each); });
        ASSERT_TRUE(row) << table.toString().toStdString();
        (*row)[column] += kopeck;
        chief_->folder().transact([&](Transaction& change) { change.replace(table, {.month = 12}, rows); });
    }
    static inline DemoContext* chief_ = nullptr;
};

TEST_F(DemoReferences, EveryCheckAgreesAndAKopeckIsFoundAtBothLevels) {
    const auto deviations = [](const Table& rows, const Columns& shown, const AmountColumn& deviation) {
        return lines_of(
            rows.filter([&](ConstRow row) { return !row.get(col::calc_mark).value_or(false) && row[deviation] != 0; }),
            shown);
    };
    const auto settlements = [&] {
        return deviations(settlements_against_debts(chief_->context, district()), {col::chet, otkl}, otkl);
    };
    const auto result_by_organisation = [&] {
        return financial_result_by_organisation(chief_->context, district(), ResultForms::grouped);
    };
    // The district's settlements on 205.51 are closed by the year's end in both forms.
    EXPECT_THAT(settlements(), testing::IsEmpty());
    ASSERT_GT(financial_result_summary(result_by_organisation()).size(), 10u);
    EXPECT_THAT(deviations(financial_result_summary(result_by_organisation()), {section}, b321_110),
                testing::IsEmpty());

    plant(
        u"g_169", debt_col::c9, [](ConstRow row) { return row[col::kod].trimmed() == u"120551000"; }, 0.01_dec);
    EXPECT_EQ(settlements(), (Lines{"020551000|-0.01"}));  // "Всего" is a total line
    const int school = demo::school.id;
    plant(
        u"k_121", col::c[4], [&](ConstRow row) { return row[col::org_id] == school && row[col::str_kod] == u"213"; },
        0.01_dec);
    EXPECT_EQ(deviations(financial_result_summary(result_by_organisation()), {section, col::kod, b321_110}, b321_110),
              Lines{"2|213|0.01"});
    EXPECT_EQ(deviations(result_by_organisation(), {col::org_id, col::kod, b321_110}, b321_110),
              Lines{std::to_string(school) + "|213|0.01"});
}

}  // namespace
}  // namespace zelmina
