#include "control/control.h"
#include "control/last_year_side.h"
#include "formulas_fixture.h"
#include "support/folders.h"

namespace zelmina {
namespace {

// This year's directory is the fixture's; last year the school (11) was number 21 and had its deposits (23), the
// museum (22) was number 22, and an organisation that is gone (30) had the INN 33.
class BetweenYears : public FormulasTest {
protected:
    BetweenYears() {
        context.settings.qmembase.puthpg_bas = last_year_.path();
        const std::string deposits = SupportKinds(folder()).plat_mark(Funding::temporary_disposal).toStdString();
        had(u"org", "id|inn|plat_mark|org_name",
            {"21|11|БД|Школа", "23|11|" + deposits + "|Залоги", "22|22|БД|Музей", "30|33|БД|Клуб"});
        for (const QStringView table : {u"k_130", u"k1_324", u"k_190"}) {
            had(table, "month_n|org_id", {});
            save(table, "str_num", {});
        }
    }

    // Replaces the rows of last year's table. Each line begins with its month and org_id.
    void had(QStringView table, const QString& names, const Lines& lines) {
        const Table rows = rows_of(folder().structure(table), columns(names), lines);
        last_year_.folder.transact([&](Transaction& change) {
            if (!last_year_.folder.has(table)) change.create(table, folder().structure(table));
            change.replace(table, {}, rows);
        });
    }

    // What the lines do not give is of formula 1, for every period and budget.
    void set_year_formulas(const QString& names, Lines lines) {
        using namespace control_col;
        Table rows = rows_of(formula_fields_, columns(names), lines);
        for (Row row : rows) row[nin] = int(row.index()) + 1;
        for (const auto& [column, value] :
             std::vector<std::pair<ColumnName, Value>>{{nn, 1}, {bn, "1"}, {kv, "мкпг"}, {vidbud, "0123"}}) {
            if (!contains(columns(names), column)) rows.fill(column, value);
        }
        folder().transact([&](Transaction& change) {
            if (!folder().has(mdkgod)) change.create(mdkgod, formula_fields_);
            change.replace(mdkgod, {}, rows);
        });
    }

    // The opening of the balance's line 10 is last year's closing.
    void set_balance_formula() { set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_130|1|10|3|+", "f_130|0|10|6|="}); }

    ControlResult run(const std::vector<int>& ids, ControlPeriod period = ControlPeriod::annual) {
        return mdkprgod(context, request(ids, period), sink);
    }

    const Table formula_fields_ = folder().structure(mdkgod);

    struct LastYearFolder {
        QTemporaryDir root;
        QString path() const { return root.path() + "/last"; }
        YearFolder folder{make_folder(path()), {.durable = false}};
    } last_year_;
};

TEST_F(BetweenYears, EachKindCountsForTheBaseOrganisationOfItsInnInBothYears) {
    const SupportKinds kinds(folder());
    const QString deposits = kinds.plat_mark(Funding::temporary_disposal);
    const YearMap::Kinds of_budget{.base = "БД", .others = {deposits}, .others_of_several = {}};

    YearMap alone(Organisations(folder()), request({1}).chosen, of_budget);
    alone.match(Organisations(last_year_.folder));
    EXPECT_THAT(alone.member_ids(), ElementsAre(1, 3));
    EXPECT_THAT(alone.base_ids(), ElementsAre(1));
    EXPECT_EQ(alone.base_of(3)->id, 1);
    EXPECT_EQ(alone.this_years(21), 1);
    EXPECT_EQ(alone.this_years(23), 3);
    EXPECT_EQ(alone.this_years(22), 0) << "the museum is not in the run";

    // Several chosen leave the deposits out; the deposits chosen stand for their school.
    YearMap several(Organisations(folder()), request({2, 3}).chosen, of_budget);
    several.match(Organisations(last_year_.folder));
    EXPECT_THAT(several.member_ids(), ElementsAre(1, 2));
    EXPECT_EQ(several.this_years(22), 2);
    EXPECT_EQ(several.this_years(30), 0);
    EXPECT_EQ(several.base_of(3), nullptr);
}

TEST_F(BetweenYears, AKopeckChangedInLastYearsDecemberBalanceIsFound) {
    set_balance_formula();
    save(u"k_130", "str_num|c3", {"1|10|1500.00", "3|10|200.00"});
    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.00", "12|23|10|200.00", "11|21|10|9.00"});
    EXPECT_EQ(run({1}).status, ControlStatus::clean);
    EXPECT_THAT(dialogs.messages, ElementsAre("Контроль выполнен успешно: МДК с прошлым годом по пр.191. Ошибок нет"));

    had(u"k_130", "month_n|org_id|str_num|c6", {"12|21|10|1500.01", "12|23|10|200.00"});
    const ControlResult result = run({1});
    ASSERT_EQ(result.status, ControlStatus::deviations);
    EXPECT_THAT(deviations(result, "suma|org_id"), ElementsAre("-0.01|1"));
    const Table operands = result.rows.filter(equals(control_col::kodf, "f_130"));
    EXPECT_THAT(lines_of(operands, columns("ngod|suma|korg")),
                ElementsAre("01.01.2027|1700|Школа", "01.01.2026|1700.01|Школа"))
        << "the periods are shown as the dates they stand for, each year's figure under this year's school";
}

TEST_F(BetweenYears, AnOrganisationWithoutLastYearIsComparedWithNothing) {
    set_balance_formula();
    save(u"k_130", "str_num|c3", {"2|10|5.00"});
    const ControlResult result = run({2});
    EXPECT_THAT(deviations(result, "suma|korg"), ElementsAre("5|Музей"));

    had(u"org", "id|inn|plat_mark", {"30|33|БД"});
    EXPECT_THAT(deviations(run({2}), "suma|korg"), ElementsAre("5|Музей"));
}

TEST_F(BetweenYears, ARunThatCannotHappenIsNotRunAndSaysWhy) {
    set_balance_formula();
    folder().transact([&](Transaction& change) { change.drop(mdkgod); });
    EXPECT_EQ(run({1}).reason, "Нет файла контрольных соотношений.");

    set_balance_formula();
    last_year_.folder.transact([&](Transaction& change) { change.drop(u"k_130"); });
    const ControlResult result = run({1});
    EXPECT_EQ(result.status, ControlStatus::not_run);
    EXPECT_EQ(result.reason, "Контроль не выполнен. В базе данных прошлого года нет таблицы k_130.dbf.");

    context.settings.qmembase.puthpg_bas = last_year_.path() + "/gone";
    EXPECT_EQ(run({1}).reason, "Контроль не выполнен. В Сервисе неверно установлен путь к базе данных прошлого года");
}

TEST_F(BetweenYears, ANegativeExecutionDropsTheFormulaOfItsOrganisationOnly) {
    set_year_formulas("kodf|ngod|nstr|ngr|signal", {"f_387|1|100|6|+", "f_387|0|100|4|="});
    put(u"k_387m", columns("month_n|org_id|ctr|c5"), {"12|1|100|-3.00", "12|2|100|4.00"});
    had(u"k_387m", "month_n|org_id|ctr|c4", {"12|22|100|1.00"});
    EXPECT_THAT(deviations(run({1, 2}), "suma|korg"), ElementsAre("3|  Всего", "3|Музей"));
}

TEST_F(BetweenYears, ADeclinedOpeningCheckLeavesTheRunNotPassed) {
    set_balance_formula();
    save(u"k1_324", "ved|cst|kod|c5", {"1|901|0100|10|100.00"});
    had(u"k1_324", "month_n|org_id|ved|cst|kod|c12", {"12|21|901|0100|10|90.00", "6|21|901|0100|10|100.00"});
    dialogs.will_answer("В отчете ф.324 обнаружено расхождение, требуется пояснение ", Answer::no);
    const ControlResult declined = run({1});
    EXPECT_EQ(declined.status, ControlStatus::stopped);
    EXPECT_THAT(dialogs.messages, Not(Contains(HasSubstr("Ошибок нет"))));
    ASSERT_EQ(dialogs.listings.size(), 1u);
    EXPECT_THAT(lines_of(dialogs.listings[0].rows, columns("kod|c12|c5|otkl")), ElementsAre("10|90|100|-10"));

    // From the export both checks always run to the end, and their tables go to pages of their own.
    save(u"k_190", "k_name|inn3|c17", {"1|Школа|11|7.00"});
    CollectingSink collecting(dialogs);
    ControlRequest exporting = request({1});
    exporting.caller = ControlCaller::export_window;
    EXPECT_EQ(mdkprgod(context, exporting, collecting).status, ControlStatus::clean);
    std::vector<QString> pages;
    for (const Finding& finding : collecting.pages()) pages.push_back(finding.page);
    EXPECT_THAT(pages, ElementsAre("q224_224", "q190_190"));
}

}  // namespace
}  // namespace zelmina
