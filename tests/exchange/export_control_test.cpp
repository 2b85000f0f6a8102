#include "exchange/export/export_control.h"

#include "exchange/export/discrepancy_pages.h"
#include "support/context.h"

namespace zelmina {
namespace {

using Verdict = ExportControl::Verdict;

// Deviation rows as "inn|treb".
ControlResult result_with(const Lines& deviations, bool vsego = false, ControlStatus status = ControlStatus::clean) {
    Table rows = rows_of(empty_control_rows(), {col::inn, control_col::treb}, deviations);
    rows.fill(control_col::nstr, "откл.");
    rows.fill(control_col::suma, 1);
    return {.status = status, .evaluated = status != ControlStatus::not_run, .rows = rows, .vsego = vsego};
}

TEST(ExportVerdict, FollowsTheDeviationsThatTheReceiverWillSee) {
    const ControlResult clean = result_with({}), cancelling = result_with({"1|", "2|"}, true);
    const struct {
        const char* name;
        std::vector<ControlResult> results;
        bool is_grouped;
        Verdict expected;
    } cases[] = {
        {"nothing ran", {}, false, Verdict::not_passed},
        {"clean", {clean}, false, Verdict::passed},
        {"one of two failed", {clean, result_with({}, false, ControlStatus::not_run)}, false, Verdict::not_passed},
        {"stopped by a check", {result_with({}, false, ControlStatus::stopped)}, false, Verdict::not_passed},
        {"admissible", {result_with({"1|*"})}, false, Verdict::admissible},
        {"admissible and not", {result_with({"1|*"}), result_with({"1|"})}, false, Verdict::errors},
        {"cancelling, sent apart", {cancelling}, false, Verdict::errors},
        {"cancelling, sent as one", {cancelling}, true, Verdict::passed},
        {"in the total", {result_with({"1|", "Всего|"}, true)}, true, Verdict::errors},
        {"a summary of one has no total", {result_with({"1|"})}, true, Verdict::errors},
    };
    for (const auto& each : cases)
        EXPECT_EQ(judge_for_export(each.results, each.is_grouped).verdict, each.expected) << each.name;
}

TEST(DiscrepancyPages, EveryFindingGetsOne) {
    const StarterContext t;
    Table rows{text_field(col::kod, 20)};
    for (const auto* name : {u"plan", u"c4", u"cplan", u"fact", u"c10", u"cfact"})
        rows.add_column(amount_field(ColumnName(name)));
    const auto page = [&](const QString& name, const QString& inn) {
        const DiscrepancyPage made = discrepancy_page(
            t.context, inn, {"", {"Расхождение", rows, {{col::kod, "Код"}, {col::plan, "План"}}}, name});
        return u"%1: %2, %3"_s.arg(made.caption, made.columns.at(0).caption, made.columns.at(1).caption);
    };
    EXPECT_EQ(page("q317r128", "9801"), "МДК ф.0503128: Код главы, План ф.117");
    EXPECT_EQ(page("q317i128", ""), "МДК ф.0503128 ИФДБ: Код ИФДБ, План ф.127");
    EXPECT_EQ(page("q172_172", ""), "МДК ф.0503172: Код, План");
    EXPECT_EQ(page("qnew", ""), "МДК Расхождение: Код, План");
}

}  // namespace
}  // namespace zelmina
