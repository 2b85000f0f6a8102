// A month's way from the recipients' windows, each in its own folder, to the consolidation of their chief
// administrator, and from its window to the financial body's budget.

#include "calc/zapot.h"
#include "exchange/export/export_memory.h"
#include "reports/engine/batch.h"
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

}  // namespace
}  // namespace zelmina
