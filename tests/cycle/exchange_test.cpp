// A month's way from the recipients' windows, each in its own folder, to the consolidation of their chief
// administrator, and from its window to the financial body's budget.

#include "app/settings.h"
#include "calc/zapot.h"
#include "exchange/export/export_memory.h"
#include "reports/engine/batch.h"
#include "storage/year_folder.h"
#include "support/demo_month.h"
#include "ui/exchange/import_window.h"
#include "ui/exchange/page_frame.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

Decimal executed(const Table& expenses) {
    return expenses.sum(col::fact, equals(col::calc_mark, false));
}

void calculate_all_forms(WindowStation& station, const demo::Organisation& whose) {
    Context& context = station.run.context;
    const std::optional<AllFormsRun> calculated = zapot_all_forms(context);
    ASSERT_TRUE(calculated);
    glob_itog(context, {.month = 12, .gid = {whose.id}, .calcform = true, .calculated = &calculated->reports});
}

void send(WindowStation& station, QStringView inn, const QTemporaryDir& mail, Modals& modals) {
    ExportMemory{.formats = {{{mail.path()}}}}.save(station.run.context, true);
    station.click_organisation(inn);
    modals.will_drive("Папка экспорта", [](QWidget& window) {
        press(window, "Подготовить");
        press(window, "Размещение выходных форм");
        press(window, "Закрыть форму");
    });
    station.press("Экспорт");
}

void receive(WindowStation& station, QStringView inn, const QTemporaryDir& mail, Modals& modals) {
    ImportMemory{.sources = {{{mail.path(), {}}}}}.save(station.run.context, {});
    station.click_organisation(inn);
    modals.will_drive("Импорт отчетов", [](QWidget& window) {
        press(window, "Получить");
        const PageFrame& pages = static_cast<imp_form&>(window).pages();
        EXPECT_EQ(pages.tabText(pages.count() - 1), "Статус форм");
        press(window, "Сохранить");
    });
    station.press("Импорт");
    EXPECT_THAT(modals.messages.back(),
                testing::AllOf(testing::StartsWith("Выполнено сохранение отчетов"), HasSubstr("0503127-РАСХОДЫ")));
}

// Returns what the recipient, in its own folder, has spent.
Decimal export_month(demo::Role role, const QTemporaryDir& mail, Modals& modals) {
    const demo::Organisation& recipient = demo::organisation_of(role);
    const DemoFolder folder(role);
    WindowStation station(folder);
    calculate_all_forms(station, recipient);
    send(station, recipient.inn, mail, modals);
    return executed(station.run.context.folder().read(u"kras_127"));
}

TEST(Exchange, RecipientsExportTheirChiefAdministratorConsolidatesAndTheFinancialBodyReceivesIt) {
    const QTemporaryDir from_recipients, from_chief;
    Modals modals;
    const Decimal spent = export_month(demo::Role::school, from_recipients, modals) +
                          export_month(demo::Role::library, from_recipients, modals);
    ASSERT_GT(spent, 0);

    {
        const DemoFolder folder;
        WindowStation chief(folder);
        for (const demo::Organisation& recipient : {demo::school, demo::library}) {
            receive(chief, recipient.inn, from_recipients, modals);
            EXPECT_THAT(modals.messages.back(), HasSubstr("ф.0503130 Баланс главного распорядителя"));
        }
        chief.click_node(u"0503127_r");
        chief.press("Свод");
        chief.press("Расчет");
        EXPECT_EQ(executed(chief.grid().rows()), spent);

        chief.press("Ввод");
        chief.click_organisation(demo::chapter);
        chief.click_node(u"0503127_r");
        chief.press("Расчет");
        chief.press("Сохранить");
        EXPECT_EQ(executed(chief.run.context.folder().read(u"kras_127", {.organisations = {{demo::consolidated_id}}})),
                  spent);
        chief.press("Закрыть");
        send(chief, demo::chapter, from_chief, modals);
    }

    const DemoFolder folder(demo::Role::financial_body);
    WindowStation finance(folder);
    receive(finance, demo::administration.inn, from_chief, modals);
    finance.click_organisation(demo::budget_code);
    finance.click_node(u"0503127_r");
    finance.press("Свод");
    finance.press("Расчет");
    EXPECT_EQ(executed(finance.grid().rows()), spent);
}

constexpr int march = 3;

// The quarter's report month, «1 апреля», as the tour has it set in each role's folder.
void set_to_march(const DemoFolder& demo) {
    YearFolder folder(demo.year_path(), {.durable = false});
    Settings settings = load_settings(folder);
    settings.qmembase.month_bas = march;
    save_settings(folder, settings);
}

// The forms of the district's quarter that the financial body makes and the territory's consolidator receives, by
// the tables that hold them.
const QStringList quarter_tables{u"mdoh_117"_s, u"mras_117"_s, u"mist_117"_s, u"m_123"_s, u"m2_123"_s,
                                 u"kras_128"_s, u"k_128"_s,    u"g_169"_s,    u"k_387m"_s};

// Every figure of one organisation's saved rows of March, whatever the organisation's row of the directory.
std::map<QString, Lines> saved_in_march(const YearFolder& folder, int id) {
    std::map<QString, Lines> saved;
    for (const QString& table : quarter_tables) {
        const Table rows = folder.read(table, {.organisations = {{id}}, .month = march});
        // A folder's check pads the codes of the totals of 0503169 with zeros, which says nothing of their figures.
        Columns figures;
        for (const Field& field : rows.fields()) {
            if (!one_of(field.name, col::id, col::org_id, ColumnName(u"klient"), ColumnName(u"kodbk")))
                figures.push_back(field.name);
        }
        Lines lines = lines_of(rows, figures);
        std::ranges::sort(lines);
        saved[table] = lines;
    }
    return saved;
}

// The district's quarter travels as the tour has it: the financial body makes the budget's forms of March and sends
// them in a package, and the territory's consolidator, whose directory knows the district's budget under the
// territory's INN 98009801, saves every figure of them under that row, which held none of them before.
TEST(Exchange, TheDistrictsQuarterReachesTheTerritorysConsolidatorFigureForFigure) {
    const QTemporaryDir mail;
    Modals modals;
    std::map<QString, Lines> sent;
    {
        const DemoFolder folder(demo::Role::financial_body);
        copy_the_months_export(folder.path(), march);
        set_to_march(folder);
        WindowStation finance(folder);
        finance.beforehand([](Context& context, ScriptedDialogs& dialogs) {
            calculate_the_financial_bodys_month(context, dialogs, march);
        });
        sent = saved_in_march(finance.run.context.folder(), demo::budget_id);
        send(finance, demo::budget_code, mail, modals);
    }
    for (const auto& [table, lines] : sent) EXPECT_FALSE(lines.empty()) << table.toStdString();

    const DemoFolder folder(demo::Role::budgets);
    set_to_march(folder);
    int district = 0;
    {
        YearFolder year(folder.year_path(), {.durable = false});
        for (ConstRow row : year.read(u"org")) {
            if (row[col::inn].trimmed() == demo::district_budget_inn) district = row[col::id];
        }
        ASSERT_NE(district, 0);
        const Selection of_march{.organisations = {{district}}, .month = march};
        for (const QString& table : quarter_tables) {
            const Table none = year.read(table, of_march).filter([](ConstRow) { return false; });
            year.transact([&](Transaction& change) { change.replace(table, of_march, none); });
        }
    }
    WindowStation budgets(folder);
    ImportMemory{.sources = {{{mail.path(), {}}}}}.save(budgets.run.context, {});
    budgets.click_organisation(demo::district_budget_inn);
    modals.will_drive("Импорт отчетов", [](QWidget& window) {
        press(window, "Получить");
        press(window, "Сохранить");
    });
    budgets.press("Импорт");
    EXPECT_THAT(modals.messages.back(),
                testing::AllOf(testing::StartsWith("Выполнено сохранение отчетов"),
                               HasSubstr("0503117-ИСТОЧНИКИ ФИНАНСИРОВАНИЯ"), HasSubstr("0503169.1-КРЕДИТОРЫ")));
    EXPECT_EQ(saved_in_march(budgets.run.context.folder(), district), sent);
}

}  // namespace
}  // namespace zelmina
