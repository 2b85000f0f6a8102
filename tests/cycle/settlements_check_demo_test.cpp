// The check of the settlements between the district's budget and its settlements' («МР» on the control's page
// «Форма 0503125», «Свод 125», no organisation chosen) on the demo's December: the consolidator of the territory's
// budgets meets what the district reports of its transfers with what the settlements report of them, and a kopeck
// typed into a settlement's 0503125 shows on the line of that transfer. The financial body keeps the settlements out
// of what it consolidates, so there the check finds the district's side alone.

#include "calc/columns.h"
#include "calc/settlements.h"
#include "control/f125/scheme_check.h"
#include "support/context.h"
#include "support/kopeck.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using namespace pairing_col;
using RoleContext = TestContext<RoleOfMadeDemo>;

SchemeCheck district_check(const Context& context) {
    return check_by_scheme(context, {.level = ConsolidationLevel::district});
}

bool has_accounts(ConstRow row, const TextColumn& debit, const TextColumn& credit) {
    return !row[debit].trimmed().isEmpty() || !row[credit].trimmed().isEmpty();
}

// "line|element of the first side|element of the second|first side|second side" of each row that carries an amount.
std::vector<std::string> lines_of(const SchemeCheck& check, bool only_met) {
    std::vector<std::string> lines;
    for (ConstRow row : check.result) {
        if (row[sumpo].is_zero() && row[sumad].is_zero()) continue;
        const bool met =
            has_accounts(row, fmbt_col::ndpo, fmbt_col::nkpo) && has_accounts(row, fmbt_col::ndad, fmbt_col::nkad);
        if (only_met && !met) continue;
        lines.push_back((QStringList{row[fmbt_col::ns].trimmed(), row[vidbpo].trimmed(), row[vidbad].trimmed(),
                                     row[sumpo].to_string(), row[sumad].to_string()})
                            .join(u'|')
                            .toStdString());
    }
    return lines;
}

// The lines whose two sides both carry accounts and differ.
std::vector<std::string> deviations(const SchemeCheck& check) {
    std::vector<std::string> found;
    for (ConstRow row : check.result) {
        if (!has_accounts(row, fmbt_col::ndpo, fmbt_col::nkpo) || !has_accounts(row, fmbt_col::ndad, fmbt_col::nkad))
            continue;
        if (abs(row[sumpo]) == abs(row[sumad])) continue;
        found.push_back((row[fmbt_col::ns].trimmed() + u'|' + row[vidbpo].trimmed() + u'|' +
                         (abs(row[sumad]) - abs(row[sumpo])).to_string())
                            .toStdString());
    }
    return found;
}

class SettlementsCheckOnTheDemo : public testing::Test {
protected:
    static void SetUpTestSuite() { demo_ = new MadeDemo; }
    static void TearDownTestSuite() { delete demo_; }
    static std::unique_ptr<RoleContext> december_of(demo::Role role) {
        auto made = std::make_unique<RoleContext>(*demo_, role);
        made->context.settings.qmembase.month_bas = 12;
        return made;
    }
    static MadeDemo* demo_;
};
MadeDemo* SettlementsCheckOnTheDemo::demo_ = nullptr;

TEST_F(SettlementsCheckOnTheDemo, TheTerritorysConsolidatorMeetsTheTransfersOnBothSides) {
    const auto budgets = december_of(demo::Role::budgets);
    const SchemeCheck check = district_check(budgets->context);
    EXPECT_TRUE(check.compares);
    // The district's transfers for the powers (350 000.00 to the rural settlement, 700 000.00 to the urban one),
    // accrued and received, the non-cash 120 000.00 and the credit of 400 000.00 lent to the urban one meet their
    // counterparts' rows.
    EXPECT_THAT(
        lines_of(check, true),
        testing::UnorderedElementsAre("1.2|10|05|350000|350000", "1.2|13|05|700000|700000", "1.3|10|05|350000|350000",
                                      "1.3|13|05|700000|700000", "5.1|10|05|120000|120000", "6.4|13|05|400000|400000"));
    EXPECT_THAT(deviations(check), testing::IsEmpty());
}

TEST_F(SettlementsCheckOnTheDemo, AKopeckInASettlementsReportShowsOnItsTransfer) {
    const auto budgets = december_of(demo::Role::budgets);
    // The rural settlement's receipt of the district's 350 000.00 in cash, against the district's element.
    const RowTest receipt = [](ConstRow row) {
        return row[settlement_col::vidb].trimmed() == u"05" && row[settlement_col::debit] == 350000_dec &&
               row[col::chet].startsWith(u"1205");
    };
    const Selection saved{.month = 12};
    EXPECT_THAT(with_a_kopeck_more(budgets->folder(), u"m_125", saved, receipt, settlement_col::debit,
                                   [&] { return deviations(district_check(budgets->context)); }),
                testing::ElementsAre("1.3|10|0.01"));
    EXPECT_THAT(deviations(district_check(budgets->context)), testing::IsEmpty());
}

TEST_F(SettlementsCheckOnTheDemo, TheFinancialBodyLeavesTheSettlementsOut) {
    const auto finance = december_of(demo::Role::financial_body);
    // Its settlements are kept out of its consolidation: what the district reports of its transfers, the financial
    // body's for the powers and its credit to the urban settlement and the administration's non-cash 120 000.00 to
    // the rural one, finds nothing on the settlements' side.
    EXPECT_THAT(deviations(district_check(finance->context)),
                testing::UnorderedElementsAre("1.2|10|-350000", "1.2|13|-700000", "1.3|10|-350000", "1.3|13|-700000",
                                              "5.1|10|-120000", "6.4|13|-400000"));
}

}  // namespace
}  // namespace zelmina
