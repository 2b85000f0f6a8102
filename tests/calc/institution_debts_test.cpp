#include <gmock/gmock.h>

#include "calc/debt_terms.h"
#include "calc/fillers/institution_debt_sides.h"
#include "filler_fixture.h"

namespace zelmina {
namespace {

using namespace post;
using namespace debt_col;
using testing::ElementsAre;

constexpr TextColumn n_org{u"n_org"};

// The school is an institution with a subsidy on its municipal task, whose accounts begin with "4".
class InstitutionDebts : public FromPostings {
protected:
    InstitutionDebts() { put(u"org", {col::id, col::inn, col::plat_mark}, {"1|7700000001|ГМЗ"}); }

    Calculation calculate_side(const QString& side) {
        return zapot(context, {{.param_str = "g_769", .selector = {.dk = side, .rasdeln = 1}},
                               Organisations(folder()).at(school),
                               context.ReportMonth(),
                               {}});
    }
};

const Columns shown{debt_col::dk, col::kod, rasdell, kodbk, c2, c55, c5, c6, c77, c7, c8, c9};
const Columns entry{nd, nk, gsum, rasdd, rasdd1, rasdr, cstv, st, rasdr1, cstv1, st1, n_org_d, n_org_k};

TEST_F(InstitutionDebts, ReceivablesOpenMoveAndClose) {
    write_postings(entry, {
                              // A fee owed at the start of the year, and half of it paid in cash.
                              "420531000||100|00000000000000130||||||||Арендатор|",
                              "420134510|420531660|50||00000000000000130||||||||Арендатор",
                              // An advance paid to a supplier, and settled by the supplies.
                              "420626560|420111610|30|||0801|244|226||||Подрядчик|",
                              "410534340|420626660|30||||||0801|244|226||Подрядчик",
                          });
    // The fee: 100 at the start, a decrease of 50 in cash, 50 at the end. The advance: 30 paid in cash, 30 settled
    // other than in cash. Expenses keep their section and kind, incomes their group.
    EXPECT_THAT(lines_of(calculate_side("д").rows, shown),
                ElementsAre("д|020531000|1|00000000000000000130|100|0|0|0|50|50|0|50",
                            "д|020626000|2|00008010000000000244|0|30|30|0|30|0|30|0"));
}

TEST_F(InstitutionDebts, ADebtThatCameAndWentOtherThanInMoneyKeepsItsTurnovers) {
    write_postings(entry, {
                              // A fee accrued and the accrual reversed, neither in cash.
                              "420531000|440110130|10|00000000000000130||||||||Арендатор|",
                              "440110130|420531000|10||00000000000000130||||||||Арендатор",
                          });
    // Only advances and payables show settlements in kind; the fee's line still rose by 10 and fell by 10.
    EXPECT_THAT(lines_of(calculate_side("д").rows, shown),
                ElementsAre("д|020531000|1|00000000000000000130|0|10|0|0|10|0|0|0"));
}

TEST_F(InstitutionDebts, PayablesLeaveOutWhatNoFormTakesAndTheAccountsOfResults) {
    write_postings(entry, {
                              "440120211|430211730|70||||||0801|111|211||Кадры",  // wages accrued
                              "430211830|420111610|50|||0801|111|211||||Кадры|",  // and paid in cash
                              "440118000|430226000|10||||||0801|244|226||Подрядчик",
                          });
    // The payable grows by the accrual, other than in cash, and falls by the payment; 401 20 is no debt of the form,
    // and a correction of past years through 401 18 is taken by no form.
    EXPECT_THAT(lines_of(calculate_side("к").rows, shown),
                ElementsAre("к|030211000|2|00008010000000000111|0|70|0|70|50|50|0|20"));
}

// A reserve is a payable of class 4 under its КОСГУ: the account takes the posting's, and keeps it in its code.
TEST_F(InstitutionDebts, AReserveIsAPayableUnderItsKosgu) {
    write_postings(entry, {"440120226|440160000|300|||0801|244|226|0801|244|226||"});
    EXPECT_THAT(lines_of(calculate_side("к").rows, shown),
                ElementsAre("к|040160226|2|00008010000000000244|0|300|0|0|0|0|0|300"));
}

TEST_F(InstitutionDebts, PostingsThatLackTheirSectionAreListedAndStillCounted) {
    const Columns columns{nd, nk, gsum, rasdd, rasdr, cstv, rasdr1, cstv1, rasd769, prik};
    write_postings(columns, {
                                // a fee without a section of its own: the school has none either
                                "420531000||100|00000000000000130||||||33",
                                // a fee that the file gives a section
                                "420531000||7|00000000000000130|||||0702|33",
                                // an advance without its section, and one with it
                                "420626560|420111610|30|||244||||33",
                                "420626560|420111610|9||0801|244||||33",
                                // 304 06 is left to the totals
                                "430406730|430406830|5|||244||244||33",
                            });
    const Calculation calculated = calculate_side("д");
    ASSERT_EQ(dialogs.listings.size(), 1u);
    const Listing& listed = dialogs.listings[0];
    EXPECT_EQ(listed.title,
              "Не заполнен раздел расxодов или раздел, подраздел в классификаторе организаций по ИНН "
              "7700000001, вид фин.обеспечения ГМЗ");
    EXPECT_THAT(lines_of(listed.rows, {nd, nk, gsum}), ElementsAre("420531000||100", "420626560|420111610|30"));
    EXPECT_THAT(lines_of(calculated.rows, {col::kod, c9}),
                ElementsAre("020531000|100", "020531000|7", "020626000|30", "020626000|9"))
        << "the calculation goes on";

    // With a section in the directory, an income takes it and nothing is listed for want of one.
    put(u"rasdel", {col::id, ColumnName(u"rasd")}, {"5|0702"});
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"rasd_id")}, {"1|7700000001|ГМЗ|5"});
    dialogs.listings.clear();
    calculate_side("д");
    EXPECT_TRUE(dialogs.listings.empty());
}

// Settlements with other creditors through 304 06 that come in as much as they go out are no payable; any difference
// is, on the line of the account without a code.
TEST_F(InstitutionDebts, OtherSettlementsOfEqualTurnoversLeaveNoPayable) {
    folder().transact([&](Transaction& change) {
        change.append(u"pbchet1", rows_of(folder().structure(u"pbchet1"),
                                          {col::chet, col::rasdel, ColumnName(u"show_flag2")}, {"030406000|2|T"}));
        change.append(u"pril69", rows_of(folder().structure(u"pril69"), {col::rasdel, col::chet, ColumnName(u"vfo")},
                                         {"2|430406000|4"}));
    });
    const struct {
        const char* received;
        Lines expected;
    } cases[] = {
        {"100", {"к|030211000|2|00008010000000000111|0|70|0|70|0|0|0|70"}},
        // 120 came in other than in cash and 100 went out in cash: 20 owed, whose parts in kind the form leaves out.
        {"120",
         {"к|030211000|2|00008010000000000111|0|70|0|70|0|0|0|70",
          "к|030406000|3|00000000000000000000|0|120|0|0|100|100|0|20"}},
    };
    for (const auto& [received, expected] : cases) {
        SCOPED_TRACE(received);
        write_postings(entry, {
                                  "440120211|430211730|70||||||0801|111|211||Кадры",  // wages accrued
                                  "430406830|420111610|100",                          // paid from the bank
                                  "410534340|430406730|" + std::string(received),     // the supplies received
                              });
        EXPECT_THAT(lines_of(calculate_side("к").rows, shown), testing::ElementsAreArray(expected));
    }
}

Table side_rows(const Columns& columns, const Lines& lines) {
    const Table rows({text_field(dk, 1), text_field(col::kod, 9), text_field(kodbk, 20), text_field(n_org, 20),
                      amount_field(c2), amount_field(c5), amount_field(c6), amount_field(c7), amount_field(c8),
                      amount_field(c55), amount_field(c77), amount_field(c9)});
    return rows_of(rows, columns, lines);
}

TEST(DebtSides, AReceivableOf303WithoutOpeningHandsItsExcessToTheCreditors) {
    Table rows = side_rows({dk, col::kod, c2, c5, c7, c55, c77, c9}, {"д|030301000|0|100|40|100|40|60"});
    balance_debt_sides(rows, DebtSide::of(creditors, Table()), creditors);
    // The debtor's line keeps the increase that its balance shows; the payable gets the rest of it.
    EXPECT_THAT(lines_of(rows, {dk, c2, c5, c6, c7, c8, c55, c77, c9}),
                ElementsAre("д|0|60|0|0|0|60|0|60", "к|0|40|0|40|0|40|40|0"));
}

TEST(DebtSides, ACrossSideAccountSwapsItsMovementExceptOn219) {
    // The creditors' list names 206: an advance with a credit balance is a payable, which a credit increases.
    const Table list = rows_of(Table({text_field(ColumnName(u"chet1"), 20)}), {ColumnName(u"chet1")}, {"206к"});
    Table rows = side_rows({dk, col::kod, kodbk, c2, c7, c9},
                           {"к|020626000|00000000000000000244|20|5|25", "к|020626000|00021900000000000244|20|5|25"});
    balance_debt_sides(rows, DebtSide::of(creditors, list), creditors);
    EXPECT_THAT(lines_of(rows, {kodbk, c5, c7, c55, c77}),
                ElementsAre("00000000000000000244|5|0|5|0", "00021900000000000244|0|5|0|5"));
}

// A debt whose balance did not change, while its twin on the other side moved as much without any balance, keeps no
// movement; the code of 219 spares it the swap, not this.
TEST(DebtSides, AnUnchangedDebtBesideAMovingTwinWithoutBalancesKeepsNoMovementEvenOn219) {
    const Table list = rows_of(Table({text_field(ColumnName(u"chet1"), 20)}), {ColumnName(u"chet1")}, {"206к"});
    Table rows = side_rows({dk, col::kod, kodbk, c2, c5, c7, c9},
                           {"к|020626000|00021900000000000244|20|5|5|20", "д|020626000|00021900000000000244|0|5|5|0"});
    balance_debt_sides(rows, DebtSide::of(creditors, list), creditors);
    EXPECT_THAT(lines_of(rows, {dk, c2, c5, c7, c55, c77, c9}), ElementsAre("к|20|0|0|0|0|20", "д|0|5|5|5|5|0"));
}

}  // namespace
}  // namespace zelmina
