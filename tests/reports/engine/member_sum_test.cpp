#include "reports/support/reports_test.h"

namespace zelmina {
namespace {

const Columns saved{col::kod, col::str_num, col::c[4]};
const std::string tax = "18210102010010000110", duty = "18210803010010000110";
const RowTest has_code = [](ConstRow row) { return !row[col::kod].isEmpty(); };

// A form that says only who sums the members, and whose calculation from postings leaves a mark.
class SummingForm : public creport {
public:
    SummingForm(Context& context, FormRow form, Scope scope, MemberSum members)
        : creport(context, std::move(form), std::move(scope)), members_(std::move(members)) {}

    int postings_asked = 0;
    bool tells = false;

private:
    FormDescription describe() const override {
        return {.columns = {key_column(col::kod, u"Код", 150), key_column(col::str_num, u"Строка", 50),
                            amount_column(col::c[4], u"Сумма")},
                .uni_key = {col::kod},
                .members = members_};
    }
    Calculation from_postings() override {
        ++postings_asked;
        if (tells) {
            dialogs().inform({"Проводок нет"});
            if (!dialogs().confirm({"Продолжить расчет?"})) return Calculation::failure();
        }
        Table rows = rows_of(this->rows().structure(), {col::kod, col::c[4]}, {"from postings|1"});
        return Calculation::of(rows);
    }

    MemberSum members_;
};

class DefaultCalculation : public ReportsTest {
protected:
    DefaultCalculation() {
        for (const int month : {march - 1, march}) {
            store(u"mdoh_184", school, saved, {tax + "|1000500|10.01", duty + "|1000500|200", "|1000500|3"}, month);
            store(u"mdoh_184", library, saved, {tax + "|1000500|5"}, month);
            store(u"mdoh_184", outsider, saved, {tax + "|1000500|7000"}, month);
        }
    }

    std::unique_ptr<SummingForm> loaded(int org_id, const MemberSum& members, int month = march) {
        auto report = std::make_unique<SummingForm>(context, context.forms().at(u"0503184"),
                                                    Scope{org_id, month, Caller::batch}, members);
        report->load();
        return report;
    }
    std::unique_ptr<SummingForm> calculated(int org_id, const MemberSum& members, int month = march) {
        auto report = loaded(org_id, members, month);
        report->calculate();
        return report;
    }
};

// The chief administrator (type 3, INN `kppp` 901) sums the school and the library; the archive is left out by its
// `krn` 0. By hand: the tax is 10.01 + 5, the duty 200; the row without a code is not taken.
TEST_F(DefaultCalculation, TheNamedConsolidatorSumsTheMembersRowsByTheKey) {
    const auto report =
        calculated(chief, {.consolidator = Consolidator::either, .rows = has_code, .sum_by = {col::kod}});
    EXPECT_EQ(report->postings_asked, 0);
    EXPECT_THAT(lines_of(report->rows(), {col::org_id, col::kod, col::c[4]}),
                testing::UnorderedElementsAre("4|" + tax + "|15.01", "4|" + duty + "|200"));
}

TEST_F(DefaultCalculation, TheRuleTakesInOrganisationsLeftOutByDefault) {
    const auto report = calculated(chief, {.consolidator = Consolidator::either,
                                           .rule = {.left_out = MemberRule::LeftOut::nobody},
                                           .rows = has_code,
                                           .sum_by = {col::kod}});
    EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[4]}),
                testing::UnorderedElementsAre(tax + "|7015.01", duty + "|200"));
}

// Whoever the description does not name as the consolidator is calculated from postings, the consolidator too when
// the report is of another month than the report month and the description wants the report month.
TEST_F(DefaultCalculation, AnyOtherReportIsCalculatedFromPostings) {
    struct Case {
        const char* name;
        int org_id;
        MemberSum members;
        int month = march;
    };
    const Case cases[] = {
        {"a member", school, {.consolidator = Consolidator::either}},
        {"a form that never sums", chief, {}},
        {"a chief administrator, where the budget sums", chief, {.consolidator = Consolidator::budget}},
        {"the budget's code, which is not the chief's", chief, {.consolidator = Consolidator::budget_code}},
        {"an earlier month", chief, {.consolidator = Consolidator::either, .report_month_only = true}, march - 1},
    };
    for (const Case& one : cases) {
        const auto report = calculated(one.org_id, one.members, one.month);
        EXPECT_EQ(report->postings_asked, 1) << one.name;
        EXPECT_THAT(lines_of(report->rows(), {col::kod, col::c[4]}), ElementsAre("from postings|1")) << one.name;
    }
    // Without `report_month_only` the earlier month is summed as well: 10.01 + 5 + 200 + 3.
    const auto earlier = calculated(chief, {.consolidator = Consolidator::administrator_code}, march - 1);
    EXPECT_EQ(earlier->postings_asked, 0);
    EXPECT_EQ(earlier->rows().sum(col::c[4]), Decimal::scaled(21801, 2));
}

// What the calculation tells reaches the user through the command's outcome, which a batch collects; a question is
// still asked at once, and its answer still decides.
TEST_F(DefaultCalculation, ACalculationTellsThroughTheOutcomeAndAsksTheUser) {
    const auto report = loaded(school, {});
    report->tells = true;
    dialogs.will_answer("Продолжить расчет?", Answer::no);
    const Outcome outcome = report->calculate();
    EXPECT_FALSE(outcome.done);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Проводок нет");
    EXPECT_TRUE(dialogs.messages.empty());

    outcome.show(dialogs);
    EXPECT_THAT(dialogs.messages, ElementsAre("Проводок нет"));
}

}  // namespace
}  // namespace zelmina
