// A kopeck typed into each form that a role of the demo makes, as its accountant would mistype it: into the first line
// of the form that holds an amount in the column, in the form's window, totalled and saved. Then the controls that
// the control window runs for the organisation, the current one and the one with last year, and the checks of its
// page «Справки», and what each finds. A form whose figure no relation of the delivered formulas, no preliminary check
// and no check of «Справки» reads says so with nothing found: its totals, which «Пересчитать итоги» makes again,
// agree with the changed line, and no other form reads it.

#include <set>

#include "app/organisations.h"
#include "calc/columns.h"
#include "control/chosen_control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"
#include "support/references.h"

namespace zelmina {
namespace {

// Lets the control go on after each preliminary check that finds something, and keeps what the check said.
class GoesOn : public ScriptedDialogs {
public:
    Answer ask(const Question& question) override {
        if (question.title == u"Продолжить МДК?") {
            checks.push_back(question.text);
            return Answer::yes;
        }
        return question.preselected;
    }
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }

    std::vector<QString> checks;
};

// One cell and what finds a kopeck more in it: the labels of the current control's formulas, those of the control
// with last year after "год ", and the preliminary checks by the words that their message begins with. Nothing, where
// no check owns the cell.
struct Cell {
    const char* form;
    int org_id;
    AmountColumn column;
    std::vector<std::string> found;
};

struct Role {
    const char* name;
    demo::Role role;
    void (*december)(TestContext<MadeDemo>&);
    // The organisations that one control takes together: an institution's two kinds of support.
    std::vector<int> (*taking_part)(int org_id);
    bool of_budget_activity;
    std::vector<Cell> cells;
};

void PrintTo(const Role& role, std::ostream* out) {
    *out << role.name;
}

std::vector<int> alone(int org_id) {
    return {org_id};
}
std::vector<int> both_kinds(int org_id) {
    return org_id == demo::culture_house.id + 1 ? std::vector{org_id - 1, org_id} : std::vector{org_id, org_id + 1};
}

class KopeckOnTheDemo : public testing::TestWithParam<Role> {
protected:
    KopeckOnTheDemo() : demo(GetParam().role) {
        demo.context.settings.qmembase.month_bas = 12;
        GetParam().december(demo);
        demo.context.workplace.dialogs = &user;
        demo.context.rebuild_forms();
    }

    // What both controls find, each deviation by the kopeck alone.
    std::vector<std::string> found(int org_id) {
        const std::vector<int> ids = GetParam().taking_part(org_id);
        const Organisations directory(demo.folder());
        const Organisation& chosen = directory.at(ids.front());
        const ControlInstruction instruction =
            instruction_for(demo.context, GetParam().of_budget_activity, ids.size() == 1 ? chosen.inn : QString());
        const ControlRequest of_them{ControlPeriod::annual, Organisations(demo.folder(), ids).all(),
                                     ids.size() == 1 ? ids.front() : 0};

        user.checks.clear();
        std::vector<std::string> labels;
        const auto take = [&](const ControlResult& result, const std::string& prefix) {
            EXPECT_NE(result.status, ControlStatus::not_run) << result.reason.toStdString();
            for (const std::string& line :
                 lines_of(result.rows.filter(is_deviation_row), {control_col::nfo, control_col::suma})) {
                EXPECT_THAT(line, testing::MatchesRegex(".*\\|-?0\\.01")) << prefix;
                const std::string label = prefix + line.substr(0, line.find('|'));
                if (std::ranges::find(labels, label) == labels.end()) labels.push_back(label);
            }
        };
        take(run_current_control(demo.context, instruction, of_them), "");
        take(run_control_with_last_year(demo.context, instruction, of_them), "год ");
        // The page «Справки»: a check that finds what it did not, or more of it.
        for (const Organisation& one : Organisations(demo.folder(), ids).all()) {
            const ReferenceRun run{.context = demo.context,
                                   .situation = situation_of(demo.context, one.plat_mark, &one, false),
                                   .scope = ReferenceScope({one}, 12)};
            for (const std::string& differs : differing_references(run, [](const QString&) { return true; })) {
                const std::string label = "Справки " + differs.substr(0, differs.find(':'));
                if (std::ranges::find(references_before, differs) == references_before.end() &&
                    std::ranges::find(labels, label) == labels.end())
                    labels.push_back(label);
            }
        }
        for (const QString& check : user.checks) {
            labels.push_back(check.section(u" {"_s, 0, 0).section(u" по организациям"_s, 0, 0).trimmed().toStdString());
        }
        return labels;
    }

    // What the page «Справки» shows as the demo is made: the forms that its accountant calculates one by one are
    // not saved here.
    void remember_the_references() {
        for (const int id : ids_of_the_cells()) {
            for (const Organisation& one : Organisations(demo.folder(), GetParam().taking_part(id)).all()) {
                const ReferenceRun run{.context = demo.context,
                                       .situation = situation_of(demo.context, one.plat_mark, &one, false),
                                       .scope = ReferenceScope({one}, 12)};
                for (const std::string& differs : differing_references(run, [](const QString&) { return true; }))
                    references_before.push_back(differs);
            }
        }
    }
    static std::set<int> ids_of_the_cells() {
        std::set<int> ids;
        for (const Cell& cell : GetParam().cells) ids.insert(cell.org_id);
        return ids;
    }

    TestContext<MadeDemo> demo;
    GoesOn user;
    std::vector<std::string> references_before;
};

TEST_P(KopeckOnTheDemo, IsFoundByTheControlsThatReadTheCell) {
    remember_the_references();
    for (const int org_id : ids_of_the_cells()) EXPECT_THAT(found(org_id), testing::IsEmpty()) << org_id;
    for (const Cell& cell : GetParam().cells) {
        SCOPED_TRACE(std::string(cell.form) + " " + cell.column.name().toStdString());
        const FormRow& form = demo.context.forms().at(QString::fromUtf8(cell.form));
        const Selection saved{.organisations = {{cell.org_id}}, .month = 12};
        const Table right = demo.folder().read(form.param_str.trimmed(), saved);

        const auto report = make_report(demo.context, form, {cell.org_id, 12, Caller::window});
        report->load();
        const Table& rows = report->rows();
        std::optional<std::size_t> typed;
        for (std::size_t row = 0; row < rows.size() && !typed; ++row) {
            if (!rows[row][col::calc_mark] && rows[row][cell.column] != 0) typed = row;
        }
        ASSERT_TRUE(typed);
        report->edit(*typed, cell.column, Value(rows[*typed][cell.column] + 0.01_dec));
        report->total();
        ASSERT_TRUE(report->save_click().done);

        const std::vector<std::string> labels = found(cell.org_id);
        demo.folder().transact([&](Transaction& change) { change.replace(form.param_str.trimmed(), saved, right); });
        EXPECT_THAT(labels, testing::UnorderedElementsAreArray(cell.found));
    }
}

// «Расчет всех отчетов» leaves the reference table 0503387 and 0503164 to their own «Расчет», which its accountant
// presses.
void recipients_december(TestContext<MadeDemo>& demo) {
    save_december_of(demo.context, std::array{demo::school});
    save_december_forms(demo.context, demo::school.id, {u"0503387", u"0503164"});
}
void chapters_december(TestContext<MadeDemo>& demo) {
    save_december_of(demo.context);
    for (const demo::Organisation& member : demo::organisations)
        save_december_forms(demo.context, member.id, {u"0503387"});
}
// The financial body's own reference table before the budget's, which sums its administrators'.
void budgets_december(TestContext<MadeDemo>& demo) {
    save_the_budgets_december_execution(demo.context, demo.dialogs);
    save_december_forms(demo.context, demo::financial_body.id, {u"0503387"}, &demo.dialogs);
    save_the_budgets_consolidated_reports(demo.context, demo.dialogs);
    demo.dialogs.messages.clear();
}
void institutions_december(TestContext<MadeDemo>& demo) {
    save_december_of(demo.context, std::array{demo::culture_house});
}

constexpr int school = demo::school.id, administration = demo::administration.id, body = demo::financial_body.id,
              budget = demo::budget_id, culture = demo::culture_house.id, earnings = demo::culture_house.id + 1;

AmountColumn c(int number) {
    return AmountColumn(u"c"_s + QString::number(number));
}

// The recipient's forms, the school's. What the chief administrator, the financial body and the budget make beyond
// them follows; their forms of the same kind are found by the same relations.
const Role recipient{
    "Recipient",
    demo::Role::school,
    recipients_december,
    alone,
    true,
    {
        // 0503127: the incomes received; their total changes, and the result of the expenses' section is not
        // totalled again until that section is. 0503164, saved before, shows the incomes as they were.
        {"0503127_d",
         school,
         col::k_fact,
         {"127.1", "127.7", "164-127.2", "Не просчитаны итоги в отчетах kdoh_127, kras_127",
          "Не просчитаны итоги в отчетах kist_127"}},
        {"0503127_r", school, col::limit, {"128-127.2", "Справки 127-128"}},
        {"0503127_i", school, col::k_fact, {"127.2", "127.8", "110-127.1"}},
        // The plan of the incomes is compared with that of 0503164 alone: 0503128 holds no incomes.
        {"0503127_d", school, col::plan, {"164-127.1"}},
        {"0503121", school, c(4), {"121.2", "130-121.6", "110-121.1", "Справки 121-110"}},
        {"0503123_1", school, c(4), {"123.1"}},
        {"0503123_4", school, c(5), {"123.2", "123-127.1", "Справки 123-127", "Справки 123-169"}},
        // Last year's figures of the cash flows are last year's report of the same date.
        {"0503123_1", school, c(5), {"123.1", "год 123.10"}},
        {"0503128_r", school, c(5), {"128-127.2", "128b-128.2", "Справки 127-128"}},
        {"0503128b", school, c(4), {"128b-128.1"}},
        // The reference table repeats what 0503127 paid the staff of the institution (line 01020).
        {"0503387", school, c(5), {"387-127.4", "Справки 127-387"}},
        // The obligations of the years to come are read by their own total alone, which the totals make again.
        {"0503128_3", school, c(4), {}},
        {"b_0503130", school, c(6), {"130.2", "130-121.1", "168-130.1"}},
        {"s_0503130", school, c(5), {"168с.01"}},
        {"0503110gr", school, c(3), {"110-121.1", "Справки 121-110"}},
        {"0503169.1_к", school, c(55), {"169.1к", "169.2к"}},
        {"0503168", school, c(5), {"168-130.1"}},
        {"0503173_1", school, c(4), {"173.1", "173.3"}},
        {"0503173_2", school, c(2), {"173.3"}},
        {"0503175_1", school, c(2), {"Обнаружено расхождение в отчетах 0503128 и 0503175.1"}},
        // The savings on contracts of section 4 are a difference of its own columns, which the totals make again.
        {"0503175_4", school, c(3), {}},
        {"0503163", school, c(3), {"В отчете ф.163 и 127 обнаружено расхождение"}},
        // The receipts of the last working day, and the cash that the targeted transfers' part 2 spends, are read by
        // their own totals alone.
        {"0503184", school, c(4), {}},
        {"0503324_2", school, c(4), {}},
        {"130404000", school, c(6), {"125-110.4"}},
    }};

const Role chief_administrator{
    "ChiefAdministrator",
    demo::Role::chief_administrator,
    chapters_december,
    alone,
    true,
    {
        {"0503128_i", administration, c(4), {"В отчете ф.128 (источники) обнаружено расхождение", "Справки 127-128"}},
        // The counts of the participants are read by the sums of their groups alone.
        {"0503161", administration, c(3), {}},
        {"0503171", administration, c(2), {"171-130.1"}},
        {"0503172_2", administration, c(2), {"В отчете ф.172 обнаружено расхождение"}},
        {"0503172_3", administration, c(5), {"В отчете ф.172 обнаружено расхождение"}},
        {"0503174", administration, c(7), {"174-169.1", "174-127.1"}},
        {"0503296_1", administration, c(3), {"296.2", "год 296.20"}},
        {"0503296_2", administration, c(3), {"296.4"}},
        {"0503324_1", administration, c(8), {"324.5", "324.6", "324.8", "В отчете ф.324 обнаружено расхождение"}},
        {"140110151", administration, c(7), {"125-110.2", "125.3"}},
        {"120551660", administration, c(7), {"125-127.1", "Справки 324-125"}},
    }};

const Role financial_body{
    "FinancialBody",
    demo::Role::financial_body,
    budgets_december,
    alone,
    true,
    {
        {"0503124_r",
         body,
         c(6),
         {"В отчетах ф.124-127 обнаружено расхождение", "Не просчитаны итоги в отчетах mist_124"}},
        {"b_0503140", body, c(3), {"140-124.1", "140.1"}},
        {"0503172_4", body, c(4), {"172.4.3"}},
        // The financial body's certificate on the closing of the accounts of the budget's cash, and what its
        // reference table excludes, are read by their own totals alone.
        {"0503110fo", body, c(2), {}},
        {"0503387", body, c(7), {}},
        // The budget's reference table: the plan of the wages of the local governments (line 01010), against its
        // 0503117.
        {"0503387", budget, c(4), {"387-117.1", "Справки 117-387"}},
        {"0503117_d",
         budget,
         col::fact,
         {"117.3", "Справки 117-127", "Не просчитаны итоги в отчетах mdoh_117, mras_117",
          "Не просчитаны итоги в отчетах mist_117"}},
        {"0503117_r",
         budget,
         col::fact,
         {"117.4", "387-117.2", "Справки 117-127", "Справки 117-128", "Справки 123-117", "Справки 117-387",
          "В отчете ф.128 (расходы) обнаружено расхождение", "Не просчитаны итоги в отчетах mist_117"}},
        {"b_0503120", budget, c(4), {"120.1", "год 120.200", "год 120.340", "год 120.350"}},
        {"0503166", budget, c(4), {"Справки 117-166"}},
    }};

const Role institution{
    "Institution",
    demo::Role::culture_house,
    institutions_december,
    both_kinds,
    false,
    {
        {"b_0503730", culture, c(4), {"730.350", "768.10.4", "год 730.010", "год 730.350"}},
        {"0503721", culture, c(5), {"721.300.5", "721.310.5", "Справки 721-710"}},
        {"0503768", culture, c(5), {"768.10.11"}},
        {"0503769.1_д", culture, c(2), {"769.230.2", "год 769д.4.206"}},
        {"0503775_1", culture, c(2), {"Обнаружено расхождение в отчетах 0503738 и 0503775.1"}},
        {"0503738_1", culture, c(4), {"737.200.4"}},
        {"0503737", earnings, c(5), {"737.450.9"}},
        // The cash flows add up to the change of the balances in each column, and last year's column is last
        // year's report.
        {"0503723_1", culture, c(4), {"723.1.4"}},
        {"0503723_1", culture, c(5), {"723.1.5", "год 723.10"}},
        {"0503710", culture, c(4), {"Справки 721-710"}},
        // The cash on the treasury's personal accounts is line 171 of the balance, at the start of the year and at the
        // end of the period.
        {"0503779", culture, c(3), {"779.200.3"}},
        {"0503779", culture, c(5), {"779.200.5"}},
        // The delivered formulas of the institutions are a starter set: these forms have none that reads them.
        {"0503738_3", culture, c(4), {}},
        {"0503762", culture, c(4), {}},
        {"0503295_1", culture, c(4), {}},
        {"s_0503730", culture, c(9), {}},
    }};

INSTANTIATE_TEST_SUITE_P(Demo, KopeckOnTheDemo,
                         testing::Values(recipient, chief_administrator, financial_body, institution),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelmina
