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
    // The evaluation lists a deviation of a third of a kopeck, which its row rounds to zero.
    ControlResult rounded_away = result_with({"1|"}, false, ControlStatus::deviations);
    rounded_away.rows.fill(control_col::kodf, "откл.");
    rounded_away.rows.fill(control_col::suma, 0);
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
        {"a fraction of a kopeck, shown as 0.00", {rounded_away}, false, Verdict::errors},
    };
    for (const auto& each : cases)
        EXPECT_EQ(judge_for_export(each.results, each.is_grouped).verdict, each.expected) << each.name;
}

// A control that did not reach its end is not passed, but the deviations that it did find still need the user's
// attention: the result is shown with them.
TEST(ExportVerdict, AStoppedControlStillShowsTheDeviationsItFound) {
    const ExportControl stopped = judge_for_export({result_with({"1|*"}, false, ControlStatus::stopped)}, false);
    EXPECT_EQ(stopped.verdict, Verdict::not_passed);
    EXPECT_TRUE(stopped.has_deviations());
    EXPECT_EQ(stopped.rows.size(), 1);

    EXPECT_FALSE(judge_for_export({result_with({}, false, ControlStatus::stopped)}, false).has_deviations());
    // Sent as one, deviations that cancel out in the total are none.
    EXPECT_FALSE(judge_for_export({result_with({"1|", "2|"}, true)}, true).has_deviations());
}

TEST(DiscrepancyPages, EveryFindingGetsOne) {
    StarterContext t;
    Table rows{text_field(col::kod, 20)};
    for (const auto* name : {u"plan", u"c4", u"cplan", u"fact", u"c10", u"cfact"})
        rows.add_column(amount_field(ColumnName(name)));
    const auto page = [&](const QString& name, const QString& inn) {
        const DiscrepancyPage made = discrepancy_page(
            t.context, inn, {"", {"Расхождение", rows, {{col::kod, "Код"}, {col::plan, "План"}}}, name});
        return u"%1: %2, %3"_s.arg(made.caption, made.columns.at(0).caption, made.columns.at(1).caption);
    };
    EXPECT_EQ(page("q317r128", "9801"), "МДК ф.0503128: Код главы, План ф.117");
    t.context.settings.qmembud.ved_bud = "901";
    EXPECT_EQ(page("q317i128", "901"), "МДК ф.0503128 ИФДБ: Код ИФДБ, План ф.127");
    EXPECT_EQ(page("q317i128", ""), "МДК ф.0503128 ИФДБ: Код ИФДБ, План ф.127");
    EXPECT_EQ(page("q172_172", ""), "МДК ф.0503172: Код, План");
    EXPECT_EQ(page("qnew", ""), "МДК Расхождение: Код, План");
}

// A finding whose rows have every field that the pages below show.
Finding finding_of(const QString& page, int rows = 1) {
    Table table;
    for (const auto* key : {u"ved", u"cst", u"kod", u"str_num", u"str_kod", u"str_voc", u"eco_st", u"rasd", u"vid",
                            u"dk", u"rasdell", u"kodbk", u"plat_mark", u"rasdel"})
        table.add_column(text_field(ColumnName(key), 20));
    for (const auto* amount :
         {u"c2",  u"c3",  u"c5",     u"c7",     u"c8",   u"c9",   u"c11",   u"c12",  u"c13",   u"c30", u"c50", u"c55",
          u"c70", u"c77", u"ckor55", u"ckor77", u"otkl", u"plan", u"cplan", u"fact", u"cfact", u"c4",  u"c10"})
        table.add_column(amount_field(ColumnName(amount)));
    for (int row = 0; row < rows; ++row) table.append();
    return {"", {page, table}, page};
}

// Of the names that contain "769", each reaches a page of its own: the sections of 0503769 too, which disagree
// as much as any other pair of figures and must be seen before the report is sent.
TEST(DiscrepancyPages, APageIsKnownByItsWholeCaption) {
    const StarterContext t;
    const std::vector<Finding> findings{finding_of("q324_324"),   finding_of("q224_224"), finding_of("q323u323"),
                                        finding_of("q3232u323"),  finding_of("q169_125"), finding_of("q169_169"),
                                        finding_of("q169_769"),   finding_of("q769_738"), finding_of("q769_769"),
                                        finding_of("q324u324", 2)};
    const std::vector<DiscrepancyPage> pages = discrepancy_pages(t.context, "", findings);
    std::vector<QString> captions;
    for (const DiscrepancyPage& page : pages) captions.push_back(page.caption);
    EXPECT_THAT(captions, ElementsAre("МДК ф.0503324", "МДК ф.0503324 с прошлым годом", "МДК ф.0503323",
                                      "МДК ф.0503323.2", "МДК ф.0503169", "МДК ф.0503169 разд.1-2", "МДК ф.169 / 769",
                                      "МДК ф.0503769-0503738", "МДК ф.0503769 разд.1-2"));
    // The consolidated report's 0503324 is shown in place of instruction 191n's, on its page.
    EXPECT_EQ(pages.front().rows.size(), 2u);
    EXPECT_THAT(pages.front().amounts, ElementsAre(col::c[12], col::c[13], ColumnName(u"otkl")));
    EXPECT_THAT(discrepancy_pages(t.context, "", {}), IsEmpty());
}

TEST(DiscrepancyPages, HeadersNameTheYearsAndTheFormCompared) {
    StarterContext t;
    t.context.settings.qmembase.god_bas = 2018;
    t.context.settings.qmembud.kodb_bud = "9801";
    const auto headers = [&](const QString& page, const QString& inn) {
        QStringList captions;
        for (const ListedColumn& column : discrepancy_page(t.context, inn, finding_of(page)).columns)
            captions << column.caption;
        return captions.join(u'|').toStdString();
    };
    EXPECT_EQ(headers("q224_224", ""), "Код главы|ЦСР|Код доходов|Гр.5 2018 г.|Гр.12 2017 г.|Отклонение");
    // A budget's consolidated report is made for its code, shorter than an INN; no organisation is no INN.
    const struct {
        OrganisationType type;
        QString inn;
        std::string of_128, of_163;
    } cases[] = {
        {OrganisationType::chief_administrator, "9801", "117", "127"},
        {OrganisationType::chief_administrator, "", "127", "127"},
        {OrganisationType::financial_body, "7701234567", "127", "127"},
        {OrganisationType::financial_body, "9801", "117", "117"},
        {OrganisationType::budgets, "", "127", "117"},
    };
    for (const auto& each : cases) {
        t.context.settings.qmembase.set_type(each.type);
        EXPECT_EQ(headers("q317r128", each.inn), "Код главы|План ф." + each.of_128 + "|План ф.128|Отклонения|Факт ф." +
                                                     each.of_128 + "|Факт ф.128|Отклонения")
            << each.inn.toStdString();
        EXPECT_EQ(headers("q163r127", each.inn), "Раздел|Код БК|План ф." + each.of_163 + "|План ф.163|Отклонение")
            << each.inn.toStdString();
    }
}

}  // namespace
}  // namespace zelmina
