// The budget levels of the codes in the reports that the financial body's folder holds, on the demo as the program
// delivers it: the 0503117 of its budgets and the 0503127 of the settlements' administrations.

#include <gmock/gmock.h>

#include <set>

#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {
namespace {

constexpr int december = 12;
const int district = demo::budget_id, rural = demo::settlements[0].id, urban = demo::settlements[1].id;

// The financial body of a municipal district (budget element 05) holds the reports of its rural (9802, element 10)
// and urban (9803, element 13) settlement besides its own budget's. Each budget's codes are checked against its own
// level, which the directory gives the settlements, and which their administrations take from the budget of their
// ОКТМО; an income code may have the elements 01 and 02 besides.
class BudgetLevelsOnTheDemo : public testing::Test, public DemoContext {
protected:
    BudgetLevelsOnTheDemo() : DemoContext(demo::Role::financial_body) {
        context.settings.qmembase.month_bas = december;
    }

    // "code|error digit" of the rows of a section as the window opens it.
    Lines marked(const QString& form, int org_id) {
        const auto report = make_report(context, context.forms().at(form), {org_id, december, Caller::window});
        report->load();
        return lines_of(report->rows().filter([](ConstRow row) { return !row[col::calc_mark]; }), {col::kod, col::id});
    }
};

TEST_F(BudgetLevelsOnTheDemo, ASettlementsDeliveredReportHasNoCodeOfAWrongLevel) {
    for (const int settlement : {rural, urban}) {
        for (const QString& section : {u"0503117_d"_s, u"0503117_i"_s}) {
            SCOPED_TRACE(section.toStdString() + ' ' + std::to_string(settlement));
            const Lines rows = marked(section, settlement);
            EXPECT_GE(rows.size(), 2u);
            EXPECT_THAT(rows, testing::Each(testing::EndsWith("|0")));
        }
    }
}

TEST_F(BudgetLevelsOnTheDemo, ASettlementsAdministrationReportsUnderItsBudgetsLevel) {
    for (const demo::Settlement& settlement : demo::settlements) {
        for (const QString& section : {u"0503127_d"_s, u"0503127_i"_s}) {
            SCOPED_TRACE(section.toStdString() + ' ' + std::to_string(settlement.administration_id));
            const Lines rows = marked(section, settlement.administration_id);
            EXPECT_GE(rows.size(), 2u);
            EXPECT_THAT(rows, testing::Each(testing::EndsWith("|0")));
        }
    }
    // A code of the district's budget or of the other settlement's in the rural administration's incomes is marked,
    // a federal tax's is not, nor the settlement's own code of the district's transfer, which the window shows beside
    // them for the transfer that the administration's 0503125 declares;
    // the district's administration stands at the district's level.
    const int rural_administration = demo::settlements[0].administration_id;
    const std::string own = "92120215001100000150", districts = "92120215001050000150", urbans = "92120215001130000150",
                      tax = "18210102010010000110", transfer = "92120240014100000150";
    put(u"kdoh_127", {col::org_id, col::month_n, col::kod, col::plan, col::fact},
        {"17|12|" + own + "|100|100", "17|12|" + districts + "|100|100", "17|12|" + urbans + "|100|100",
         "17|12|" + tax + "|100|100", "1|12|" + own + "|100|100", "1|12|" + districts + "|100|100"});
    EXPECT_THAT(
        marked(u"0503127_d"_s, rural_administration),
        testing::UnorderedElementsAre(own + "|0", districts + "|1", urbans + "|1", tax + "|0", transfer + "|0"));
    EXPECT_THAT(marked(u"0503127_d"_s, demo::administration.id),
                testing::UnorderedElementsAre(own + "|1", districts + "|0"));
}

TEST_F(BudgetLevelsOnTheDemo, EachBudgetsCodesAreCheckedAgainstItsOwnLevel) {
    const std::string tax = "18210102010010000110", district_dotation = "99220215001050000150",
                      rural_dotation = "92120215001100000150", urban_dotation = "92220215001130000150";
    put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::plan, col::fact},
        {"8|12|" + tax + "|100|100", "8|12|" + district_dotation + "|100|100", "8|12|" + rural_dotation + "|100|100",
         "13|12|" + tax + "|100|100", "13|12|" + rural_dotation + "|100|100", "13|12|" + urban_dotation + "|100|100",
         "13|12|" + district_dotation + "|100|100", "14|12|" + urban_dotation + "|100|100",
         "14|12|" + rural_dotation + "|100|100"});
    // The district's own budget keeps the level of the folder.
    EXPECT_THAT(marked(u"0503117_d"_s, district),
                testing::UnorderedElementsAre(tax + "|0", district_dotation + "|0", rural_dotation + "|1"));
    // A settlement's 0503125 adds the district's transfer under its own code, for the control of its execution.
    EXPECT_THAT(marked(u"0503117_d"_s, rural),
                testing::UnorderedElementsAre(tax + "|0", rural_dotation + "|0", urban_dotation + "|1",
                                              district_dotation + "|1", "92120240014100000150|0"));
    EXPECT_THAT(marked(u"0503117_d"_s, urban),
                testing::UnorderedElementsAre(urban_dotation + "|0", rural_dotation + "|1", "92220240014130000150|0"));
}

// In March the district's 0503117 of sources comes from its administrators' 0503127 alone, whose settlements with the
// financial body are balance lines without a code: the tax office's increase of balances. The dictionary marks as in
// use the codes of the settlements' reports that the folder holds, of their levels' increase and decrease of balances;
// the district's balances still take the district's codes, which its level admits.
TEST_F(BudgetLevelsOnTheDemo, TheDistrictsBalancesTakeItsOwnLevelsCodes) {
    std::set<QString> used;
    for (ConstRow row : folder().read(u"mist_117", {.organisations = {{rural, urban}}}))
        used.insert(u"000"_s + row[col::kod].mid(3));
    folder().transact([&](Transaction& change) {
        change.update(u"ist_fin", {},
                      [&](Row entry) { entry.set(ColumnName(u"show_flag"), used.contains(entry[col::kod])); });
    });
    ASSERT_TRUE(folder().read(u"ist_fin").any([](ConstRow entry) {
        return entry[col::show_flag] && entry[col::kod] == u"00001050201100000510";
    }));

    dialogs.will_answer("только на основании формы 0503127", Answer::yes);
    const auto report = make_report(context, context.forms().at(u"0503117_i"_s), {district, 3, Caller::window});
    report->load();
    report->calculate().show(dialogs);
    const auto is_balance = [](ConstRow row) {
        return !row[col::calc_mark] && row[col::kod].startsWith(u"0000105020");
    };
    EXPECT_THAT(lines_of(report->rows().filter(is_balance), {col::kod, col::id, col::fact}),
                testing::ElementsAre("00001050201050000510|0|-12301066.12"));
}

}  // namespace
}  // namespace zelmina
