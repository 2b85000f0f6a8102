// Which of the budget's reference checks the page offers, and under which caption.

#include <gmock/gmock.h>

#include "app/organisation_types.h"
#include "calc/columns.h"
#include "support/context.h"
#include "ui/control/references/reference_checks.h"

namespace zelmina {
namespace {

struct Case {
    const char* kind;
    OrganisationType type;
    int budget_kind;
    const char* chosen_inn;
    bool consolidated_node;
    // The captions shown, of 127-387, 110.Итоги, 324-125, 127-128, 127-прил.7 and 117-127; "" where hidden.
    std::array<const char*, 6> captions;
};

TEST(ReferenceFaces, TheBudgetsChecksFollowTheKindTheTypeAndTheChosenOrganisation) {
    using enum OrganisationType;
    const std::array checks{reference_lines_check(),    closing_totals_check(),    targeted_transfers_check(),
                            obligations_report_check(), regional_appendix_check(), execution_reports_check()};
    for (const Case& c : std::vector<Case>{
             {"БД",
              chief_administrator,
              1,
              "",
              false,
              {"127-387", "110.Итоги", "324-125", "127-128", "127-прил.7", ""}},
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
         }) {
        const ReferenceSituation situation{.kind = QString::fromUtf8(c.kind),
                                           .type = c.type,
                                           .budget_kind = c.budget_kind,
                                           .chosen_inn = QString::fromUtf8(c.chosen_inn),
                                           .own_inn = u"9801000062"_s,
                                           .budget_code = u"9801"_s,
                                           .consolidated_node = c.consolidated_node,
                                           .reference_from_124 = true};
        for (std::size_t at = 0; at < checks.size(); ++at) {
            const ButtonFace face = checks[at].face(situation);
            EXPECT_EQ(face.shown ? face.caption.toStdString() : std::string(), c.captions[at])
                << c.kind << ' ' << int(c.type) << ' ' << c.chosen_inn;
        }
    }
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

}  // namespace
}  // namespace zelmina
