// Every report that a role of the demo delivers saved, of the organisations whose reports its accountant makes
// (those whose books the role keeps, and those that consolidate them), is what «Расчет» and «Сохранить» make of it
// from the demo's own postings, members' reports and balances: an accountant who recalculates it sees it unchanged.
// Run with SHOW_ROWS=1 to see the whole of a report that differs.

#include <cstdlib>
#include <set>

#include "app/organisations.h"
#include "app/turnover_files.h"
#include "delivery/demo/demo_folder.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/made_demo.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// A user who takes what is offered and picks no codes.
class EasyUser : public ScriptedDialogs {
    Answer ask(const Question& question) override { return question.preselected; }
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
};

// What the accountant types and the calculation leaves to be typed again: the guarantees spread over their kinds in
// the certificate on off-balance accounts, and the stock-take's reason of the changes of the balance, which a
// recalculation takes with a balance of the year that only «Расчет всех отчетов» saves.
const std::set<QString> typed_forms{u"s_0503130"_s, u"0503173_1"_s};

// The columns that say what a row is and holds, without the working ones that a form fills as it shows the rows.
Table keyed(const Table& rows) {
    static const std::set<QString> working{u"klient"_s,  u"id"_s,     u"k_name"_s,   u"calc_mark"_s, u"org_id"_s,
                                           u"month_n"_s, u"maska"_s,  u"znak"_s,     u"flag"_s,      u"schem_str"_s,
                                           u"gsum1"_s,   u"kod_id"_s, u"eco_name"_s, u"bal_name"_s,  u"kod_name"_s,
                                           u"kont4"_s,   u"kont5"_s,  u"kont6"_s,    u"kont7"_s};
    Columns shown;
    for (const ColumnName& column : rows.columns()) {
        if (!working.contains(column.name().toLower())) shown.push_back(column);
    }
    return rows.select(shown);
}

// The rows that carry amounts, whatever their order.
Lines figures(const Table& rows) {
    const Table shown = keyed(rows);
    const Columns amounts = amount_columns(shown);
    Lines lines = lines_of(shown.filter([&](ConstRow row) { return has_amounts(row, amounts); }));
    std::ranges::sort(lines);
    return lines;
}

class SavedReports : public testing::TestWithParam<demo::Role> {
protected:
    static void SetUpTestSuite() { made = new MadeDemo(); }
    static void TearDownTestSuite() { delete made; }

    SavedReports() : demo(*made, GetParam()) { context.workplace.dialogs = &user; }
    YearFolder& folder() { return context.folder(); }

    // Whose reports the role's accountant makes, not receives.
    std::set<int> made_here() {
        std::set<int> ids;
        for (const Organisation& one : Organisations(folder()).all()) {
            if (context.is_consolidating(one.inn) ||
                (one.inn.trimmed().size() == 10 && file_exists(turnover_file(context.workplace.dfoxusf, one.inn))))
                ids.insert(one.id);
        }
        return ids;
    }

    // What the report of the month would be saved as, once calculated; the year folder stays as it was, so that no
    // report that sums this one sees it changed. Empty when nothing was calculated.
    std::optional<Lines> recalculated(creport& report, int month) {
        struct Undone {};
        std::optional<Lines> lines;
        try {
            folder().transact([&](Transaction&) {
                Calculation::End end{};
                if (!report.calculate(&end).done || end != Calculation::End::replaced) throw Undone{};
                // As saved: a form keeps fewer total lines than it shows.
                lines = figures(report.save_click().done ? report.saved_rows(month) : report.rows());
                throw Undone{};
            });
        } catch (const Undone&) {
        }
        return lines;
    }

    static inline MadeDemo* made = nullptr;
    TestContext<RoleOfMadeDemo> demo;
    Context& context = demo.context;
    EasyUser user;
};

TEST_P(SavedReports, AreWhatTheirCalculationMakes) {
    const std::set<int> ours = made_here();
    int compared = 0;
    for (const FormRow& form : context.forms().rows()) {
        if (!has_report_class(form) || typed_forms.contains(form.form_num) || !folder().has(form.param_str)) continue;
        const Table saved = folder().read(form.param_str);
        if (!saved.has(col::org_id) || !saved.has(col::month_n)) continue;
        std::set<std::pair<int, int>> whose;
        for (ConstRow row : saved) {
            if (ours.contains(row[col::org_id]) && form.selector.matches(row))
                whose.insert({row[col::org_id], row[col::month_n]});
        }
        for (const auto& [org_id, month] : whose) {
            const std::string which = form.form_num.toStdString() + " " + form.param_str.toStdString() + " of " +
                                      std::to_string(org_id) + ", month " + std::to_string(month);
            context.settings.qmembase.month_bas = month;
            const std::string failure = error_of([&] {
                const auto report = make_report(context, form, {org_id, month, Caller::batch});
                report->load();
                const Lines before = figures(report->saved_rows(month));
                const std::optional<Lines> after = recalculated(*report, month);
                if (!after) return;
                ++compared;
                if (*after == before) return;
                std::string shown = which + " differs:";
                if (std::getenv("SHOW_ROWS")) {
                    shown += "\n   columns " + testing::PrintToString(column_names(keyed(report->saved_rows(month))));
                    for (const auto& line : before) shown += "\n   saved  " + line;
                    for (const auto& line : *after) shown += "\n   calc   " + line;
                }
                Lines lost, gained;
                std::ranges::set_difference(before, *after, std::back_inserter(lost));
                std::ranges::set_difference(*after, before, std::back_inserter(gained));
                for (const auto& line : lost) shown += "\n   only saved       " + line;
                for (const auto& line : gained) shown += "\n   only calculated  " + line;
                ADD_FAILURE() << shown;
            });
            if (failure != "no error") ADD_FAILURE() << which << ": " << failure;
        }
    }
    EXPECT_GT(compared, 0);
}

// The body that consolidates the territory's budgets makes none of the reports that its folder holds: they come
// delivered, and it sums them into reports of its own.
INSTANTIATE_TEST_SUITE_P(Demo, SavedReports,
                         testing::Values(demo::Role::chief_administrator, demo::Role::financial_body,
                                         demo::Role::school, demo::Role::library, demo::Role::culture_house,
                                         demo::Role::sports_school),
                         [](const auto& info) { return demo::folder_of(info.param).toStdString(); });

}  // namespace
}  // namespace zelmina
