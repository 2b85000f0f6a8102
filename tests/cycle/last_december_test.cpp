// The demo's last year, whose December the program has calculated and saved in each role's folder.

#include "last_december/last_december.h"
#include "delivery/working_folder.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/folders.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(LastDecember, IsSavedForEveryOrganisationWhoseBooksARoleKeepsAndItsBalancesBalance) {
    const QTemporaryDir root;
    const QString demo = root.filePath(u"demo"_s), program = root.filePath(u"zelm"_s);
    write_file(program, "program");
    make_working_folder(demo, Edition::demo, program);
    save_last_december(demo);

    const struct {
        demo::Role role;
        std::vector<int> organisations;
    } roles[] = {{demo::Role::chief_administrator, {1, 2, 3, 4}},
                 {demo::Role::financial_body, {demo::financial_body.id}},
                 {demo::Role::school, {demo::school.id}}};
    for (const auto& [role, organisations] : roles) {
        const YearFolder last_year(year_folder_in(resolve_path(demo, demo::folder_of(role)), ZELMINA_YEAR - 1));
        EXPECT_THAT(last_year.read(u"current"), IsEmpty()) << "no session is left open";
        for (const int id : organisations) {
            SCOPED_TRACE(testing::Message() << demo::folder_of(role).toStdString() << ' ' << id);
            const Table balance = last_year.read(u"k_130", {.organisations = {{id}}, .month = 12});
            const auto line = [&](int number, int column) {
                return balance.first(col::c[column], equals(col::str_num, number)).value_or(0);
            };
            EXPECT_NE(line(350, 6), 0);
            EXPECT_EQ(line(350, 6), line(700, 6));
            EXPECT_FALSE(last_year.read(u"kras_127", {.organisations = {{id}}, .month = 12}).empty());
        }
    }

    const YearFolder chief(year_folder_in(resolve_path(demo, u"chief"_s), ZELMINA_YEAR - 1));
    const auto spent = [&](std::vector<int> ids) {
        return chief.read(u"kras_127", {.organisations = ids, .month = 12})
            .sum(col::k_fact, equals(col::str_num, 2000000));
    };
    EXPECT_GT(spent({1, 2, 3, 4}), 0);
    EXPECT_EQ(spent({demo::consolidated_id}), spent({1, 2, 3, 4})) << "the chapter's consolidation is saved too";

    // The chapter's consolidated balance sums its members', so that next year's controls against last year's have it.
    const auto balance_line = [&](const YearFolder& folder, std::vector<int> ids, int line, int column) {
        return folder.read(u"k_130", {.organisations = ids, .month = 12})
            .sum(col::c[column], equals(col::str_num, line));
    };
    for (const int line : {10, 350, 700}) {
        SCOPED_TRACE(line);
        EXPECT_NE(balance_line(chief, {demo::consolidated_id}, line, 6), 0);
        EXPECT_EQ(balance_line(chief, {demo::consolidated_id}, line, 6), balance_line(chief, {1, 2, 3, 4}, line, 6));
    }

    EXPECT_FALSE(chief.read(u"kgr_110", {.organisations = {{demo::consolidated_id}}, .month = 12}).empty());
    for (const QString& separating : {u"k_230"_s, u"g_230"_s, u"klik_110"_s}) {
        EXPECT_THAT(chief.read(separating, {.organisations = {{demo::consolidated_id}}}), IsEmpty())
            << "no separating balance takes the balance's place: " << separating.toStdString();
    }

    // The financial body saves the budget's consolidated reports.
    const YearFolder finance(year_folder_in(resolve_path(demo, u"finance"_s), ZELMINA_YEAR - 1));
    for (const QString& table : {u"mdoh_117"_s, u"mras_117"_s, u"mdoh_124"_s, u"kras_127"_s, u"k_140"_s}) {
        EXPECT_FALSE(finance.read(table, {.organisations = {{demo::budget_id}}, .month = 12}).empty())
            << table.toStdString();
    }
}

}  // namespace
}  // namespace zelmina
