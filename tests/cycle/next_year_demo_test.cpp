// The next year opened in a demo folder: its January is read from the file of its own year that the accounting
// program has exported, never from this year's, and it opens where this December closed. What the accountant typed
// into last December's attachments, and the postings do not know, is typed again or carried over.

#include <stdexcept>

#include <QRegularExpression>

#include "app/organisations.h"
#include "app/session.h"
#include "app/turnover_files.h"
#include "calc/zapot.h"
#include "control/control.h"
#include "control/result.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"
#include "service/next_year.h"
#include "service/operational_data.h"
#include "support/context.h"
#include "support/december.h"
#include "support/made_demo.h"

namespace zelmina {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// The forms that the summary of «Расчет всех отчетов» marks as incomplete: "0503172 Раздел 3", "0503171" ...
std::vector<std::string> marked_forms(const std::string& summary) {
    static const QRegularExpression marked(uR"(ф\.(\d{7}(?: Раздел \d)?)[^,;]*\(ош\.Граф\))"_s);
    std::vector<std::string> forms;
    for (const auto& found : marked.globalMatch(QString::fromStdString(summary))) {
        forms.push_back(found.captured(1).toStdString());
    }
    return forms;
}

// The demo's next year folder, made as «СЕРВИС» makes it, and opened as the program opens it at start.
Context opened_next_year(TestContext<MadeDemo>& demo) {
    const int next = ZELMINA_YEAR + 1;
    const QString path = year_folder_in(demo.files.path(), next);
    if (!create_next_year(demo.folder(), demo.context.workplace, {}, next, path))
        throw std::runtime_error("the next year folder was not made");
    const auto opened = std::make_shared<YearFolder>(path, YearFolder::Options{.durable = false});
    Context context(opened, load_settings(*opened), demo.context.workplace);
    Session(context).open();
    return context;
}

TEST(NextYearOnTheDemo, JanuaryReadsItsOwnFileOpensWhereDecemberClosedAndAsksForWhatThePostingsLack) {
    TestContext<MadeDemo> demo(demo::Role::chief_administrator);
    save_december_of(demo.context);
    const int next = ZELMINA_YEAR + 1;
    Context january = opened_next_year(demo);
    ASSERT_EQ(std::pair(january.year(), january.ReportMonth()), std::pair(next, 1));
    const Organisations directory(january.folder());
    const Organisation* administration = directory.find(demo::administration.inn, u"БД ");
    ASSERT_TRUE(administration);

    // The file in res/ holds this year's twelve months: the start-up calculation of January refuses it.
    january.settings.qmembud.inn_bud = administration->inn;
    EXPECT_THAT(error_of([&] { zapot_all_forms(january); }),
                AllOf(HasSubstr(turnover_file(demo.files.postings_path(), administration->inn).toStdString()),
                      HasSubstr(QString("проводки %1 года").arg(ZELMINA_YEAR).toStdString())));

    // «Расчет всех отчетов» takes January from the copy of its year, after asking.
    demo.dialogs.will_answer("Расчет будет выполнен из резервной копии файла", Answer::yes);
    ASSERT_TRUE(calculate_all_reports(january, administration));
    const std::string summary = demo.dialogs.messages.back();
    EXPECT_THAT(summary, HasSubstr("Расчитаны отчеты для ИНН:"));
    // The administration reports on its budget activity and its deposits only: the institutions' forms, whose kinds
    // of support are the assignment and the own income, are neither made for it nor for anybody by its run.
    EXPECT_THAT(summary, testing::Not(HasSubstr("0503738")));
    for (const QStringView table : {u"kras_738", u"kist_738", u"k_738", u"k_737"}) {
        EXPECT_THAT(lines_of(january.folder().read(table, {.month = 1})), testing::IsEmpty())
            << table.toString().toStdString();
    }

    // So its balances and debts open as last December's closed, and the control with last year finds nothing but
    // 0503296, which is made for a quarter and which January has not: the 120 000 + 35 000 - 80 000 = 75 000 of court
    // decisions that December left not executed on line 020 are missing from its opening. Read from this year's file,
    // the balances and debts would open as this year opened, and differ by all that it moved.
    AskingSink sink(demo.dialogs);
    for (const ControlPeriod period : {ControlPeriod::quarterly, ControlPeriod::annual}) {
        const ControlRequest request{period, Organisations(january.folder(), {administration->id}).all(),
                                     administration->id};
        EXPECT_THAT(lines_of(mdkprgod(january, request, sink).rows.filter(is_deviation_row),
                             {control_col::nfo, control_col::suma}),
                    testing::ElementsAre("296.20|-75000"))
            << int(period);
    }

    // The postings know neither the kinds of the debts and investments nor the codes of the lenders, issuers and
    // payers of profit, and the obligations left unexecuted wait for their dates and reasons.
    EXPECT_THAT(marked_forms(summary),
                testing::ElementsAre("0503172 Раздел 3", "0503175 Раздел 1", "0503175 Раздел 2", "0503171", "0503174"));
    const auto open = [&](QStringView form) {
        auto report = make_report(january, january.forms().at(form), {administration->id, 1, Caller::batch});
        report->load();
        return report;
    };
    // The analytic detail of the debt takes last December's lines, with their kinds and lenders, from «Создать
    // отчет»; the investment's kind and issuer, and the payer of profit, are typed.
    const auto debts = open(u"0503172_3");
    debts->delete_click();
    demo.dialogs.will_answer("Выполнить перенос остатков на начало года из отчета за предыдущий год?", Answer::yes);
    debts->create();
    ASSERT_TRUE(debts->save_click().done);
    const auto type = [&](QStringView form, const RowTest& line,
                          const std::vector<std::pair<ColumnName, QString>>& typed) {
        const auto report = open(form);
        const auto found = report->rows().find(line);
        ASSERT_TRUE(found);
        for (const auto& [column, text] : typed) report->edit(found->index(), column, text);
        ASSERT_TRUE(report->save_click().done);
    };
    const auto has_amount = [](const AmountColumn& amount) {
        return [amount](ConstRow row) { return !row[col::calc_mark] && !row[amount].is_zero(); };
    };
    type(u"0503171", has_amount(col::c[2]), {{TextColumn(u"c4"), "02"}, {TextColumn(u"c5"), "9801000136"}});
    type(u"0503174", has_amount(col::c[6]), {{TextColumn(u"inn174"), "9801000270"}, {TextColumn(u"okopf"), "65243"}});
    demo.dialogs.will_answer("Расчет будет выполнен из резервной копии файла", Answer::yes);
    ASSERT_TRUE(calculate_all_reports(january, administration));
    EXPECT_THAT(marked_forms(demo.dialogs.messages.back()),
                testing::ElementsAre("0503175 Раздел 1", "0503175 Раздел 2"));
    EXPECT_THAT(lines_of(january.folder()
                             .read(u"g3_172", {.organisations = {{administration->id}}, .month = 1})
                             .filter(has_amount(col::c[6])),
                         {col::c[2], col::c[3], col::c[5], col::c[6]}),
                testing::ElementsAre("Кредиты, полученные от кредитных организаций|КД-2025/03|600000|600000",
                                     "Кредиты, полученные от кредитных организаций|КД-2026/03|600000|600000"));
}

// The territory's consolidated balance of the next year's February, before any budget has reported, opens empty: last
// December's certificates of the settlements between the budgets (the urban settlement's budget credit of 400 000
// among them) exclude nothing until the budgets that declared them bring their balances.
TEST(NextYearOnTheDemo, TheConsolidatedBalanceIsEmptyBeforeAnyBudgetReports) {
    TestContext<MadeDemo> budgets(demo::Role::budgets);
    Context february = opened_next_year(budgets);
    february.settings.qmembase.month_bas = 2;
    const Organisations directory(february.folder());
    const Organisation* territory = directory.find(demo::territory.inn, u"БД ");
    ASSERT_TRUE(territory);
    const auto balance = make_report(february, february.forms().at(u"b_0503320"), {territory->id, 2, Caller::window});
    balance->load();
    balance->calculate().show(budgets.dialogs);
    const std::array amounts{col::c[5],  col::c[6],  col::c[12], col::c[13], col::c[14],
                             col::c[18], col::c[19], col::c[25], col::c[26], col::c[27]};
    Columns shown{col::str_num};
    for (const AmountColumn& amount : amounts) shown.push_back(amount);
    EXPECT_THAT(lines_of(balance->rows().filter([&](ConstRow row) {
                    return std::ranges::any_of(amounts, [&](const AmountColumn& amount) { return row[amount] != 0; });
                }),
                         shown),
                testing::IsEmpty());
}

}  // namespace
}  // namespace zelmina
