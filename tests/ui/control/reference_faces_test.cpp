// Which of the budget's reference checks the page offers, and under which caption.

#include <gmock/gmock.h>

#include "app/organisation_types.h"
#include "calc/columns.h"
#include "support/context.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

// The situation of the main window, and the caption that each of the checks shows in it, "" where it is hidden.
template <std::size_t checks>
struct Case {
    const char* kind;
    OrganisationType type;
    int budget_kind;
    const char* chosen_inn;
    bool consolidated_node;
    std::array<const char*, checks> captions;
};

template <std::size_t count>
void expect_faces(const std::array<ReferenceCheck, count>& checks, const std::vector<Case<count>>& cases,
                  bool reference_from_124 = false) {
    for (const Case<count>& c : cases) {
        const ReferenceSituation situation{.kind = QString::fromUtf8(c.kind),
                                           .type = c.type,
                                           .budget_kind = c.budget_kind,
                                           .chosen_inn = QString::fromUtf8(c.chosen_inn),
                                           .own_inn = u"9801000062"_s,
                                           .budget_code = u"9801"_s,
                                           .consolidated_node = c.consolidated_node,
                                           .reference_from_124 = reference_from_124};
        for (std::size_t at = 0; at < checks.size(); ++at) {
            const ButtonFace face = checks[at].face(situation);
            EXPECT_EQ(face.shown ? face.caption.toStdString() : std::string(), c.captions[at])
                << c.kind << ' ' << int(c.type) << ' ' << c.budget_kind << ' ' << c.chosen_inn << ' '
                << c.consolidated_node;
        }
    }
}

TEST(ReferenceFaces, TheBudgetsChecksFollowTheKindTheTypeAndTheChosenOrganisation) {
    using enum OrganisationType;
    const std::array checks{reference_lines_check(),    closing_totals_check(),    targeted_transfers_check(),
                            obligations_report_check(), regional_appendix_check(), execution_reports_check()};
    // The captions of 127-387, 110.Итоги, 324-125, 127-128, 127-прил.7 and 117-127.
    expect_faces<6>(
        checks,
        {
            {"БД", chief_administrator, 1, "", false, {"127-387", "110.Итоги", "324-125", "127-128", "127-прил.7", ""}},
            {"ГМЗ", chief_administrator, 1, "", false, {"", "", "", "", "", ""}},
            // A district's chief administrator makes no regional appendix.
            {"БД", chief_administrator, 3, "", false, {"127-387", "110.Итоги", "324-125", "127-128", "", ""}},
            // The financial body's own 0503124, the budget's 0503117, or another organisation's 0503127.
            {"БД",
             financial_body,
             2,
             "9801000062",
             false,
             {"124-387", "110.Итоги", "324-125", "127-128", "", "117-127"}},
            {"БД", financial_body, 2, "9801", false, {"117-387", "110.Итоги", "324-125", "117-128", "", "117-127"}},
            {"БД", financial_body, 2, "9801", true, {"117-387", "110.Итоги", "324-125", "127-128", "", "117-127"}},
            {"ГМЗ", financial_body, 2, "9801", false, {"", "", "", "", "", "117-127"}},
            {"БД", budgets, 1, "", false, {"117-387", "110.Итоги", "324-125", "117-128", "", ""}},
        },
        true);
}

// The checks that set two forms side by side are named after the forms that the main window's choice compares: the
// budget's consolidated forms for the budget itself above the institutions, 0503117 at the budget's level, the
// institutions' forms under another kind.
TEST(ReferenceFaces, ThePairsOfFormsFollowTheKindTheTypeTheChosenOrganisationAndTheTree) {
    using enum OrganisationType;
    const std::array checks{currency_changes_check(), expense_sections_check(),   cash_settlements_check(),
                            results_articles_check(), programme_articles_check(), changed_reporting_check(),
                            debts_by_code_check(),    obligation_sections_check()};
    // The captions of 173-773, 123-127, 123-169, 127-162, 127-166, 169-769, 169 по кодам БК and 128-175.
    expect_faces<8>(
        checks,
        {
            {"БД",
             chief_administrator,
             1,
             "",
             false,
             {"173-773", "123-127", "123-169", "127-162", "127-166", "169-769", "169 по кодам БК ", ""}},
            // Nothing chosen differs from the budget: the institutions' form of this year against last year's.
            {"ГМЗ",
             chief_administrator,
             1,
             "",
             false,
             {"173-773", "723-737", "723-769", "127-162", "127-166", "769-169", "", ""}},
            {"все",
             chief_administrator,
             1,
             "9801000023",
             false,
             {"173-773", "723-737", "723-769", "127-162", "127-166", "769-169", "", ""}},
            // The budget itself above its institutions: its consolidated forms.
            {"БД",
             financial_body,
             1,
             "9801",
             false,
             {"373-773", "323-317", "123-169", "117-162", "117-166", "369-769", "169 по кодам БК ", ""}},
            {"ГМЗ",
             financial_body,
             1,
             "9801",
             false,
             {"373-773", "723-737", "723-769", "117-162", "117-166", "769-369", "", ""}},
            {"БД",
             financial_body,
             2,
             "9801",
             false,
             {"173-773", "123-117", "123-169", "117-162", "117-166", "169-769", "169 по кодам БК ", ""}},
            {"БД",
             financial_body,
             2,
             "9801000023",
             false,
             {"173-773", "123-127", "123-169", "127-162", "127-166", "169-769", "169 по кодам БК ", ""}},
            // The consolidated report's folder of the tree hides the checks of the budget's own reports.
            {"БД",
             financial_body,
             2,
             "9801",
             true,
             {"173-773", "123-117", "", "", "", "169-769", "169 по кодам БК ", ""}},
            {"БД",
             financial_body,
             2,
             "9801000023",
             true,
             {"173-773", "123-127", "123-169", "", "", "169-769", "169 по кодам БК ", ""}},
            {"БД",
             budgets,
             0,
             "",
             false,
             {"173-773", "123-117", "123-169", "117-162", "117-166", "169-769", "169 по кодам БК ", ""}},
            {"БД", budgets, 0, "9801", true, {"373-773", "323-317", "", "", "", "369-769", "169 по кодам БК ", ""}},
        });
}

// By organisation, a code that no organisation's forms differ on is told of as in the summary with nothing chosen
// alone: the scope's place between the forms and the end of the message stays, empty.
TEST(ReferenceMessages, TheObligationsByOrganisationTellTheSummarysMessageWithoutAScope) {
    StarterContext starter;
    starter.put(u"ndnk", {TextColumn(u"bch"), IntColumn(u"f1283")}, {"130111710|5"});
    const std::vector<Organisation> two{{.id = 1, .inn = u"9801000023"_s}, {.id = 2, .inn = u"9801000030"_s}};
    const ReferenceRun run{starter.context,
                           {.kind = u"БД"_s, .type = OrganisationType::chief_administrator, .budget_code = u"9801"_s},
                           ReferenceScope(two, 3)};
    const ReferenceCheck check = obligations_report_check();
    const ReferenceLevel first = check.first(run), second = check.second(run, u"901 0104 9900000110 121"_s);
    EXPECT_TRUE(first.rows.empty());
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(first.clean, "Расхождений в отчетах 0503127 и 0503128  не обнаружено");
    EXPECT_EQ(second.clean, first.clean);
}

// The obligations against the note's attachment head their third pair by the column that the plan was measured by,
// and say so when no section differs; the right click compares the institutions' pair whatever the kind.
TEST(ReferenceMessages, TheObligationsAgainstTheirAttachmentNameTheColumnOfThePlanAndSayWhenNothingDiffers) {
    StarterContext starter;
    starter.context.settings.qmembase.month_bas = 3;
    const Columns lines{col::org_id, col::month_n, col::ved,  col::rasd, col::cst,
                        col::vid,    col::c[4],    col::c[5], col::c[6], col::calc_mark};
    starter.put(u"kras_128", lines, {"1|3|901|0104|9900000110|244|0|80|100|F"});
    starter.put(u"g3_175", {col::org_id, col::month_n, col::rasdel, TextColumn(u"kodbk"), col::c[2], col::calc_mark},
                {"1|3|2|90101049900000110244|20|F"});
    const ReferenceRun run{starter.context,
                           {.kind = u"БД"_s, .type = OrganisationType::chief_administrator},
                           ReferenceScope({{.id = 1, .inn = u"9801000023"_s}}, 3)};
    const ReferenceCheck check = obligation_sections_check();
    const auto captions = [](const ReferenceLevel& level) {
        std::vector<std::string> shown;
        for (const GridColumn& column : level.columns) shown.push_back(column.caption.toStdString());
        return shown;
    };
    // Column 4 holds nothing: 100 accepted against 80 of the limits is the 20 above them that the attachment has.
    const ReferenceLevel budget = check.first(run);
    EXPECT_EQ(budget.title, "Контроль форм 0503128 и 0503175");
    EXPECT_THAT(captions(budget), testing::Contains("Гр.6-гр.5 ф.128"));
    EXPECT_TRUE(budget.rows.empty());
    EXPECT_EQ(budget.clean, "Расхождений в отчетах 0503128 и 0503175 не обнаружено");

    starter.put(u"kras_128", lines, {"1|3|901|0104|9900000110|244|90|80|100|F"});
    EXPECT_THAT(captions(check.first(run)), testing::Contains("Гр.6-гр.4 ф.128"));
    EXPECT_EQ(lines_of(check.first(run).rows, {col::kod, AmountColumn(u"cc4"), AmountColumn(u"cc23")}),
              (Lines{"90101049900000110244|10|20", "Итого по разделу БК:|10|20", "Итого по разделу отчета:|10|20"}));

    const ReferenceLevel institutions = check.other(run);
    EXPECT_EQ(institutions.title, "Контроль форм 0503738 и 0503775");
    EXPECT_EQ(institutions.clean, "Расхождений в отчетах 0503738 и 0503775 не обнаружено");
    EXPECT_THAT(captions(institutions), testing::IsSupersetOf({"Гр.10 ф.738", "Гр.2 ф.775(1)", "Гр.11 ф.738",
                                                               "Гр.6-гр.5 ф.738", "Гр.5 ф.738", "Гр.3 ф.775(4)"}));
}

// The limits are shown beside the plans and the execution only where 0503127 is compared and an expense differs: a
// difference in the sources alone, or 0503117, which has no limits, leaves them out.
TEST(ReferenceColumns, TheObligationsShowTheLimitsOnlyWhereAnExpenseOf0503127Differs) {
    StarterContext starter;
    starter.put(u"ndnk", {TextColumn(u"bch"), IntColumn(u"f1283")}, {"130111710|5"});
    const Columns sources{col::org_id, col::month_n, col::calc_mark, col::kod, col::plan, col::fact};
    // The report's outflow is kept with its sign, 0503128's without: only the executed kopeck differs.
    for (QStringView table : {u"kist_127", u"mist_117"})
        starter.put(table, sources, {"1|3|F|90101020000050000810|-100|-50"});
    starter.put(u"kist_128", {col::org_id, col::month_n, col::calc_mark, col::kod, col::c[4], col::c[10]},
                {"1|3|F|90101020000050000810|100|49.99"});
    const Columns expenses{col::org_id, col::month_n, col::str_num, col::calc_mark, col::ved,
                           col::rasd,   col::cst,     col::vid,     col::eco_st,    col::plan};
    const std::vector<Organisation> two{{.id = 1, .inn = u"9801000023"_s}, {.id = 2, .inn = u"9801000030"_s}};
    const ReferenceCheck check = obligations_report_check();
    const auto shown = [&](OrganisationType type) {
        const ReferenceRun run{
            starter.context, {.kind = u"БД"_s, .type = type, .budget_code = u"9801"_s}, ReferenceScope(two, 3)};
        const ReferenceLevel first = check.first(run);
        std::vector<std::string> captions;
        for (const GridColumn& column : first.columns) captions.push_back(column.caption.toStdString());
        return std::pair{first.rows.size(), captions};
    };
    using enum OrganisationType;
    const std::vector<std::string> without_limits{"Раздел",     "Код БК",     "План ф.127", "План ф.128",
                                                  "Отклонение", "Факт ф.127", "Факт ф.128", "Отклонение"};
    EXPECT_EQ(shown(chief_administrator), std::pair(std::size_t(1), without_limits));
    // An expense line that 0503128 lacks.
    Columns with_limit = expenses;
    with_limit.insert(with_limit.end(), {col::limit, col::fact});
    starter.put(u"kras_127", with_limit, {"1|3|200|F|901|0104|9900000110|121|211|10|10|5"});
    Columns without_limit = expenses;
    without_limit.push_back(col::fact);
    starter.put(u"mras_117", without_limit, {"1|3|200|F|901|0104|9900000110|121|211|10|5"});
    std::vector<std::string> with_limits = without_limits;
    with_limits.insert(with_limits.begin() + 5, {"Лимиты ф.127", "Лимиты ф.128", "Отклонение"});
    EXPECT_EQ(shown(chief_administrator), std::pair(std::size_t(2), with_limits));
    std::vector<std::string> of_117 = without_limits;
    for (std::string& caption : of_117) {
        if (const auto at = caption.find("127"); at != std::string::npos) caption.replace(at, 3, "117");
    }
    EXPECT_EQ(shown(budgets), std::pair(std::size_t(2), of_117));
}

// What 117-127 and 127-прил.7 say when the reports agree, and how they title what they show: the whole year folder
// for 117-127; for 127-прил.7 the organisation chosen alone, and none by organisation.
TEST(ReferenceMessages, TheExecutionReportsAndTheAppendixNameTheirFormsWhenNothingDiffers) {
    StarterContext starter;
    const std::vector<Organisation> school{{.id = 1, .inn = u"9801000023"_s, .org_name = u"Школа"_s}};
    const ReferenceRun run{starter.context,
                           {.kind = u"БД"_s, .type = OrganisationType::chief_administrator, .budget_code = u"9801"_s},
                           ReferenceScope(school, 3)};
    const auto captions = [](const ReferenceLevel& level) {
        std::vector<std::string> shown;
        for (const GridColumn& column : level.columns) shown.push_back(column.caption.toStdString());
        return shown;
    };

    const ReferenceLevel execution = execution_reports_check().first(run);
    EXPECT_TRUE(execution.rows.empty());
    EXPECT_EQ(execution.title, "Контроль форм 0503127 и 0503117");
    EXPECT_EQ(execution.clean, "Расхождений в отчетах 0503117 и 0503127 не обнаружено");
    EXPECT_EQ(captions(execution), (std::vector<std::string>{"Раздел", "Код БК", "План ф.127", "План ф.117",
                                                             "Отклонение", "Факт ф.127", "Факт ф.117", "Отклонение"}));

    // The appendix holds the line as 0503127 has it.
    starter.put(u"eco_cl", {col::eco_st, FlagColumn(u"s_plan"), FlagColumn(u"s_limit")}, {"211|F|F"});
    const Columns codes{col::org_id, col::month_n, col::str_num, col::calc_mark,
                        col::rasd,   col::cst,     col::vid,     col::eco_st};
    Columns of_127 = codes, of_appendix = codes;
    of_127.insert(of_127.end(), {col::plan, col::limit, col::fact});
    of_appendix.insert(of_appendix.end(), {col::c[7], col::c[8], col::c[9]});
    starter.put(u"kras_127", of_127, {"1|3|200|F|0104|9900000110|121|211|100|90|50"});
    starter.put(u"pril4", of_appendix, {"1|3|200|F|0104|9900000110|121|211|100|90|50"});
    const ReferenceCheck appendix = regional_appendix_check();
    const ReferenceLevel first = appendix.first(run), second = appendix.second(run, u"0104 9900000110 121 211"_s);
    EXPECT_TRUE(first.rows.empty());
    EXPECT_EQ(first.title, "Контроль форм 0503127 и Приложения 7 по орг. Школа");
    EXPECT_EQ(first.clean, "Расхождений в отчетах 0503127 и Приложение 7  по орг. Школа не обнаружено");
    EXPECT_EQ(captions(first),
              (std::vector<std::string>{"Код БК", "План ф.127", "План Прил.7", "Отклонение", "Лимиты ф.127",
                                        "Лимиты Прил.7", "Отклонение", "Факт ф.127", "Факт Прил.7", "Отклонение"}));
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(second.title, "Контроль форм 0503127 и Приложения 7 по коду 0104 9900000110 121 211");
    EXPECT_EQ(second.clean, "Расхождений в отчетах 0503127 и Приложение 7 не обнаружено");
    EXPECT_EQ(captions(second).front(), "Наименование орг.");
    EXPECT_EQ(captions(second).size(), 11u);

    // A kopeck of the limits is a difference, found by its code.
    starter.put(u"pril4", of_appendix, {"1|3|200|F|0104|9900000110|121|211|100|90.01|50"});
    EXPECT_EQ(lines_of(appendix.first(run).rows, {col::kod, AmountColumn(u"clim")}),
              Lines{"0104 9900000110 121 211|-0.01"});
}

}  // namespace
}  // namespace zelmina
