// The changes of the budget lists (0503163) on the demo: what the budget law approved is January's plan, which the demo
// saves as each organisation's January execution report, and only what the year changed shows as a difference.

#include "delivery/demo/municipality.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/made_demo.h"
#include "support/tables.h"

namespace zelmina {
namespace {

using testing::ElementsAre;

const Columns shown{col::rasdel, col::kod, col::c[2], col::c[3], col::c[4]};

// The last year's folder of the demo's role, as a station of that year opens it.
class LastYearOf {
public:
    explicit LastYearOf(const MadeDemo& demo) : path_(demo.path()) {}
    LastYearOf(const MadeDemo& demo, demo::Role role) : path_(demo.path_of(role)) {}

    QString path() const { return path_; }
    QString year_path() const { return year_folder_in(path_, ZELMINA_YEAR - 1); }
    QString postings_path() const { return postings_folder_in(path_); }

private:
    QString path_;
};

// The lines of a month's saved 0503163 of an organisation: "section|code|law|list|difference".
Lines saved_changes(const YearFolder& folder, int id, int month) {
    return lines_of(folder.read(u"g_163", {.organisations = {{id}}, .month = month}).sorted_by({col::rasdel, col::kod}),
                    shown);
}

// The school's list took 60 000.00 for the repair of its roof in October (0702 0110100590 244: 4 202 000 approved) and
// the library's 25 000.00 for its connection to the internet in July (0801 0210100590 244: 819 000 approved). The
// school's plan of January is 24 978 000 + 8 115 000 + 4 202 000 + 3 246 000 + 206 000 + 2 244 000 = 42 991 000, and
// the chapter's, with the library's 8 067 000, the economic service's 17 135 000 and the administration's own
// 44 007 000, is 112 200 000; the financial body's is 9 129 000, so the district's budget approved 121 329 000 of
// expenses. Its sources cover them: the decrease of the balances of its funds is what it spends and the 1 000 000 of
// the credit that the administration repays, 122 329 000 by the law and 85 000 more by the list, and the sources total
// 3 589 000 of the financial body's and the administration's 1 000 000.
TEST(BudgetListChangesOnTheDemo, TheLawIsJanuarysPlanAndOnlyTheYearsChangesShow) {
    TestContext<MadeDemo> school(demo::Role::school);

    // The school's accountant makes its December execution report, and then its changes of the list.
    for (const QString& part : {u"0503127_d"_s, u"0503127_r"_s, u"0503127_i"_s}) {
        SCOPED_TRACE(part.toStdString());
        const auto execution =
            make_report(school.context, school.context.forms().at(part), {demo::school.id, 12, Caller::batch});
        execution->load();
        ASSERT_TRUE(execution->calculate().done);
        execution->total();
        ASSERT_TRUE(execution->save_click().done);
    }
    const auto report =
        make_report(school.context, school.context.forms().at(u"0503163"), {demo::school.id, 12, Caller::batch});
    report->load();
    ASSERT_TRUE(report->calculate().done);
    report->total();
    EXPECT_THAT(lines_of(report->rows().sorted_by({col::rasdel, col::kod}), shown),
                ElementsAre("2|90107020110100590244|4202000|4262000|60000", "9|Итого|42991000|43051000|60000"));

    // The administration's package of the first quarter carries a list that nothing changed yet: its total alone.
    TestContext<RoleOfMadeDemo> finance(school.files, demo::Role::financial_body);
    EXPECT_THAT(saved_changes(finance.folder(), demo::administration.id, 3),
                ElementsAre("9|Итого|113200000|113200000|0"));
    EXPECT_THAT(saved_changes(finance.folder(), demo::administration.id, 12),
                ElementsAre("2|90107020110100590244|4202000|4262000|60000",
                            "2|90108010210100590244|819000|844000|25000", "9|Итого|113200000|113285000|85000"));

    // The district's budget, as the body that consolidates the territory receives it.
    TestContext<RoleOfMadeDemo> budgets(school.files, demo::Role::budgets);
    EXPECT_THAT(
        saved_changes(budgets.folder(), demo::budget_id, 12),
        ElementsAre("2|90107020110100590244|4202000|4262000|60000", "2|90108010210100590244|819000|844000|25000",
                    "3|99201050201050000610|122329000|122414000|85000", "9|Итого|125918000|126088000|170000"));

    // That plan is the district's January report, which is whole: the law forecast the 121 329 000 of expenses less
    // the 4 589 000 of sources as incomes, 116 740 000, the tax office's among them, and what came in by the end of
    // January, with the change of the balances, paid January's expenses, so its control line stays nil.
    const auto january = [&](QStringView table) {
        return budgets.folder().read(table, {.organisations = {{demo::budget_id}}, .month = 1});
    };
    const auto fact_of = [](const Table& rows, int line) {
        return rows.find(equals(col::str_num, line)).value()[col::fact];
    };
    const Table incomes = january(u"mdoh_117"), spent = january(u"mras_117"), sources = january(u"mist_117");
    ASSERT_FALSE(incomes.empty());
    EXPECT_THAT(lines_of(incomes.filter(equals(col::str_num, 1000100)), {col::plan}), ElementsAre("116740000"));
    EXPECT_THAT(lines_of(spent.filter(equals(col::str_num, 2000000)), {col::plan}), ElementsAre("121329000"));
    EXPECT_THAT(lines_of(sources.filter(equals(col::str_num, 5000010)), {col::plan}), ElementsAre("4589000"));
    EXPECT_EQ(fact_of(incomes, 1000100) + fact_of(sources, 5000010), fact_of(spent, 2000000));
    EXPECT_THAT(lines_of(sources.filter([](ConstRow row) {
                    return row[col::str_num] == 9999999 && (row[col::plan] != 0 || row[col::fact] != 0);
                })),
                IsEmpty());
}

// Last year's lists moved as much: the library's 25 000.00 in July, the school's 60 000.00 in October. The chief
// administrator's station kept last January's export, and its members' plans of last January are their laws, so last
// December's 0503163 of each member shows those moves alone, not the whole plan, the others' only their total; and the
// chapter's shows both, 85 000.00. What each law approved is that member's plan of last January for the code.
TEST(BudgetListChangesOnTheDemo, LastDecemberShowsOnlyWhatLastYearMoved) {
    const MadeDemo demo(demo::Role::chief_administrator);
    TestContext<LastYearOf> last_year(demo, demo::Role::chief_administrator);
    const auto january_plan = [&](int id, const std::string& code) {
        const Table rows = last_year.folder().read(u"kras_127", {.organisations = {{id}}, .month = 1});
        const auto line = rows.find([&](ConstRow row) {
            return !row[col::calc_mark] && (row[col::ved].trimmed() + row[col::rasd].trimmed() +
                                            row[col::cst].trimmed() + row[col::vid].trimmed())
                                                   .toStdString() == code;
        });
        return line ? (*line)[col::plan] : Decimal(-1);
    };
    const std::string roof = "90107020110100590244", internet = "90108010210100590244";
    const struct {
        int id;
        std::vector<std::pair<std::string, int>> moved;
    } members[] = {{demo::administration.id, {}},
                   {demo::school.id, {{roof, 60'000}}},
                   {demo::library.id, {{internet, 25'000}}},
                   {demo::maintenance.id, {}},
                   {demo::consolidated_id, {{roof, 60'000}, {internet, 25'000}}}};
    for (const auto& [id, moved] : members) {
        SCOPED_TRACE(id);
        const Table changes = last_year.folder().read(u"g_163", {.organisations = {{id}}, .month = 12});
        const Table codes = changes.filter(equals(col::rasdel, 2)).sorted_by({col::kod});
        ASSERT_EQ(codes.size(), moved.size());
        int total = 0;
        for (std::size_t at = 0; at < moved.size(); ++at) {
            const auto& [code, by] = moved[at];
            const ConstRow line = codes[at];
            EXPECT_EQ(line[col::kod].trimmed().toStdString(), code);
            // The chapter's law sums its members'.
            const int whose = id == demo::consolidated_id ? (code == roof ? demo::school.id : demo::library.id) : id;
            EXPECT_EQ(line[col::c[2]], january_plan(whose, code));
            EXPECT_EQ(line[col::c[3]] - line[col::c[2]], Decimal(by));
            EXPECT_EQ(line[col::c[4]], Decimal(by));
            total += by;
        }
        const auto sum = changes.find(equals(col::rasdel, 9));
        ASSERT_TRUE(sum);
        EXPECT_EQ((*sum)[col::c[4]], Decimal(total));
        EXPECT_EQ((*sum)[col::c[3]] - (*sum)[col::c[2]], Decimal(total));
    }
}

// A settlement's council moved 50 000 (for a settlement of size 1) from the upkeep of its services (0113 9200000190
// 244: 1 200 000 in the list) to its house of culture (0801 0100000590 611: 700 000), so its law approved 1 250 000
// and 650 000. Its list of expenses totals 4 400 000 either way, and its sources 140 000: the balances pay the
// 4 400 000 of expenses less the 4 260 000 of incomes. The urban settlement is twice the size.
TEST(BudgetListChangesOnTheDemo, ASettlementsListShowsOnlyWhatItsCouncilMoved) {
    const auto calculated = [](auto& role, int id) {
        const auto report = make_report(role.context, role.context.forms().at(u"0503163"), {id, 12, Caller::batch});
        report->load();
        EXPECT_TRUE(report->calculate().done);
        report->total();
        return lines_of(report->rows().sorted_by({col::rasdel, col::kod}), shown);
    };
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    EXPECT_THAT(calculated(budgets, demo::settlements[0].id),
                ElementsAre("2|92101139200000190244|1250000|1200000|-50000",
                            "2|92108010100000590611|650000|700000|50000", "9|Итого|4540000|4540000|0"));
    EXPECT_THAT(calculated(budgets, demo::settlements[1].id),
                ElementsAre("2|92201139200000190244|2500000|2400000|-100000",
                            "2|92208010100000590611|1300000|1400000|100000", "9|Итого|9080000|9080000|0"));

    // The financial body holds the same plans in the 0503127 of the administration that executes the budget.
    TestContext<RoleOfMadeDemo> finance(budgets.files, demo::Role::financial_body);
    EXPECT_THAT(calculated(finance, demo::settlements[0].administration_id),
                ElementsAre("2|92101139200000190244|1250000|1200000|-50000",
                            "2|92108010100000590611|650000|700000|50000", "9|Итого|4540000|4540000|0"));

    // Last year's list moved the same, and its law is last January's plan: the whole plan is no change.
    TestContext<LastYearOf> last_year(budgets.files);
    EXPECT_THAT(calculated(last_year, demo::settlements[0].id),
                ElementsAre("2|92101139200000190244|1250000|1200000|-50000",
                            "2|92108010100000590611|650000|700000|50000", "9|Итого|4540000|4540000|0"));
}

}  // namespace
}  // namespace zelmina
