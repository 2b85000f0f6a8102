// The acts of the month's reports against the treasury's files.

#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "base/amount_text.h"
#include "base/code_page.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "control/treasury/acts.h"
#include "control/treasury/cash_act.h"
#include "control/treasury/krista_act.h"
#include "control/treasury/levels_act.h"
#include "control/treasury/municipalities.h"
#include "delivery/demo/krista_reports.h"
#include "delivery/demo/treasury_reports.h"
#include "platform/workbook.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "support/december.h"
#include "support/office.h"

namespace zelmina {
namespace {

using namespace act_col;
using testing::ElementsAre;
using testing::IsEmpty;

void write_file(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

TEST(ActKeys, TotalsBlankingAndTableNames) {
    EXPECT_TRUE(is_total_key(income_total));
    EXPECT_TRUE(is_total_key(execution_result));
    EXPECT_FALSE(is_total_key(u"00010102010011000110"));
    // The sub-kind goes, the analytic group stays; a total keeps its key.
    EXPECT_EQ(without_sub_kind(u"18210102010011000110"_s), u"18210102010010000110");
    EXPECT_EQ(without_sub_kind(sources_total), sources_total);
    EXPECT_EQ(administrator_part(u"182", false), u"000");
    EXPECT_EQ(administrator_part(u"182", true), u"182");
    EXPECT_EQ(act_table(ActKind::cash, 12, 2024), u"akt1224");
    EXPECT_EQ(act_table(ActKind::levels, 3, 2026), u"aktsv0326");
    EXPECT_EQ(act_table(ActKind::krista, 1, 2026), u"aktkr0126");
}

// The treasury's workbook of these rows on its first sheet, which the file dialog of `station` will give; the rows are
// made as wide as the widest.
void will_choose_workbook(StarterContext& station, const QString& name, CellBlock cells) {
    const QString book = station.context.TmpDir() + u'/' + name;
    std::size_t width = 0;
    for (const auto& row : cells) width = std::max(width, row.size());
    for (auto& row : cells) row.resize(width);
    const Workbook workbook = Workbook::create();
    workbook.sheet(1).write(1, 1, cells);
    workbook.save(book);
    station.dialogs.will_choose(book);
}

// A financial body whose budget (organisation 1) has reported three codes, and a district school (2).
struct Office : StarterContext {
    explicit Office(bool asks_for_sources = true) {
        context.settings.qmembase.month_bas = 3;
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "9801";
        const QString own = SupportKinds(folder()).b_plat_mark();
        put(u"org",
            {col::id, col::inn, col::plat_mark, TextColumn(u"krn"), TextColumn(u"full_name"), TextColumn(u"okato")},
            {"1|9801|" + own.toStdString() + "|0|Бюджет района|98601000", "2|22|" + own.toStdString() + "|2|Школа|"});
        put(u"templ17", {scheme_col::voc_kodp}, {"T"});
        put(u"mdoh_117", {col::org_id, col::month_n, col::kod, col::fact},
            {"1|3|18210102010011000110|1000.00", "1|3|18210102010012100110|20.00", "1|2|18210102010011000110|5.00"});
        put(u"mras_117",
            {col::org_id, col::month_n, col::str_num, col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::fact},
            {"1|3|2000100|901|0104|9900000110|121||700.00", "1|3|4500000||||||320.00"});
        put(u"mist_117", {col::org_id, col::month_n, col::kod}, {});
        if (asks_for_sources) dialogs.will_answer("ИФДБ", Answer::yes);
    }

    QString treasury_file(const QString& text) {
        const QString path = context.TmpDir() + u"/f151.txt"_s;
        write_file(path, text);
        return path;
    }

    void will_choose_workbook(const QString& name, CellBlock cells) {
        zelmina::will_choose_workbook(*this, name, std::move(cells));
    }

    // A chief administrator of a district whose 0503127 reports these expenses (organisation, month, the code's
    // parts, plan, limit and execution), its administrator left out of its codes.
    void reports_expenses_as_chief_administrator(const Lines& expenses) {
        context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::municipal_district);
        put(u"templ27", {scheme_col::voc_adm}, {"F"});
        put(u"kras_127",
            {col::org_id, col::month_n, col::ved, col::rasd, col::cst, col::vid, col::eco_st, col::plan, act_col::limit,
             col::k_fact},
            expenses);
    }

    std::optional<Act> act(TreasurySource source = TreasurySource::text, int org_id = 0) {
        return cash_act(context, {.org_id = org_id,
                                  .source = source,
                                  .start_folder = u"/start"_s,
                                  .remember_folder = [this](const QString& folder) { remembered = folder; }});
    }

    QString remembered;
};

// An act opens on its first row that deviates: of levels that cancel out in the sums, too.
TEST(ActKeys, TheFirstDeviationIsOfTheSumsOrOfAnyLevel) {
    Table levels{amount_field(otkl0), amount_field(otkl_of[0]), amount_field(otkl_of[1])};
    levels.append({{otkl0, 0}, {otkl_of[0], 0}, {otkl_of[1], 0}});
    levels.append(
        {{otkl0, 0}, {otkl_of[0], Decimal::parse(u"0.01").value()}, {otkl_of[1], Decimal::parse(u"-0.01").value()}});
    levels.append({{otkl0, 7}, {otkl_of[0], 7}, {otkl_of[1], 0}});
    EXPECT_EQ(first_deviation(levels), 1u);

    Table cash{amount_field(otkl), amount_field(col::fact)};
    cash.append({{otkl, 0}, {col::fact, 5}});
    cash.append({{otkl, -3}, {col::fact, 0}});
    EXPECT_EQ(first_deviation(cash), 1u);
    cash[1][otkl] = 0;
    EXPECT_EQ(first_deviation(cash), std::nullopt);
}

TEST(CashAct, PutsBothSidesOfEachKeyTogetherAndStoresTheOrganisationsBlock) {
    Office office;
    // The income codes differ in their sub-kind only, and meet under one key; the 210 line with stars is no total.
    const QString text =
        u"RD1|010|***|0|1020.01|0|0\n"
        "RD1|101|18210102010011000110|0|1 000,00|0|0\n"
        "RD1|101|18210102010013000110|0|20.01|0|0\n"
        "RD2|200|***|0|700.00|0|0\n"
        "RD2|210|***|0|5.00|0|0\n"
        "RD2|211|90101049900000110121|0|700.00|0|0\n"
        "RD2|450||0|320.01|0|0\n"
        "RD3|500|***|0|0|0|0\n"_s;
    office.dialogs.will_choose(office.treasury_file(text));
    const std::optional<Act> act = office.act();
    ASSERT_TRUE(act);
    ASSERT_EQ(office.dialogs.path_requests.size(), 1u);
    EXPECT_EQ(office.dialogs.path_requests[0].title, u"Выбор файла отчета 0503151");
    EXPECT_EQ(office.dialogs.path_requests[0].button, u"Выбрать");
    EXPECT_EQ(act->title, u"Акт сверки показателей бюджетной отчетности на 01.04.2026 по организации: Бюджет района");
    const Lines expected{"1| ДОХОДЫ ВСЕГО|1020|1020.01|-0.01|1", "1|00010102010010000110|1020|1020.01|-0.01|",
                         "2| РАСХОДЫ ВСЕГО|700|700|0|1", "2|00001049900000110121|700|700|0|",
                         "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|320|320.01|-0.01|1"};
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, col::fact, sumofk, otkl, pr}), expected);
    EXPECT_EQ(lines_of(office.folder().read(u"akt0326"), {col::org_id, col::kod}).size(), 5u);

    // The school's act leaves the budget's where it is.
    office.dialogs.will_answer("Доходы", Answer::yes);
    office.dialogs.will_answer("Расходы", Answer::yes);
    office.dialogs.will_answer("ИФДБ", Answer::yes);
    const std::optional<Act> school = office.act(TreasurySource::typed, 2);
    ASSERT_TRUE(school);
    EXPECT_THAT(school->rows.size(), 0u);
    EXPECT_EQ(office.folder().read(u"akt0326").count(equals(col::org_id, 1)), 5u);

    // Reopened without a new reckoning, the stored act comes back as it was.
    office.dialogs.will_answer("существует", Answer::no);
    const std::optional<Act> again = office.act();
    ASSERT_TRUE(again);
    EXPECT_EQ(lines_of(again->rows, {col::rasdel, col::kod, col::fact, sumofk, otkl, pr}), expected);

    // Both times the working copy marks the totals and the result, so that a column's sum counts each code once;
    // the file keeps no such mark.
    for (const Act* shown : {&*act, &*again}) {
        EXPECT_EQ(shown->rows.sum(col::fact, [](ConstRow row) { return !row[col::calc_mark]; }), 1720);
        EXPECT_EQ(shown->rows.count(equals(col::calc_mark, true)), 3u);
    }
    EXPECT_FALSE(office.folder().read(u"akt0326").has(col::calc_mark));
}

TEST(CashAct, ManualEntryShowsTheReportAsDeviationAndACancelledChoiceWritesNothing) {
    Office office;
    const std::optional<Act> typed = office.act(TreasurySource::typed);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->rows.sum(otkl, [](ConstRow row) { return row[pr].isEmpty(); }), 1720.00_dec);

    office.dialogs.will_answer("ИФДБ", Answer::yes);
    office.dialogs.will_choose(std::nullopt);
    office.folder().transact([](Transaction& change) { change.drop(u"akt0326"); });
    EXPECT_FALSE(office.act(TreasurySource::rd5));
    EXPECT_FALSE(office.folder().has(u"akt0326"));
    EXPECT_TRUE(office.remembered.isEmpty());

    office.dialogs.will_answer("ИФДБ", Answer::yes);
    EXPECT_FALSE(office.act(TreasurySource::ks7));
    EXPECT_THAT(office.dialogs.messages, ElementsAre("Возврат: Выберите источник отчета 0503151"));
}

TEST(CashAct, ADamagedActFileIsSetAsideAndTheActReckonedAgain) {
    Office office;
    ASSERT_TRUE(office.act(TreasurySource::typed));
    QFile stored(office.files.year_path() + u"/akt0326.dbf"_s);
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    stored.resize(40);
    stored.close();

    office.dialogs.will_answer("ИФДБ", Answer::yes);
    ASSERT_TRUE(office.act(TreasurySource::typed));
    ASSERT_EQ(office.dialogs.messages.size(), 1u);
    EXPECT_THAT(office.dialogs.messages[0], testing::HasSubstr("akt0326.bad"));
    EXPECT_EQ(QFile(office.files.year_path() + u"/akt0326.bad"_s).size(), 40);
    EXPECT_EQ(office.folder().read(u"akt0326").size(), 5u);
}

TEST(CashAct, HandsTheFolderOfTheChosenFileOnToBeRemembered) {
    Office office;
    office.dialogs.will_choose(office.treasury_file(u"RD1|010|***|0|1020.00|0|0\n"_s));
    ASSERT_TRUE(office.act());
    EXPECT_EQ(office.remembered, office.context.TmpDir());
}

// The demo's budget reconciled with a treasury file that agrees with its 0503117 but for one kopeck.
TEST(CashAct, FindsAKopeckInTheDemosBudget) {
    DemoContext finance(demo::Role::financial_body);
    save_the_budgets_december_execution(finance.context, finance.dialogs);
    Context& context = finance.context;

    const std::optional<Act> typed = cash_act(context, {.source = TreasurySource::typed});
    ASSERT_TRUE(typed);
    const auto line = [](ConstRow row, const Decimal& amount) {
        const int section = row[col::rasdel];
        const QString kod = row[col::kod];
        const QString code = kod == income_total       ? u"|010|***"_s
                             : kod == expense_total    ? u"|200|***"_s
                             : kod == execution_result ? u"|450|"_s
                             : kod == sources_total    ? u"|500|***"_s
                                                       : u"|100|"_s + kod;
        return u"RD%1%2|0|%3|0|0\n"_s.arg(section).arg(code, amount.to_string());
    };
    QString text;
    bool planted = false;
    for (ConstRow row : typed->rows) {
        Decimal amount = row[col::fact];
        const bool first_code = !planted && row[col::rasdel] == 1 && !is_total_key(row[col::kod]);
        const bool follows = row[col::kod] == income_total || row[col::kod] == execution_result;
        if (first_code || follows) amount += 0.01_dec;
        planted = planted || first_code;
        text += line(row, amount);
    }
    ASSERT_TRUE(planted);
    const QString path = context.TmpDir() + u"/f151.txt"_s;
    write_file(path, text);

    finance.dialogs.will_answer("существует", Answer::yes);
    finance.dialogs.will_choose(path);
    const std::optional<Act> act = cash_act(context, {.source = TreasurySource::text});
    ASSERT_TRUE(act);
    const Table deviating = act->rows.filter([](ConstRow row) { return row[otkl] != 0; });
    EXPECT_EQ(lines_of(deviating, {otkl}), Lines(3, "-0.01"));
    EXPECT_EQ(deviating[0][col::kod], income_total);
    EXPECT_EQ(deviating[2][col::kod], execution_result);
}

// The 0503151 that the demo's treasury office sends the financial body reads the budget's account: what came in
// agrees with the budget's 0503117 of December line by line, and so do the payments of the financial body's own
// chapter, among them the transfers to the two settlements (350 000 and 700 000).
TEST(CashAct, TheDemosTreasuryReportAgreesWithTheBudgetsAndAKopeckInItIsFound) {
    DemoContext finance(demo::Role::financial_body);
    save_the_budgets_december_execution(finance.context, finance.dialogs);
    Context& context = finance.context;

    const QString delivered = demo::treasury_folder_in(finance.files.path()) + u'/' + demo::cash_report_name();
    ASSERT_TRUE(QFile::exists(delivered));
    // Read in another layout the file gives no amount: the act is refused, not stored empty.
    finance.dialogs.will_choose(delivered);
    EXPECT_FALSE(cash_act(context, {.source = TreasurySource::rd5}));
    ASSERT_EQ(finance.dialogs.messages.size(), 1u);
    EXPECT_THAT(finance.dialogs.messages.back(), HasSubstr("нет сумм отчета казначейства в виде «rd5»"));
    finance.dialogs.messages.clear();
    finance.dialogs.will_choose(delivered);
    const std::optional<Act> act = cash_act(context, {.source = TreasurySource::text});
    ASSERT_TRUE(act);
    EXPECT_THAT(finance.dialogs.messages, IsEmpty());
    const Table income = act->rows.filter(equals(col::rasdel, 1));
    EXPECT_GT(income.size(), 5u);
    EXPECT_EQ(income.count([](ConstRow row) { return row[otkl] != 0 || row[col::fact] == 0; }), 0u);
    const Table own = act->rows.filter(
        [](ConstRow row) { return row[col::rasdel] == 2 && QString(row[col::kod]).startsWith(u"992"); });
    EXPECT_GT(own.size(), 5u);
    EXPECT_EQ(own.count([](ConstRow row) { return row[otkl] != 0 || row[col::fact] == 0; }), 0u);
    EXPECT_EQ(lines_of(own.filter(equals(col::kod, u"99214039900000540540"_s)), {col::fact, sumofk}),
              Lines{"1050000|1050000"});
    const auto borrowed = [&](const QString& kind) {
        return lines_of(act->rows.filter(equals(col::kod, u"90101020000050000"_s + kind)), {col::fact, sumofk, otkl});
    };
    EXPECT_EQ(borrowed(u"710"_s), Lines{"1500000|1500000|0"});
    EXPECT_EQ(borrowed(u"810"_s), Lines{"-900000|-900000|0"});

    // The treasury counted a kopeck more of the taxes: their line deviates, and the file's own total does not.
    QFile file(delivered);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(file.readAll());
    file.close();
    QStringList lines = text.split(u"\r\n"_s);
    const auto taxes = std::ranges::find_if(lines, [](const QString& line) { return line.startsWith(u"RD1|010|182"); });
    ASSERT_NE(taxes, lines.end());
    QStringList fields = taxes->split(u'|');
    fields[4] = (*amount_in_text(fields[4]) + 0.01_dec).to_string();
    *taxes = fields.join(u'|');
    text = lines.join(u"\r\n"_s);
    const QString changed = context.TmpDir() + u"/f151.txt"_s;
    write_file(changed, text);
    finance.dialogs.will_answer("существует", Answer::yes);
    finance.dialogs.will_choose(changed);
    const std::optional<Act> again = cash_act(context, {.source = TreasurySource::text});
    ASSERT_TRUE(again);
    const Table deviating = again->rows.filter([](ConstRow row) { return row[otkl] != 0; });
    const Table deviating_income = deviating.filter(equals(col::rasdel, 1));
    EXPECT_EQ(lines_of(deviating_income, {otkl}), Lines{"-0.01"});
    EXPECT_TRUE(QString(deviating_income[0][col::kod]).endsWith(u"10102010010000110"));
    EXPECT_EQ(deviating.size(), act->rows.count([](ConstRow row) { return row[otkl] != 0; }) + 1);
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace act_col;

// The budget 1005 of a district, whose 0503317 has an income and an expense code.
struct District : StarterContext {
    District() {
        context.settings.qmembase.month_bas = 3;
        context.settings.qmembase.set_type(OrganisationType::financial_body, BudgetLevel::municipal_district);
        context.settings.qmembud.kodb_bud = "1005";
        const std::string own = SupportKinds(folder()).b_plat_mark().toStdString();
        put(u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"krn")}, {"1|1005|" + own + "|0"});
        put(u"prim2", {TextColumn(u"krn"), col::k_name}, {"1005|Верхнеозерский район", "1005|Верхнеозерск"});
        const Columns columns{col::org_id, col::month_n, col::str317, col::kod, col::c[26], col::c[27], col::c[28]};
        put(u"kdoh_317", columns, {"1|3|10|18210102010011000110|100|20|5"});
        put(u"kras_317", columns, {"1|3|200|00001049900000110121|70|0|0"});
        put(u"kist_317", columns, {});
    }

    std::optional<Act> act(TreasurySource source) {
        dialogs.will_answer("ИФДБ", Answer::yes);
        return levels_act(context, {.source = source});
    }

    // The treasury's text, as a file of the temporary folder that the file dialog will choose.
    void will_choose_text(const QString& text) {
        const QString path = context.TmpDir() + u"/ks7.txt"_s;
        write_file(path, text);
        dialogs.will_choose(path);
    }
};

const Columns level_deviations{col::rasdel, col::kod, otkl_of[0], otkl_of[1], otkl_of[2], otkl0, pr, npp};

// The file writes the sources without their administrator, and the report's sources of administrator 920 meet them.
TEST(LevelsAct, PutsEachLevelOfTheTreasurysFileBesideTheReportsAndRecountsWhatIsTyped) {
    District district;
    district.put(u"kist_317", {col::org_id, col::month_n, col::str317, col::kod, col::c[26], col::c[27], col::c[28]},
                 {"1|3|710|92001050201050000510|-30|-20|-5"});
    district.will_choose_text(
        u"KS_DOH|010||0|0|0|0|0|0|100|20|5\n"
        "KS_DOH|101|18210102010013000110|0|0|0|0|0|0|100|20|4.99\n"
        "KS_RAS|200||0|0|0|0|0|0|70|0|0\n"
        "KS_RAS|211|00001049900000110121|0|0|0|0|0|0|70|0|0\n"
        "KS_RAS|450||0|0|0|0|0|0|30|20|5\n"
        "KS_IST|500||0|0|0|0|0|0|-30|-20|-5\n"
        "KS_IST|710|00001050201050000510|0|0|0|0|0|0|-30|-20|-5\n"_s);
    const std::optional<Act> act = levels_act(district.context, {.source = TreasurySource::ks7});
    ASSERT_TRUE(act);
    ASSERT_EQ(district.dialogs.path_requests.size(), 1u);
    EXPECT_EQ(district.dialogs.path_requests[0].title, u"Выбор файла отчета 0503152");
    EXPECT_EQ(district.dialogs.path_requests[0].button, u"Выбрать");
    EXPECT_EQ(act->title, u"Акт сверки показателей бюджетной отчетности на 01.04.2026 по Верхнеозерскому району");
    EXPECT_EQ(lines_of(act->rows, level_deviations),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0|0|0|1|         1", "1|18210102010010000110|0|0|0.01|0.01||         2",
                     "2| РАСХОДЫ ВСЕГО|0|0|0|0|1|         3", "2|00001049900000110121|0|0|0|0||         4",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|0|0|0|0|1|         5", "3| ИФДБ ВСЕГО|0|0|0|0|1|         6",
                     "3|00001050201050000510|0|0|0|0||         7"}));

    // The user types the treasury's amount of the rural settlements over and recounts: the totals follow.
    Table typed = act->rows;
    typed[1][sumofk_of[2]] = 5;
    typed[0][sumofk_of[2]] = 1;
    const Table recounted = recount_levels_act(district.context, typed);
    EXPECT_EQ(recounted.count([](ConstRow row) { return row[otkl0] != 0; }), 0u);
    EXPECT_EQ(district.folder().read(u"aktsv0326").count(equals(col::calc_mark, true)), 4u);
}

// With «С подвидами доходов» ticked an income keeps its sub-kind on both sides of either act: two codes that differ
// in it alone do not meet, and each shows whole as a deviation, while the totals agree.
TEST(ActKeys, WithTheSubKindsTheIncomesOfTwoSubKindsStayApartInEitherAct) {
    Office office;
    office.dialogs.will_choose(
        office.treasury_file(u"RD1|010|***|0|1020.00|0|0\n"
                             "RD1|101|18210102010011000110|0|1000.00|0|0\n"
                             "RD1|101|18210102010013000110|0|20.00|0|0\n"_s));
    const std::optional<Act> cash = cash_act(office.context, {.source = TreasurySource::text, .keeps_sub_kind = true});
    ASSERT_TRUE(cash);
    EXPECT_EQ(lines_of(cash->rows.filter(equals(col::rasdel, 1)), {col::kod, col::fact, sumofk, otkl}),
              (Lines{" ДОХОДЫ ВСЕГО|1020|1020|0", "00010102010011000110|1000|1000|0", "00010102010012100110|20|0|20",
                     "00010102010013000110|0|20|-20"}));

    District district;
    district.will_choose_text(
        u"KS_DOH|010||0|0|0|0|0|0|100|20|5\n"
        "KS_DOH|101|18210102010013000110|0|0|0|0|0|0|100|20|5\n"_s);
    district.dialogs.will_answer("ИФДБ", Answer::yes);
    const std::optional<Act> levels =
        levels_act(district.context, {.source = TreasurySource::ks7, .keeps_sub_kind = true});
    ASSERT_TRUE(levels);
    EXPECT_EQ(lines_of(levels->rows.filter(equals(col::rasdel, 1)), level_deviations),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0|0|0|1|         1", "1|18210102010011000110|100|20|5|125||         2",
                     "1|18210102010013000110|-100|-20|-5|-125||         3"}));
}

// Without income the act has no result of execution, and recounting its totals makes none: the expenses alone
// would show as a result of -70 that neither report holds.
TEST(LevelsAct, RecountingTotalsAddsNoResultThatTheActLacks) {
    District district;
    district.put(u"kdoh_317", {col::org_id, col::month_n, col::str317, col::kod, col::c[26]}, {});
    district.dialogs.will_answer("Доходы", Answer::yes);
    const std::optional<Act> act = district.act(TreasurySource::typed);
    ASSERT_TRUE(act);
    const Columns shown{col::rasdel, col::kod, col::fact, sumofk, otkl0};
    ASSERT_EQ(lines_of(act->rows, shown), (Lines{"2| РАСХОДЫ ВСЕГО|70|0|70", "2|00001049900000110121|70|0|70"}));

    Table typed = act->rows;
    typed[1][sumofk_of[0]] = 70;
    const Table recounted = recount_levels_act(district.context, typed);
    const Lines expected{"2| РАСХОДЫ ВСЕГО|70|70|0", "2|00001049900000110121|70|70|0"};
    EXPECT_EQ(lines_of(recounted, shown), expected);
    EXPECT_EQ(lines_of(district.folder().read(u"aktsv0326"), shown), expected);
}

// The treasury's text gives the total of the sources alone, and the district's 0503317 has no sources: the act shows
// the total by itself. Recounting the totals from the codes leaves it in the act at 0, as the file stores it.
TEST(LevelsAct, RecountingTotalsKeepsATotalWhoseSectionHasNoCode) {
    District district;
    district.will_choose_text(u"KS_IST|500||0|0|0|0|0|0|-30|-20|-5\n"_s);
    const std::optional<Act> act = district.act(TreasurySource::ks7);
    ASSERT_TRUE(act);
    const Columns shown{col::rasdel, col::kod, col::fact, sumofk, otkl0};
    ASSERT_EQ(lines_of(act->rows.filter(equals(col::rasdel, 3)), shown), (Lines{"3| ИФДБ ВСЕГО|0|-55|55"}));

    const Table recounted = recount_levels_act(district.context, act->rows);
    const Lines expected{
        "1| ДОХОДЫ ВСЕГО|125|0|125",      "1|18210102010010000110|125|0|125",       "2| РАСХОДЫ ВСЕГО|70|0|70",
        "2|00001049900000110121|70|0|70", "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|55|0|55", "3| ИФДБ ВСЕГО|0|0|0"};
    EXPECT_EQ(lines_of(recounted, shown), expected);
    EXPECT_EQ(lines_of(district.folder().read(u"aktsv0326"), shown), expected);
}

// A code that only the treasury's file has, whose amount the user types over to 0, stays in the act with its note when
// the totals are recounted: the act is stored as it is shown, row for row.
TEST(LevelsAct, RecountingTotalsKeepsARowWhoseAmountsAreTypedToZero) {
    District district;
    district.will_choose_text(u"KS_DOH|101|18210601030101000110|0|0|0|0|0|0|7|0|0\n"_s);
    const std::optional<Act> act = district.act(TreasurySource::ks7);
    ASSERT_TRUE(act);
    const auto treasurys_own = act->rows.find([](ConstRow row) { return row[col::fact] == 0 && row[sumofk] == 7; });
    ASSERT_TRUE(treasurys_own);
    const QString code = (*treasurys_own)[col::kod], number = (*treasurys_own)[npp];

    Table typed = act->rows;
    for (Row row : typed) {
        if (row[col::kod] != code) continue;
        row[sumofk_of[0]] = 0;
        row[pri_of[0]] = u"Зачислено в марте"_s;
    }
    const Table recounted = recount_levels_act(district.context, typed);
    const Columns shown{npp, col::kod, col::fact, sumofk, otkl0, pri_of[0]};
    const Lines kept{number.toStdString() + "|" + code.toStdString() + "|0|0|0|Зачислено в марте"};
    const auto of_code = [&](const Table& rows) { return lines_of(rows.filter(equals(col::kod, code)), shown); };
    EXPECT_EQ(of_code(recounted), kept);
    EXPECT_EQ(of_code(district.folder().read(u"aktsv0326")), kept);
    EXPECT_EQ(recounted.size(), act->rows.size());
    // The income's total holds the report's 125 against the treasury's 0 now.
    EXPECT_EQ(lines_of(recounted.filter(equals(col::kod, income_total)), {col::fact, sumofk, otkl0}),
              (Lines{"125|0|125"}));
}

// The treasury's own text of 0503152 (code page 866) has its sections between the lines "РД=": the income and the
// sources by the code in two fields, the district's amount in field 7 and the settlements' in fields 6 and 8; the
// expenses by the code in five fields, the district's in field 10 and the settlements' in 9 and 11. Its totals are
// its own lines, and a line without amounts is none.
TEST(LevelsAct, ReadsTheTreasurysTextBetweenItsSectionLines) {
    District district;
    const QString path = district.context.TmpDir() + u"/f152.txt"_s;
    const auto write = [&](const QString& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encode(text, CodePage::dos_866));
    };
    const QString income = u"010|182|10102010011000110|0|0|15|100|5\n"_s,
                  expense = u"200|000|0104|9900000110|121||0|0|0|69.99|0|0\n"_s;
    write(
        u"РД=1\n"
        "010|182|*|0|0|20|100|5\n"_s +
        income +
        u"010|182|10102010013000110|0|0|0|0|0\n"
        "РД=2\n"
        "200|000|*||||0|0|0|69.99|0|0\n"_s +
        expense +
        u"450|000|*||||0|0|25|30.01|0|0\n"
        "РД=3\n"_s);
    district.dialogs.will_choose(path);
    const std::optional<Act> act = district.act(TreasurySource::text);
    ASSERT_TRUE(act);
    // The report: income 100, 20 and 5 by level, expenses 70 of the district. The text has no third level.
    EXPECT_EQ(lines_of(act->rows, level_deviations),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|-5|5|0|1|         1", "1|18210102010010000110|0|0|5|5||         2",
                     "2| РАСХОДЫ ВСЕГО|0.01|0|0|0.01|1|         3", "2|00001049900000110121|0.01|0|0|0.01||         4",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|-0.01|-5|5|-0.01|1|         5"}));

    // Without the line "РД=2" the income would end on the first line, before it began; the expenses begin there.
    write(income + u"РД=1\n"_s + expense + u"РД=3\n"_s);
    district.dialogs.will_answer("существует", Answer::yes);
    district.dialogs.will_choose(path);
    const std::optional<Act> again = district.act(TreasurySource::text);
    ASSERT_TRUE(again);
    EXPECT_EQ(lines_of(again->rows.filter([](ConstRow row) { return row[sumofk] != 0; }), {col::kod, sumofk}),
              Lines{"00001049900000110121|69.99"});
}

// The sources of the treasury's text follow its line "РД=3": their total is the starred line of code 500 alone, a
// starred line of another code is none, and a coded line is keyed without its sub-kind and summed with its like.
TEST(LevelsAct, ReadsTheSourcesOfTheTreasurysTextAfterTheirSectionLine) {
    District district;
    const QString path = district.context.TmpDir() + u"/f152.txt"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        encode(u"РД=1\nРД=2\nРД=3\n"
               "500|000|*|0|0|-20|-30|-5\n"
               "700|000|*|0|0|-1|-1|-1\n"
               "520|000|01050201050001510|0|0|-15|-10|-2.5\n"
               "520|000|01050201050002510|0|0|-5|-20|-2.5\n"_s,
               CodePage::dos_866));
    file.close();
    district.dialogs.will_choose(path);
    const std::optional<Act> act = district.act(TreasurySource::text);
    ASSERT_TRUE(act);
    // Nothing of the report's sources: the deviation is the treasury's amount turned, the district's 30 and the
    // settlements' 20 + 5.
    EXPECT_EQ(lines_of(act->rows.filter(equals(col::rasdel, 3)), {col::kod, otkl_of[0], otkl_of[1], otkl0, pr}),
              (Lines{" ИФДБ ВСЕГО|30|25|55|1", "00001050201050000510|30|25|55|"}));
}

// Before 2016 the «KS7» text has two levels: a coded line gives the district's amount in field 8 and the
// settlements' in fields 7 and 9, while the income's total line, without a code, has them a field to the left.
TEST(LevelsAct, TheOlderKs7TextReadsTheIncomesTotalAFieldToTheLeft) {
    District district;
    district.context.settings.qmembase.god_bas = 2015;
    district.will_choose_text(
        u"KS_DOH|010||0|0|15|100|5|0\n"
        "KS_DOH|101|18210102010013000110|0|0|0|15|99.99|5\n"
        "KS_RAS|200||0|0|0|0|70|0\n"
        "KS_RAS|211|00001049900000110121|0|0|0|0|70|0\n"
        "KS_RAS|450||0|0|0|10|30|10\n"_s);
    const std::optional<Act> act = district.act(TreasurySource::ks7);
    ASSERT_TRUE(act);
    // The report: income 100 and 20, expenses 70 and 0, so the result 30 and 20.
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, otkl_of[0], otkl_of[1], otkl0, pr}),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0|0|1", "1|18210102010010000110|0.01|0|0.01|", "2| РАСХОДЫ ВСЕГО|0|0|0|1",
                     "2|00001049900000110121|0|0|0|", "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|0|0|0|1"}));
}

TEST(LevelsAct, ACancelledChoiceLeavesTheTreasurysAmountsToBeTyped) {
    District district;
    district.dialogs.will_choose(std::nullopt);
    const std::optional<Act> act = district.act(TreasurySource::text);
    ASSERT_TRUE(act);
    EXPECT_EQ(act->rows.sum(otkl0, [](ConstRow row) { return row[pr].isEmpty(); }), 195);
    EXPECT_EQ(district.folder().read(u"aktsv0326").size(), 5u);

    district.dialogs.will_answer("существует", Answer::yes);
    district.dialogs.will_answer("ИФДБ", Answer::yes);
    district.dialogs.will_choose(district.context.TmpDir() + u"/none.xls"_s);
    district.context.settings.qmembase.god_bas = 2026;
    EXPECT_THROW(levels_act(district.context, {.source = TreasurySource::workbook}), Error);
}

// The act file keeps a note beside each level's deviation in either layout, though the grid of three levels shows
// none; the working copy marks the totals, so that a column's sum counts each code once, as the file need not.
TEST(LevelsAct, TheFileHasANoteForEachLevelAndTheWorkingCopyMarksItsTotals) {
    const auto names_of = [](const Table& table) {
        QStringList names;
        for (const Field& field : table.fields()) names << field.name.view().toString();
        return names.join(u' ');
    };
    struct Case {
        int year;
        QString fields;
        Decimal reported;  // of the report's codes, once each
    };
    // The report's income is 100, 20 and 5 by level, of which two levels count before 2016; its expenses 70.
    for (const Case& one :
         {Case{2015, u"npp rasdel kod fact fact1 fact2 sumofk sumofk1 sumofk2 otkl0 otkl1 pri1 otkl2 pri2 pr pri"_s,
               190},
          Case{2016,
               u"npp rasdel kod fact fact1 fact2 fact3 sumofk sumofk1 sumofk2 sumofk3 otkl0 otkl1 pri1 otkl2 pri2 "
               u"otkl3 pri3 pr pri"_s,
               195}}) {
        const int year = one.year;
        SCOPED_TRACE(year);
        District district;
        district.context.settings.qmembase.god_bas = year;
        const std::optional<Act> act = district.act(TreasurySource::typed);
        ASSERT_TRUE(act);
        EXPECT_EQ(names_of(district.folder().read(act_table(ActKind::levels, 3, year))), one.fields);
        // The two totals and the result are marked.
        EXPECT_EQ(act->rows.sum(col::fact, [](ConstRow row) { return !row[col::calc_mark]; }), one.reported);
        EXPECT_EQ(act->rows.count(equals(col::calc_mark, true)), 3u);
    }
}

// The month's 117-151 acts summed by level: each organisation's rows go to the level of its budget, the district's
// (3), the urban settlement's (2) and the rural one's (4); their expenses lose the target article. The report's codes
// take the same shape, so its two articles of one subsection and kind meet the acts' sum, and its income of
// administrator 182 meets the acts' income written without it.
TEST(LevelsAct, SumsTheMonthsCashActsByLevelAndPutsTheReportsCodesInTheirShape) {
    District district;
    const std::string own = SupportKinds(district.folder()).b_plat_mark().toStdString();
    // The 0503117's scheme keys the acts' codes without their administrator.
    district.put(u"templ17", {scheme_col::voc_adm}, {"F"});
    district.put(u"org_sv", {col::id, col::inn}, {"1|3", "2|2", "3|4"});
    district.put(
        u"org", {col::id, col::inn, col::plat_mark, TextColumn(u"krn"), IntColumn(u"sv_id")},
        {"1|1005|" + own + "|0|0", "2|100501|" + own + "|1|1", "3|100502|" + own + "|1|2", "4|100503|" + own + "|1|3"});
    const Columns columns{col::org_id, col::month_n, col::str317, col::kod, col::c[26], col::c[27], col::c[28]};
    district.put(u"kras_317", columns, {"1|3|200|00001049900000110121|50|0|20", "1|3|200|00001049900000120121|5|0|0"});
    // Before any act of the month is reckoned there is nothing to sum, and nothing is stored.
    try {
        district.act(TreasurySource::from_acts);
        ADD_FAILURE() << "an act without the month's acts 117-151";
    } catch (const Error& missing) {
        EXPECT_EQ(missing.message(),
                  u"Не существует файл с актами сверки МО за 03 месяц. Выполните расчет актов сверки отчетов 0503117 "
                  u"и 0503151");
        EXPECT_EQ(missing.title(), u"Внимание!");
    }
    EXPECT_FALSE(district.folder().has(u"aktsv0326"));
    ActFile(district.folder(), district.dialogs, ActKind::cash, 3, district.context.year())
        .store(table_of(
            {integer_field(col::org_id), number_field(col::rasdel, 1), text_field(col::kod, 30), amount_field(sumofk)},
            {"2|1| ДОХОДЫ ВСЕГО|100", "2|1|00010102010010000110|100", "2|2| РАСХОДЫ ВСЕГО|55",
             "2|2|00001049900000110121|50", "2|2|00001049900000120121|5", "2|2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|45",
             "3|1| ДОХОДЫ ВСЕГО|20", "3|1|00010102010010000110|20", "3|2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|20",
             "4|1| ДОХОДЫ ВСЕГО|5", "4|1|00010102010010000110|5", "4|2| РАСХОДЫ ВСЕГО|20",
             "4|2|00001049900000110121|20", "4|2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|-15"}));
    const std::optional<Act> act = district.act(TreasurySource::from_acts);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, fact_of[0], fact_of[1], fact_of[2], sumofk_of[0],
                                   sumofk_of[1], sumofk_of[2], otkl0}),
              (Lines{"1| ДОХОДЫ ВСЕГО|100|20|5|100|20|5|0", "1|00010102010010000110|100|20|5|100|20|5|0",
                     "2| РАСХОДЫ ВСЕГО|55|0|20|55|0|20|0", "2|00001040000000000121|55|0|20|55|0|20|0",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|45|20|-15|45|20|-15|0"}));
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace act_col;

// The act of a chief administrator whose 0503127 and the budget's workbook both hold the salaries of 100 planned and
// 60 executed; the workbook has `more` lines after them.
std::optional<Act> salaries_act(Office& office, const CellBlock& more) {
    office.reports_expenses_as_chief_administrator({"1|3|901|0104|9900000110|121|211|100|100|60"});
    CellBlock cells{
        {u"Наименование"_s, u"ГРБС"_s, u"РПр"_s, u"ЦСР"_s, u"ВР"_s, u"КОСГУ"_s, u"Утв."_s, u"Лим."_s, u"Исп."_s},
        {u"Заработная плата"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"121"_s, u"211"_s, 100, 100, 60},
    };
    cells.insert(cells.end(), more.begin(), more.end());
    office.will_choose_workbook(u"krista.xlsx"_s, std::move(cells));
    return krista_act(office.context, {.org_id = 1, .source = TreasurySource::krista});
}

TEST(KristaAct, PutsTheWorkbooksExpensesBesideThoseOf0503127) {
    Office office(false);
    office.reports_expenses_as_chief_administrator(
        {"1|3|901|0104|9900000110|121|211|100|100|60", "1|3|901|0104|9900000110|121|212|0|0|0"});
    CellBlock cells{
        {u"Наименование"_s, u"ГРБС"_s, u"РПр"_s, u"ЦСР"_s, u"ВР"_s, u"КОСГУ"_s, u"Утв."_s, u"Лим."_s, u"Исп."_s},
        {u"Оплата труда"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"121"_s, u"210"_s, 100, 100, 59.99_dec},
        {u"Заработная плата"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"121"_s, u"211"_s, 100, 100, 59.99_dec},
        {u"Связь"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"244"_s, u"221"_s, 5, 5, 5},
        {u"Итого"_s, QString(), QString(), QString(), QString(), QString(), 105, 105, 64.99_dec}};
    office.will_choose_workbook(u"krista.xlsx"_s, std::move(cells));
    const std::optional<Act> act = krista_act(office.context, {.org_id = 1, .source = TreasurySource::krista});
    ASSERT_TRUE(act);
    EXPECT_EQ(
        lines_of(act->rows, {col::ved, col::rasd, col::cst, col::vid, col::eco_st, otkl_of[0], otkl_of[1], otkl_of[2]}),
        (Lines{"||ВСЕГО|||-5|-5|-4.99", "000|0104|9900000110|121|211|0|0|0.01",
               "000|0104|9900000110|244|221|-5|-5|-5"}));
    EXPECT_EQ(office.folder().read(u"aktkr0326").count(equals(col::org_id, 1)), 3u);
    // The working copy marks its total, so that a column's sum counts each code once; the file marks nothing.
    EXPECT_EQ(act->rows.sum(col::k_fact, [](ConstRow row) { return !row[col::calc_mark]; }), 60);
    EXPECT_EQ(office.folder().read(u"aktkr0326").count(equals(col::calc_mark, true)), 0u);

    // Any other source is refused after the report's side is gathered, and nothing is written.
    office.dialogs.will_answer("существует", Answer::yes);
    EXPECT_FALSE(krista_act(office.context, {.org_id = 1, .source = TreasurySource::workbook}));
    EXPECT_THAT(office.dialogs.messages, ElementsAre("Возврат: Выберите источник отчета \"Криста\""));
}

// A workbook line without an administrator keeps it empty and meets no code of 0503127; it is a line like any other,
// and the sum of a column counts it: only the act's total is marked.
TEST(KristaAct, ALineWithoutAnAdministratorIsNoTotal) {
    Office office(false);
    const std::optional<Act> act =
        salaries_act(office, {{u"Связь"_s, QString(), u"0104"_s, u"9900000110"_s, u"244"_s, u"221"_s, 5, 4, 3},
                              {u"Итого"_s, QString(), QString(), QString(), QString(), QString(), 105, 104, 63}});
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::ved, col::rasd, col::vid, col::eco_st, sum_of[2], otkl_of[2], col::calc_mark}),
              (Lines{"||||63|-3|T", "|0104|244|221|3|-3|F", "000|0104|121|211|60|0|F"}));
    EXPECT_EQ(act->rows.sum(sum_of[2], [](ConstRow row) { return !row[col::calc_mark]; }), 63);
}

// The act takes every line with an amount and then adds up its code: one that the workbook books and takes back
// stays, at nought, beside the codes of 0503127.
TEST(KristaAct, ACodeThatTheWorkbookBooksAndTakesBackStaysInTheAct) {
    Office office(false);
    const std::optional<Act> act = salaries_act(
        office, {{u"Связь"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"244"_s, u"221"_s, 5, 5, 5},
                 {u"Связь, исправление"_s, u"901"_s, u"0104"_s, u"9900000110"_s, u"244"_s, u"221"_s, -5, -5, -5},
                 {u"Итого"_s, QString(), QString(), QString(), QString(), QString(), 100, 100, 60}});
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::ved, col::vid, col::eco_st, col::plan, sum_of[0], sum_of[2], otkl_of[2]}),
              (Lines{"|||100|100|60|0", "000|121|211|100|100|60|0", "000|244|221|0|0|0|0"}));
}

// The workbooks that the budget's system exports for the demo's chief administrator read its accounts as 0503127
// does: the chapter's and each organisation's agree with the saved reports code by code, and a kopeck that the
// accountant changes in a saved 0503127 is found on its code and in the total alone.
TEST(KristaAct, TheDemosWorkbooksAgreeWith0503127AndAKopeckIsFoundOnItsCode) {
    DemoContext chief(demo::Role::chief_administrator);
    Context& context = chief.context;
    context.settings.qmembase.month_bas = 12;
    save_december_of(context);
    chief.dialogs.messages.clear();
    const auto workbook = [&](QStringView whose) {
        const QString path = demo::krista_folder_in(chief.files.path()) + u'/' + demo::expense_workbook_name(whose);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        return path;
    };
    const Columns codes{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
    const auto deviating = [&](const Act& act) {
        return lines_of(act.rows.filter([](ConstRow row) {
            return row[otkl_of[0]] != 0 || row[otkl_of[1]] != 0 || row[otkl_of[2]] != 0;
        }),
                        codes + Columns{otkl_of[0], otkl_of[1], otkl_of[2]});
    };

    chief.dialogs.will_choose(workbook(demo::chapter));
    const std::optional<Act> chapter = krista_act(context, {.org_id = 0, .source = TreasurySource::krista});
    ASSERT_TRUE(chapter);
    EXPECT_THAT(chief.dialogs.messages, IsEmpty());
    EXPECT_TRUE(chapter->title.endsWith(u"по организации: По всем"));
    EXPECT_GT(chapter->rows.size(), 20u);
    EXPECT_THAT(deviating(*chapter), IsEmpty());
    // 0503127 codes the expenses without КОСГУ, and so does the act. The administration's reserve fund: 300 000
    // appropriated and limited, nothing spent.
    EXPECT_EQ(chapter->rows.count([](ConstRow row) { return !row[col::eco_st].isEmpty(); }), 0u);
    EXPECT_EQ(lines_of(chapter->rows.filter(equals(col::vid, u"870"_s)),
                       codes + Columns{col::plan, sum_of[0], limit, sum_of[1], col::k_fact, sum_of[2]}),
              Lines{"901|0111|9900020010|870||300000|300000|300000|300000|0|0"});

    chief.dialogs.will_choose(workbook(demo::school.inn));
    const std::optional<Act> school =
        krista_act(context, {.org_id = demo::school.id, .source = TreasurySource::krista});
    ASSERT_TRUE(school);
    EXPECT_THAT(deviating(*school), IsEmpty());
    EXPECT_EQ(school->rows.count([](ConstRow row) { return !row[col::ved].isEmpty() && row[col::rasd] != u"0702"; }),
              0u);

    // The school's wages paid, a kopeck more in its saved 0503127.
    context.folder().transact([&](Transaction& change) {
        change.update(u"kras_127",
                      {.organisations = {{demo::school.id}},
                       .month = 12,
                       .where = [](ConstRow row) { return row[col::cst] == u"0110100590" && row[col::vid] == u"111"; }},
                      [](Row row) { row[col::k_fact] += 0.01_dec; });
    });
    chief.dialogs.will_answer("существует", Answer::yes);
    chief.dialogs.will_choose(workbook(demo::chapter));
    const std::optional<Act> again = krista_act(context, {.org_id = 0, .source = TreasurySource::krista});
    ASSERT_TRUE(again);
    EXPECT_EQ(deviating(*again), (Lines{"||ВСЕГО|||0|0|0.01", "901|0702|0110100590|111||0|0|0.01"}));
    EXPECT_EQ(context.folder().read(u"aktkr1226").count(equals(col::org_id, demo::school.id)), school->rows.size());
}

}  // namespace
}  // namespace zelmina

namespace zelmina {
namespace {

using namespace act_col;
using testing::HasSubstr;
using testing::Not;

// A Word document of one table, as the treasury sends it: each line a row of cells.
void write_rtf(const QString& path, const std::vector<QStringList>& rows) {
    const auto escaped = [](const QString& text) {
        QString out;
        for (const QChar c : text) out += c.unicode() < 128 ? QString(c) : u"\\u%1?"_s.arg(int(c.unicode()));
        return out;
    };
    QString rtf = u"{\\rtf1\\ansi\\deff0\n"_s;
    for (const QStringList& row : rows) {
        rtf += u"\\trowd"_s;
        for (qsizetype cell = 1; cell <= row.size(); ++cell) rtf += u"\\cellx%1"_s.arg(cell * 3000);
        for (const QString& cell : row) rtf += u"\\intbl %1\\cell"_s.arg(escaped(cell));
        rtf += u"\\row\n"_s;
    }
    write_file(path, rtf + u"}"_s);
}

// The treasury's document is read as the workbook written beside it, in which each cell begins with a no-break
// space and a point is a comma: the codes lose that space and their blanks, the amounts read as numbers.
TEST(CashAct, ReadsTheTreasurysDocumentAsTheWorkbookWrittenBesideIt) {
    Office office;
    const QString document = office.context.TmpDir() + u"/f151.rtf"_s;
    write_rtf(document, {{u"Наименование показателя"_s, u"Код строки"_s, u"Код дохода по КБК"_s, u"Исполнено"_s},
                         {u"1. Доходы бюджета"_s},
                         {u"Налог на доходы"_s, u"010"_s, u"182 1 01 02010 01 1000 110"_s, u"1 019.99"_s},
                         {u"2. Расходы бюджета"_s},
                         {u"Оплата труда"_s, u"200"_s, u"901 0104 9900000110 121"_s, u"700.00"_s},
                         {u"3. Источники финансирования"_s},
                         {u"Руководитель"_s}});
    office.dialogs.will_choose(document);
    const std::optional<Act> act = office.act(TreasurySource::document);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, col::fact, sumofk, otkl, pr}),
              (Lines{"1| ДОХОДЫ ВСЕГО|1020|1019.99|0.01|1", "1|00010102010010000110|1020|1019.99|0.01|",
                     "2| РАСХОДЫ ВСЕГО|700|700|0|1", "2|00001049900000110121|700|700|0|",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|320|319.99|0.01|1"}));
    EXPECT_TRUE(QFileInfo::exists(office.context.TmpDir() + u"/f151.XLS"_s));
}

// A source's code of 17 digits that ends in 0 has lost its administrator's zeros and gets them back; a shorter one
// that ends otherwise is no code. A code of 20 digits stays whole, whatever the space before it. Grouped digits, a
// decimal comma and a minus make the amount, and the sub-kind goes from the sources' keys too.
TEST(CashAct, ReadsTheSourcesOfTheTreasurysDocumentByTheirWholeCodes) {
    Office office;
    const QString document = office.context.TmpDir() + u"/f151.rtf"_s;
    write_rtf(document, {{u"Наименование показателя"_s, u"Код строки"_s, u"Код дохода по КБК"_s, u"Исполнено"_s},
                         {u"1. Доходы бюджета"_s},
                         {u"Налог на доходы"_s, u"010"_s, u"182 1 01 02010 01 1000 110"_s, u"1 020,00"_s},
                         {u"2. Расходы бюджета"_s},
                         {u"Оплата труда"_s, u"200"_s, u"901 0104 9900000110 121"_s, u"700,00"_s},
                         {u"3. Источники финансирования"_s},
                         {u"Кредиты"_s, u"500"_s, u"01 05 02 01 05 0001 510"_s, u"-1 234,56"_s},
                         {u"Остатки"_s, u"500"_s, u"0105020105000051"_s, u"99,00"_s},
                         {u"Прочие"_s, u"500"_s, u"\u00A000001050201050000610"_s, u"0,01"_s},
                         {u"Руководитель"_s}});
    office.dialogs.will_choose(document);
    const std::optional<Act> act = office.act(TreasurySource::document);
    ASSERT_TRUE(act);
    // -1 234.56 + 0.01; nothing of 0503117's sources, so each treasury amount is a deviation with the sign turned.
    EXPECT_EQ(lines_of(act->rows.filter(equals(col::rasdel, 3)), {col::kod, col::fact, sumofk, otkl, pr}),
              (Lines{" ИФДБ ВСЕГО|0|-1234.55|1234.55|1", "00001050201050000510|0|-1234.56|1234.56|",
                     "00001050201050000610|0|0.01|-0.01|"}));
    EXPECT_EQ(act->rows.sum(otkl, [](ConstRow row) { return row[col::rasdel] != 3; }), Decimal(0));
}

// The new workbook gives a code in its parts: the administrator, then the other 17 characters (the section and
// subsection, the target article and the kind of an expense). An expense whose target article is shorter than 10 is
// no code; the result is the file's income less its expenses.
// The new workbook gives a code in its parts, each written whole or in its groups: the blanks between the groups are
// no part of a code, and the parts meet the codes of 0503117 either way.
TEST(CashAct, JoinsTheCodesOfTheNewWorkbookFromTheirParts) {
    struct Case {
        QString income, article, source;
    };
    const std::array cases{
        Case{u"10102010011000110"_s, u"9900000110"_s, u"01050201050001510"_s},
        Case{u"1 01 02010 01 1000 110"_s, u"99 0 00 00110"_s, u" 01 05 02 01 05 0001 510"_s},
    };
    for (const Case& written : cases) {
        SCOPED_TRACE(written.income.toStdString());
        Office office;
        CellBlock cells{{u"1. Доходы бюджета"_s},
                        {u"Налог на доходы"_s, u"010"_s, u"182"_s, written.income, 1020},
                        {u"2. Расходы бюджета"_s},
                        {u"Оплата труда"_s, u"200"_s, u"901"_s, u"0104"_s, written.article, u"121"_s, 699.99_dec},
                        {u"Связь"_s, u"200"_s, u"901"_s, u"0104"_s, u"99000"_s, u"244"_s, 5},
                        {u"3. Источники финансирования"_s},
                        {u"Кредиты"_s, u"500"_s, u"000"_s, written.source, -3},
                        {u"Руководитель"_s}};
        office.will_choose_workbook(u"f151.xlsx"_s, std::move(cells));
        const std::optional<Act> act = office.act(TreasurySource::new_workbook);
        ASSERT_TRUE(act);
        EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, col::fact, sumofk, otkl, pr}),
                  (Lines{"1| ДОХОДЫ ВСЕГО|1020|1020|0|1", "1|00010102010010000110|1020|1020|0|",
                         "2| РАСХОДЫ ВСЕГО|700|699.99|0.01|1", "2|00001049900000110121|700|699.99|0.01|",
                         "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|320|320.01|-0.01|1", "3| ИФДБ ВСЕГО|0|-3|3|1",
                         "3|00001050201050000510|0|-3|3|"}));
    }
}

// The treasury's workbook writes a code whole, in its groups, or after a no-break space; each of them meets the
// code of 0503117. Only a code that is too long once its blanks are gone has a character before it to lose.
// Without an office to read the treasury's workbook, the acts that read one end with the words that they have always
// used, and store nothing.
TEST(TreasuryWorkbooks, WithoutAnOfficeTheActEndsBeforeAnythingIsStored) {
    Office office;
    District district;
    const QString book = office.context.TmpDir() + u"/f15x.xlsx"_s;
    Workbook::create().save(book);
    signal_office(SIGKILL);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", office.context.TmpDir().toUtf8());
    office.dialogs.will_choose(book);
    const std::string cash = error_of([&] { office.act(TreasurySource::new_workbook); });
    district.dialogs.will_choose(book);
    const std::string levels = error_of([&] { district.act(TreasurySource::new_workbook); });
    qputenv("PATH", path);
    const std::string said = "Импорт не произведен. Проверьте правильность выбора файла excel и настройки.";
    EXPECT_EQ(cash, said);
    EXPECT_EQ(levels, said);
    EXPECT_FALSE(office.folder().has(u"akt0326"));
    EXPECT_FALSE(district.folder().has(u"aktsv0326"));
}

TEST(CashAct, ReadsTheCodesOfTheTreasurysWorkbookHoweverTheyAreSpaced) {
    struct Case {
        QString income, expense;
    };
    const std::array cases{
        Case{u"18210102010011000110"_s, u"90101049900000110121"_s},
        Case{u"182 1 01 02010 01 1000 110"_s, u"901 0104 9900000110 121"_s},
        Case{u"\u00A018210102010011000110"_s, u"\u00A0901 0104 9900000110 121"_s},
        Case{u"'182 1 01 02010 01 1000 110"_s, u"№90101049900000110121"_s},
    };
    for (const Case& written : cases) {
        SCOPED_TRACE(written.income.toStdString());
        Office office;
        CellBlock cells{
            {u"1. Доходы бюджета"_s},           {u"Налог на доходы"_s, u"010"_s, written.income, u"1 020,00"_s},
            {u"2. Расходы бюджета"_s},          {u"Оплата труда"_s, u"200"_s, written.expense, u"699,99"_s},
            {u"3. Источники финансирования"_s}, {u"Руководитель"_s}};
        office.will_choose_workbook(u"f151.xlsx"_s, std::move(cells));
        const std::optional<Act> act = office.act(TreasurySource::workbook);
        ASSERT_TRUE(act);
        // 0503117: 1 000 + 20 of the income under one key without its sub-kind, 700 of the expense, 320 the result.
        EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, col::fact, sumofk, otkl}),
                  (Lines{"1| ДОХОДЫ ВСЕГО|1020|1020|0", "1|00010102010010000110|1020|1020|0",
                         "2| РАСХОДЫ ВСЕГО|700|699.99|0.01", "2|00001049900000110121|700|699.99|0.01",
                         "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|320|320.01|-0.01"}));
    }
}

// The same of 0503152 by level: the act sums each level's column of the document itself, so a kopeck less in the
// rural settlements' column of one code shows on that code, on the incomes and on the result. The document's codes
// are keyed without their administrator, and the report's income of administrator 182 meets its own all the same.
TEST(LevelsAct, ReadsTheTreasurysDocumentAsTheWorkbookWrittenBesideIt) {
    District district;
    const QString document = district.context.TmpDir() + u"/f152.rtf"_s;
    write_rtf(document, {{u"Наименование показателя"_s, u"Код строки"_s, u"Код по БК"_s, u"Всего"_s, u"Район"_s,
                          u"Городские"_s, u"Сельские"_s},
                         {u"1. Доходы бюджета"_s},
                         {u"Налог на доходы"_s, u"010"_s, u"182 1 01 02010 01 1000 110"_s, u"124.99"_s, u"100.00"_s,
                          u"20.00"_s, u"4.99"_s},
                         {u"2. Расходы бюджета"_s},
                         {u"Оплата труда"_s, u"200"_s, u"000 0104 9900000110 121"_s, u"70.00"_s, u"70.00"_s, u"0.00"_s,
                          u"0.00"_s},
                         {u"3. Источники финансирования"_s},
                         {u"Руководитель"_s}});
    district.dialogs.will_choose(document);
    const std::optional<Act> act = district.act(TreasurySource::document);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, level_deviations),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0|0.01|0.01|1|         1", "1|00010102010010000110|0|0|0.01|0.01||         2",
                     "2| РАСХОДЫ ВСЕГО|0|0|0|0|1|         3", "2|00001049900000110121|0|0|0|0||         4",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|0|0|0.01|0.01|1|         5"}));
    EXPECT_TRUE(QFileInfo::exists(district.context.TmpDir() + u"/f152.XLS"_s));
}

// Before 2016 the document has two levels, the settlements' amount before the district's, and writes a code in its
// groups joined by a sign, the administrator "000" too; a code of 20 digits is whole. Both meet the report's codes
// of administrator 182: only the settlements' property tax lacks a kopeck.
TEST(LevelsAct, ReadsTheDocumentOfTwoLevelsWhateverTheAdministratorOfItsCodes) {
    District district;
    district.context.settings.qmembase.god_bas = 2015;
    const Columns columns{col::org_id, col::month_n, col::str317, col::kod, col::c[26], col::c[27], col::c[28]};
    district.put(u"kdoh_317", columns, {"1|3|10|18210102010011000110|100|20|0", "1|3|10|18210601030101000110|0|30|0"});
    const QString document = district.context.TmpDir() + u"/f152.rtf"_s;
    write_rtf(document,
              {{u"Наименование показателя"_s, u"Код строки"_s, u"Код по БК"_s, u"Поселения"_s, u"Район"_s, u"Прочие"_s},
               {u"1. Доходы бюджета"_s},
               {u"Налог на доходы"_s, u"010"_s, u"000-1010201001-1000-110"_s, u"20.00"_s, u"100.00"_s, u"0.00"_s},
               {u"Налог на имущество"_s, u"010"_s, u"18210601030101000110"_s, u"29.99"_s, u"0.00"_s, u"0.00"_s},
               {u"2. Расходы бюджета"_s},
               {u"Оплата труда"_s, u"200"_s, u"000-0104-9900000-110-121"_s, u"0.00"_s, u"70.00"_s, u"0.00"_s},
               {u"3. Источники финансирования"_s},
               {u"Руководитель"_s}});
    district.dialogs.will_choose(document);
    const std::optional<Act> act = district.act(TreasurySource::document);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, otkl_of[0], otkl_of[1], otkl0, pr}),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0.01|0.01|1", "1|00010102010010000110|0|0|0|",
                     "1|00010601030100000110|0|0.01|0.01|", "2| РАСХОДЫ ВСЕГО|0|0|0|1", "2|00001049900000110121|0|0|0|",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|0|0.01|0.01|1"}));
}

// Before 2016 the workbook has two levels: the district's amount, and the settlements' with the others beside it. A
// code is written in its groups, parted by blanks or by a sign; either way it meets the report's. Only the district's
// expense lacks a kopeck, on its code, the expenses and the result.
TEST(LevelsAct, ReadsTheWorkbookOfTwoLevelsWhateverPartsTheGroupsOfItsCodes) {
    District district;
    district.context.settings.qmembase.god_bas = 2015;
    CellBlock cells{{u"1. Доходы бюджета"_s},
                    {u"Налог на доходы"_s, u"010"_s, u"182 1010201001 1000 110"_s, 15, 100, 5},
                    {u"2. Расходы бюджета"_s},
                    {u"Оплата труда"_s, u"200"_s, u"000-0104-9900000-110-121"_s, 0, 69.99_dec, 0},
                    {u"3. Источники финансирования"_s},
                    {u"Руководитель"_s}};
    will_choose_workbook(district, u"f152.xlsx"_s, std::move(cells));
    const std::optional<Act> act = district.act(TreasurySource::workbook);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, {col::rasdel, col::kod, sumofk_of[0], sumofk_of[1], otkl_of[0], otkl_of[1], otkl0}),
              (Lines{"1| ДОХОДЫ ВСЕГО|100|20|0|0|0", "1|00010102010010000110|100|20|0|0|0",
                     "2| РАСХОДЫ ВСЕГО|69.99|0|0.01|0|0.01", "2|00001049900000110121|69.99|0|0.01|0|0.01",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|30.01|20|-0.01|0|-0.01"}));
}

// From 2016 the new workbook gives a code in its parts and the three levels' amounts beside them. A part written in
// its groups is read without the blanks between them: the income meets the report's code without its sub-kind, the
// expense's parts make its 20 characters, and only the rural settlements' kopeck of the income is missing.
TEST(LevelsAct, ReadsTheNewWorkbooksCodesFromTheirPartsWhateverTheirBlanks) {
    District district;
    CellBlock cells{
        {u"1. Доходы бюджета"_s},
        {u"Налог на доходы"_s, u"010"_s, u"182"_s, u"1 01 02010 01"_s, u"1000"_s, u"110"_s, 100, 20, 4.99_dec},
        {u"2. Расходы бюджета"_s},
        {u"Оплата труда"_s, u"200"_s, u"000"_s, u"0104"_s, u"99 0 00 00110"_s, u" 121"_s, 70, 0, 0},
        {u"3. Источники финансирования"_s},
        {u"Руководитель"_s}};
    will_choose_workbook(district, u"f152.xlsx"_s, std::move(cells));
    const std::optional<Act> act = district.act(TreasurySource::new_workbook);
    ASSERT_TRUE(act);
    EXPECT_EQ(lines_of(act->rows, level_deviations),
              (Lines{"1| ДОХОДЫ ВСЕГО|0|0|0.01|0.01|1|         1", "1|00010102010010000110|0|0|0.01|0.01||         2",
                     "2| РАСХОДЫ ВСЕГО|0|0|0|0|1|         3", "2|00001049900000110121|0|0|0|0||         4",
                     "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|0|0|0.01|0.01|1|         5"}));
}

// The treasury's cells that hold an amount as text carry the control characters of its program between the digits:
// 100 read as 1 would be a deviation of 99 that nobody made.
TEST(LevelsAct, TheNewWorkbooksAmountsWrittenAsTextLoseTheCharactersStrayedAmongTheirDigits) {
    District district;
    CellBlock cells{{u"1. Доходы бюджета"_s},
                    {u"Налог на доходы"_s, u"010"_s, u"182"_s, u"1 01 02010 01"_s, u"1000"_s, u"110"_s,
                     u"1\u007F00,00"_s, u"2\u00980"_s, u"-4\u0098,99"_s},
                    {u"2. Расходы бюджета"_s},
                    {u"3. Источники финансирования"_s},
                    {u"Руководитель"_s}};
    will_choose_workbook(district, u"f152.xlsx"_s, std::move(cells));
    const std::optional<Act> act = district.act(TreasurySource::new_workbook);
    ASSERT_TRUE(act);
    // 0503317 has 100, 20 and 5; the treasury 100, 20 and -4.99.
    EXPECT_EQ(lines_of(act->rows.filter(equals(col::rasdel, 1)),
                       {col::kod, sumofk_of[0], sumofk_of[1], sumofk_of[2], otkl_of[0], otkl_of[1], otkl_of[2]}),
              (Lines{" ДОХОДЫ ВСЕГО|100|20|-4.99|0|0|9.99", "00010102010010000110|100|20|-4.99|0|0|9.99"}));
}

// A document without the key word of a section ends the act, and says so without sending the user to a button of
// another window; nothing is stored.
TEST(LevelsAct, ADocumentWithoutTheKeyWordOfASectionEndsTheAct) {
    District district;
    const QString document = district.context.TmpDir() + u"/other.rtf"_s;
    write_rtf(document, {{u"Совсем другая таблица"_s}, {u"1"_s, u"2"_s}});
    district.dialogs.will_choose(document);
    const std::string message = error_of([&] { district.act(TreasurySource::document); });
    EXPECT_THAT(message, HasSubstr("Ключевое слово начала не найдено"));
    EXPECT_THAT(message, HasSubstr("Проверьте правильность выбора файла excel и настройки."));
    EXPECT_THAT(message, Not(HasSubstr("Получить")));
    EXPECT_FALSE(district.folder().has(u"aktsv0326"));
}

TEST(Municipalities, TakesTheBlockOfTheOkatoAndReadsAnotherDocumentOfTheSameDayAnew) {
    Office office(false);
    const QString path = office.context.TmpDir() + u"/all.rtf"_s;
    const auto document = [&](const QString& income) {
        write_rtf(path, {{u"ОКАТО"_s, u"98601000"_s},
                         {u"Код дохода"_s, u"Сумма"_s},
                         {u"000 1 01 02010 01 1000 110"_s, income},
                         {u"Код расхода"_s, u"Сумма"_s},
                         {u"00001049900000110121"_s, u"700,00"_s},
                         {u"Код источника"_s, u"Сумма"_s},
                         {u"ОКАТО"_s, u"98601410"_s},
                         {u"Код дохода"_s, u"Сумма"_s},
                         {u"00010102010011000110"_s, u"5,00"_s}});
    };
    const auto sums = [&](const QString& okato) {
        return lines_of(municipality_rows(office.context, path, okato, {.keeps_reporting_code = true}),
                        {col::rasdel, col::kod, sumofk});
    };
    document(u"1 000,00"_s);
    EXPECT_EQ(sums(u"98601000"_s),
              (Lines{"1|00010102010011000110|1000", "1| ДОХОДЫ ВСЕГО|1000", "2|00001049900000110121|700",
                     "2| РАСХОДЫ ВСЕГО|700", "3| ИФДБ ВСЕГО|0", "2|РЕЗУЛЬТАТ ИСПОЛНЕНИЯ БЮДЖЕТА|300"}));
    // A block without the heading of expenses has neither incomes nor expenses.
    EXPECT_EQ(sums(u"98601410"_s)[0], "1| ДОХОДЫ ВСЕГО|0");

    // The same name and day, another content.
    document(u"1 020,00"_s);
    EXPECT_EQ(sums(u"98601000"_s)[0], "1|00010102010011000110|1020");
    try {
        sums(u"45000000"_s);
        ADD_FAILURE() << "another municipality's OKATO is found";
    } catch (const Error& missing) {
        EXPECT_EQ(missing.message(), u"ОКАТО 45000000 не найдено в импортируемом файле");
        EXPECT_EQ(missing.title(), u"Внимание!");
    }
}

}  // namespace
}  // namespace zelmina
