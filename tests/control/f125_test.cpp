// The checks of 0503125 across organisations.

#include "base/text.h"
#include "calc/settlements.h"
#include "control/f125/control_scheme.h"
#include "control/f125/scheme_check.h"
#include "support/context.h"

namespace zelmina {
namespace {

using namespace fmbt_col;
using namespace pairing_col;
using testing::ElementsAre;

TEST(ControlScheme, HoldsItsLinesInOrderAndIsWrittenAnew) {
    StarterContext office;
    office.put(u"org", {col::id}, {});
    office.folder().transact([](Transaction& change) {
        Table stray{text_field(ns, 4)};
        stray.append({{ns, u"x"_s}});
        change.create(u"fmbt", stray);
    });
    const Table scheme = rebuild_control_scheme(office.folder());
    EXPECT_EQ(office.folder().read(u"fmbt"), scheme);
    ASSERT_EQ(scheme.size(), 37u);
    EXPECT_EQ(scheme.count(equals(ur, between_administrators)), 12u);
    EXPECT_EQ(scheme.count([](ConstRow line) { return is_heading(line); }), 7u);
    EXPECT_EQ(scheme.back()[pri], QString(42, u'_'));
    EXPECT_EQ(lines_of(scheme.filter(equals(ns, u"2.6"_s)), {chetpo, ndpo, nkpo, chetad, ndad, nkad}),
              Lines{"120651000|120651000||120551000|120551000|"});
}

TEST(ControlScheme, AStarStandsForAnyCharacterOfAnAccount) {
    struct Case {
        const char16_t *account, *pattern;
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{u"110105410", u"110***410", true},
                                           {u"110410410", u"110***410", true},
                                           {u"111105410", u"110***410", false},
                                           {u"110105310", u"110***410", false},
                                           {u"120651000", u"120651000", true},
                                           {u"120651001", u"120651000", false}}) {
        EXPECT_EQ(fits_account(c.account, c.pattern), c.fits) << QString::fromUtf16(c.account).toStdString();
    }
}

// A district's budget (1), a settlement's (2), each with its level, in the folder that sums budgets.
struct Budgets : StarterContext {
    explicit Budgets(OrganisationType type = OrganisationType::budgets) {
        context.settings.qmembase.month_bas = 3;
        context.settings.qmembase.set_type(type, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "9801";
        context.settings.qmembud.inn_bud = "9801000062";
        put(u"org_sv", {col::id, col::inn}, {"1|3", "2|4"});
        put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name, IntColumn(u"sv_id")},
            {"1|9801000062|1|Район|1", "2|22|2|Поселение|2"});
    }

    void report(const Lines& lines) {
        using namespace settlement_col;
        Lines with_month;
        for (const std::string& line : lines) with_month.push_back("3|" + line);
        put(u"m_125", {col::month_n, col::org_id, f_chet, col::chet, korrch, vidb, kod_ppp, col::kod, debit, credit},
            with_month);
    }

    SchemeCheck check(SchemeCheckRequest request) { return check_by_scheme(context, request); }
};

const Columns shown{ns, vidbpo, vidbad, sumpo, sumad};

TEST(SchemeCheck, PutsTheTwoPartiesOfATransferSideBySideAndListsWhatFitsNoLine) {
    Budgets budgets;
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "1|120651560|120651560|130405999|10||00011111111111111111|5|0",
                    "2|120551660|120551660|121002151|05||00020215001100000150|0|999.99"});
    const SchemeCheck check = budgets.check({.level = ConsolidationLevel::district});
    EXPECT_EQ(lines_of(check.result, shown), (Lines{"1.|||0|0", "1.2|10|05|1000|999.99", "9.|||0|0", "9.|05|10|0|5"}));
    EXPECT_TRUE(check.compares);
    EXPECT_EQ(check.title, u"Контроль по счетам ф.0503125");

    // Behind the receiving side: the settlement's posting and a total.
    const Table behind = postings_behind(budgets.context, check.postings, check.result[1], true);
    EXPECT_EQ(lines_of(behind, {org_name, nd, nk, sum125, col::calc_mark}),
              (Lines{"Поселение|121002151|120551660|999.99|F", "|||999.99|T"}));
    const Table given = postings_behind(budgets.context, check.postings, check.result[1], false);
    EXPECT_EQ(lines_of(given, {org_name, sum125, den}), (Lines{"Район|1000|д", "|1000|"}));

    // By КОСГУ the accounts keep their last three characters.
    const SchemeCheck by_kosgu = budgets.check({.level = ConsolidationLevel::district, .by_kosgu = true});
    EXPECT_EQ(lines_of(by_kosgu.result.filter(equals(ns, u"1.2"_s)), {ndpo, nkpo, ndad, nkad}),
              Lines{" 560| 251| 151| 660"});
}

TEST(SchemeCheck, OnlyTheMonetaryOrTheOtherSettlementsWhenOneBoxIsTicked) {
    Budgets budgets;
    budgets.report({"1|120651560|120651560|130405251|10||00011111111111111111|1000|0",
                    "1|140120251|140120251|110105410|10||00011111111111111111|7|0"});
    const auto sums = [&](bool monetary, bool other) {
        const SchemeCheck check =
            budgets.check({.level = ConsolidationLevel::district, .monetary = monetary, .non_monetary = other});
        return check.result.sum(sumpo);
    };
    EXPECT_EQ(sums(true, true), 1007);
    EXPECT_EQ(sums(false, false), 1007);
    EXPECT_EQ(sums(true, false), 1000);
    EXPECT_EQ(sums(false, true), 7);
}

TEST(SchemeCheck, BetweenTheAdministratorsOfABudgetTheOwnPostingsAreTheFirstSide) {
    Budgets office(OrganisationType::financial_body);
    office.put(u"org", {col::id, col::inn, TextColumn(u"krn"), org_name}, {"1|9801000062|1|Финансы", "2|22|2|Школа"});
    office.report({"1|130404000|130404000|140110180||901|00011111111111111111|100|0",
                   "2|130404000|130404000|140110180||901|00011111111111111111|0|100",
                   "2|130404000|130404000|140110180|05|901|00011111111111111111|0|9"});
    const SchemeCheck check = office.check({.level = ConsolidationLevel::administrators});
    EXPECT_EQ(lines_of(check.result, shown), (Lines{"8.|||0|0", "8.1|901|901|100|100"}));
    EXPECT_TRUE(check.compares);
}

}  // namespace
}  // namespace zelmina
