// The demo's last year, whose December the program has calculated and saved in each role's folder.

#include "last_december/last_december.h"
#include "app/form_nodes.h"
#include "app/lookups.h"
#include "delivery/working_folder.h"
#include "reports/engine/creport.h"
#include "reports/engine/registry.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "support/context.h"
#include "support/december.h"
#include "support/folders.h"
#include "support/made_demo.h"
#include "support/tables.h"

namespace zelmina {
namespace {

TEST(LastDecember, IsSavedForEveryOrganisationWhoseBooksARoleKeepsAndItsBalancesBalance) {
    const QTemporaryDir root;
    const QString demo = root.filePath(u"demo"_s), program = root.filePath(u"zelm"_s);
    write_file(program, "program");
    make_working_folder(demo, Edition::demo, {program});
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

    // The institutions sent their founder their December, and the consolidations of their forms sum what they sent:
    // the balance (kept under the kind of the municipal task) closes with theirs in the columns of the task (8) and
    // of the earnings (9), which this year's controls compare with its opening.
    const YearFolder culture(year_folder_in(resolve_path(demo, u"culture"_s), ZELMINA_YEAR - 1));
    const YearFolder sport(year_folder_in(resolve_path(demo, u"sport"_s), ZELMINA_YEAR - 1));
    for (const int line : {10, 170}) {
        for (const int column : {8, 9}) {
            SCOPED_TRACE(testing::Message() << "line " << line << " column " << column);
            const auto closed = [&](const YearFolder& folder, int id) {
                return folder.read(u"k_730", {.organisations = {{id}}, .month = 12})
                    .sum(col::c[column], equals(col::str_num, line));
            };
            const Decimal members = closed(culture, demo::culture_house.id) + closed(sport, demo::sports_school.id);
            EXPECT_NE(members, 0);
            EXPECT_EQ(closed(chief, demo::institutions_assignment_id), members);
        }
    }

    EXPECT_FALSE(chief.read(u"kgr_110", {.organisations = {{demo::consolidated_id}}, .month = 12}).empty());
    for (const QString& separating : {u"k_230"_s, u"g_230"_s, u"klik_110"_s}) {
        EXPECT_THAT(chief.read(separating, {.organisations = {{demo::consolidated_id}}}), IsEmpty())
            << "no separating balance takes the balance's place: " << separating.toStdString();
    }

    // The house of culture's accountant typed the savings of its auctions into its report of them.
    const Table savings = culture.read(u"g4_775", {.organisations = {{demo::culture_house.id}}, .month = 12})
                              .filter(equals(col::calc_mark, false));
    EXPECT_GT(savings.sum(col::c[4]), 0);
    EXPECT_EQ(savings.sum(col::c[4]), savings.sum(col::c[2]) - savings.sum(col::c[3]));

    // The financial body saves the budget's consolidated reports: its execution in 0503117, and no 0503127, which
    // its administrators make.
    const YearFolder finance(year_folder_in(resolve_path(demo, u"finance"_s), ZELMINA_YEAR - 1));
    for (const QString& table : {u"mdoh_117"_s, u"mras_117"_s, u"mdoh_124"_s, u"k_140"_s}) {
        EXPECT_FALSE(finance.read(table, {.organisations = {{demo::budget_id}}, .month = 12}).empty())
            << table.toStdString();
    }
    EXPECT_THAT(finance.read(u"kras_127", {.organisations = {{demo::budget_id}}, .month = 12}), IsEmpty());

    // This December it holds the administration's package: the chapter's 0503127 with its totals, its eight incomes
    // planned at 3 842 000 + 1 183 000 + 554 000 + 757 000 + 149 000 + 2 060 000 + 32 451 000 + 788 000, while the
    // chief administrator's own folder keeps its December unmade; and the tax office's 0503127, totalled.
    const YearFolder received(year_folder_in(resolve_path(demo, u"finance"_s)));
    const auto planned = [&](int id) {
        return received.read(u"kdoh_127", {.organisations = {{id}}, .month = 12})
            .first(col::plan, equals(col::str_num, 1000100));
    };
    EXPECT_EQ(planned(demo::administration.id), 41'784'000);
    EXPECT_EQ(planned(demo::tax_service.id), 50'926'000);
    EXPECT_FALSE(received.read(u"kras_128", {.organisations = {{demo::administration.id}}, .month = 12}).empty());
    EXPECT_THAT(YearFolder(year_folder_in(resolve_path(demo, u"chief"_s))).read(u"kdoh_127", {.month = 12}), IsEmpty());
}

// The reports that reach the financial body delivered open as they were saved, with their total lines: none of the
// district budget's opens as changed, nor any that a settlement's budget or the administration's package brought.
TEST(LastDecember, TheBudgetsDeliveredReportsOpenAsTheirSendersSavedThem) {
    TestContext<MadeDemo> demo(demo::Role::financial_body);
    demo.context.settings.qmembase.month_bas = 12;
    const auto opens_changed = [&](const FormRow& form, int id) {
        const auto report = make_report(demo.context, form, {id, 12, Caller::window});
        report->load();
        return report->changed();
    };
    const QStringList delivered{u"b_0503120"_s, u"s_0503120"_s, u"0503121"_s, u"0503110"_s};
    for (const QString& form : delivered) {
        const FormRow& report = demo.context.forms().at(form);
        EXPECT_THAT(read_if_present(demo.folder(), report.param_str, {.organisations = {{demo::budget_id}}}),
                    testing::Not(IsEmpty()))
            << form.toStdString();
        EXPECT_FALSE(opens_changed(report, demo::budget_id)) << form.toStdString();
    }
    Lines changed;
    for (const int id : {demo::settlements[0].id, demo::settlements[1].id, demo::administration.id}) {
        for (const FormRow& form : demo.context.forms().rows()) {
            if (!form.is_report() || !form.form_inc) continue;
            const Table saved = read_if_present(demo.folder(), form.param_str, {.organisations = {{id}}, .month = 12});
            if (!saved.any([&](ConstRow row) { return form.selector.matches(row); })) continue;
            if (opens_changed(form, id)) changed.push_back(std::to_string(id) + ' ' + form.form_num.toStdString());
        }
    }
    EXPECT_THAT(changed, IsEmpty());
}

// The saving of each line is what was put to competition less what the contracts took; one typed before stays, and
// a line that saved nothing keeps 0. The account totals carry the savings, the whole form's total column 2 alone.
TEST(LastDecember, TheAccountantTypesTheSavingsOfCompetitiveProcurement) {
    DemoContext culture(demo::Role::culture_house);
    culture.context.settings.qmembase.month_bas = 12;
    const int house = demo::culture_house.id;
    const TextColumn kodbk{u"kodbk"};
    const Columns saved{col::org_id, col::month_n, col::rasdel, col::str_num, col::chet,
                        kodbk,       col::c[2],    col::c[3],   col::c[4],    col::calc_mark};
    const std::string works = "90100000000000000244", of = std::to_string(house);
    culture.put(
        u"g4_775", saved,
        {of + "|12|2|1|450217310|" + works + "|200|184.5|0|F", of + "|12|2|1|450217226|" + works + "|80|60|5|F",
         of + "|12|2|1|450217225|" + works + "|50|50|0|F", of + "|12|3|1|450217610|00000000000000000610|10|8|0|F",
         // another month's report is not this one
         of + "|11|2|1|450217310|" + works + "|70|60|0|F"});

    type_competitive_savings(culture.context, house, 12);

    const Table december = culture.folder().read(u"g4_775", {.organisations = {{house}}, .month = 12});
    EXPECT_THAT(
        lines_of(december, {col::rasdel, col::chet, kodbk, col::c[2], col::c[3], col::c[4]}),
        ElementsAre("2|450217225|" + works + "|50|50|0", "2|450217225|Итого по коду счета:|50|50|0",
                    "2|450217226|" + works + "|80|60|5", "2|450217226|Итого по коду счета:|80|60|5",
                    "2|450217310|" + works + "|200|184.5|15.5", "2|450217310|Итого по коду счета:|200|184.5|15.5",
                    "3|450217610|00000000000000000610|10|8|2", "9|Всего||340|0|0"));
    EXPECT_EQ(culture.folder().read(u"g4_775", {.organisations = {{house}}, .month = 11}).sum(col::c[4]), 0);
}

// Last year the financial body guaranteed the water company's loan of 3 000 000, which this year's books open with on
// the off-balance account 11. Its certificate puts the account on the line of all guarantees and waits for it to be
// spread; the accountant lists it as a municipal guarantee, and the budget's certificate, which sums those of its
// administrators, shows it on that line at the start and at the end of the year.
TEST(LastDecember, TheFinancialBodysGuaranteeIsListedAsMunicipalAndReachesTheBudgetsBalance) {
    DemoContext finance(demo::Role::financial_body);
    Context& context = finance.context;
    context.settings.qmembase.month_bas = 12;
    const auto guarantees = [&](QStringView table, int org_id) {
        const Table saved = finance.folder().read(table, {.organisations = {{org_id}}, .month = 12});
        return lines_of(saved.filter([](ConstRow row) { return one_of(row[col::str_num], 110, 111, 112); }),
                        {col::str_num, col::c[4], col::c[5]});
    };

    save_december_of(context, std::array{demo::financial_body});
    EXPECT_THAT(guarantees(u"g_130", demo::financial_body.id),
                ElementsAre("110|3000000|3000000", "111|0|0", "112|0|0"));

    spread_guarantees(context, demo::financial_body.id, 12);
    EXPECT_THAT(guarantees(u"g_130", demo::financial_body.id),
                ElementsAre("110|3000000|3000000", "111|0|0", "112|3000000|3000000"));

    save_december_forms(context, demo::budget_id, {u"s_0503120"});
    EXPECT_THAT(guarantees(u"g_120", demo::budget_id),
                ElementsAre("110|3000000|3000000", "111|0|0", "112|3000000|3000000"));
}

// The financial body's forms of strict accountability, one rouble a form, on its off-balance account 03: last year
// opened with 900 in its safe. Each year it receives 1 000 in February and issues 300 in March and 400 in September, so
// last year ends with 900 + 1 000 - 300 - 400 = 1 200, this year's March with 1 200 + 1 000 - 300 = 1 900 and this
// December with 1 900 - 400 = 1 500. Its certificate of last December lists them on line 30, and so does the budget's,
// which sums those of its administrators, of each month made: as the financial body's folder receives it, and the
// folder that consolidates the territory.
TEST(LastDecember, TheFinancialBodysFormsOfStrictAccountabilityReachTheBudgetsBalanceInEveryMonthMade) {
    const MadeDemo made(demo::Role::financial_body);
    const QString finance = made.path_of(demo::Role::financial_body), budgets = made.path_of(demo::Role::budgets);
    const int this_year = ZELMINA_YEAR, last_year = this_year - 1;
    const struct {
        QString folder;
        int year;
        int month;
        QStringView table;
        int org_id;
        const char* line;
    } cases[] = {
        {finance, last_year, 12, u"g_130", demo::financial_body.id, "30|900|1200"},
        {finance, last_year, 12, u"g_120", demo::budget_id, "30|900|1200"},
        {finance, this_year, 3, u"g_120", demo::budget_id, "30|1200|1900"},
        {finance, this_year, 12, u"g_120", demo::budget_id, "30|1200|1500"},
        {budgets, last_year, 12, u"g_120", demo::budget_id, "30|900|1200"},
        {budgets, this_year, 3, u"g_120", demo::budget_id, "30|1200|1900"},
        {budgets, this_year, 12, u"g_120", demo::budget_id, "30|1200|1500"},
    };
    for (const auto& [folder, year, month, table, org_id, line] : cases) {
        SCOPED_TRACE(testing::Message() << folder.toStdString() << ' ' << year << ' ' << month << ' ' << org_id);
        const YearFolder saved(year_folder_in(folder, year));
        const Table rows = saved.read(table, {.organisations = {{org_id}}, .month = month});
        EXPECT_THAT(lines_of(rows.filter(equals(col::str_num, 30)), {col::str_num, col::c[4], col::c[5]}),
                    ElementsAre(line));
    }
}

// One year folder of a role's working folder, for TestContext<YearOfRole>.
class YearOfRole {
public:
    YearOfRole(QString path, int year) : path_(std::move(path)), year_(year) {}

    QString path() const { return path_; }
    QString year_path() const { return year_folder_in(path_, year_); }
    QString postings_path() const { return postings_folder_in(path_); }

private:
    QString path_;
    int year_;
};

// What each role's folder of the demo holds, of either year, of a form that its main window does not offer the
// organisation: "folder year org_id form".
Lines forms_not_offered(const MadeDemo& demo) {
    Lines found;
    for (const demo::Role role : demo::roles) {
        for (const int year : {ZELMINA_YEAR - 1, ZELMINA_YEAR}) {
            TestContext<YearOfRole> station(demo.path_of(role), year);
            const Context& context = station.context;
            std::map<int, OfferedForms> offered;
            for (const Organisation& one : Organisations(context.folder()).all())
                offered.try_emplace(one.id, context, one);
            for (const FormRow& form : context.forms().rows()) {
                if (!form.is_report()) continue;
                std::set<int> whose;
                for (ConstRow row : read_if_present(context.folder(), form.param_str)) {
                    if (form.selector.matches(row)) whose.insert(row[col::org_id]);
                }
                for (const int id : whose) {
                    const auto at = offered.find(id);
                    if (at == offered.end() || !at->second.offers(form))
                        found.push_back(demo::folder_of(role).toStdString() + ' ' + std::to_string(year) + ' ' +
                                        std::to_string(id) + ' ' + form.form_num.toStdString());
                }
            }
        }
    }
    return found;
}

// Every role's folder holds for each organisation only the forms that the main window offers it there: neither the
// district budget nor the chapter's consolidation has a balance of an institution, and the budget has no report of an
// administrator on the execution of the budget.
TEST(LastDecember, EveryRoleHoldsOnlyTheFormsThatItsListOffersEachOrganisation) {
    EXPECT_THAT(forms_not_offered(MadeDemo()), IsEmpty());
}

}  // namespace
}  // namespace zelmina
