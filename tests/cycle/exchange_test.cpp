// A month's way from a recipient's window to the consolidation of its chief administrator, in another folder.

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
    ASSERT_TRUE(zapot_all_forms(context));
    glob_itog(context, {.month = 12, .gid = {whose.id}, .calcform = true});
}

// Returns what the recipient has spent.
Decimal export_month(const demo::Organisation& recipient, const QTemporaryDir& mail, Modals& modals) {
    const DemoFolder folder;
    WindowStation station(folder);
    Context& context = station.run.context;
    context.settings.qmembase.orgtyp_bas = 1;
    context.settings.qmembud.inn_bud = recipient.inn.toString();
    context.rebuild_forms();
    calculate_all_forms(station, recipient);
    ExportMemory{.formats = {{{mail.path()}}}}.save(context, true);

    station.click_organisation(recipient.inn);
    modals.will_drive("Папка экспорта", [](QWidget& window) {
        press(window, "Подготовить");
        press(window, "Размещение выходных форм");
        press(window, "Закрыть форму");
    });
    station.press("Экспорт");
    return executed(context.folder().read(u"kras_127"));
}

TEST(Exchange, RecipientsExportAndTheirChiefAdministratorImportsAndConsolidates) {
    const QTemporaryDir mail;
    Modals modals;
    const Decimal spent = export_month(demo::school, mail, modals) + export_month(demo::library, mail, modals);
    ASSERT_GT(spent, 0);

    const DemoFolder folder;
    WindowStation chief(folder);
    ImportMemory{.sources = {{{mail.path(), {}}}}}.save(chief.run.context, {});
    for (const demo::Organisation& recipient : {demo::school, demo::library}) {
        chief.click_organisation(recipient.inn);
        modals.will_drive("Импорт отчетов", [](QWidget& window) {
            press(window, "Получить");
            const PageFrame& pages = static_cast<imp_form&>(window).pages();
            EXPECT_EQ(pages.tabText(pages.count() - 1), "Статус форм");
            press(window, "Сохранить");
        });
        chief.press("Импорт");
        EXPECT_THAT(modals.messages.back(),
                    testing::AllOf(testing::StartsWith("Выполнено сохранение отчетов"), HasSubstr("0503127-РАСХОДЫ"),
                                   HasSubstr("ф.0503130 Баланс главного распорядителя")));
    }

    chief.click_node(u"0503127_r");
    chief.press("Свод");
    chief.press("Расчет");
    EXPECT_EQ(executed(chief.grid().rows()), spent);
}

}  // namespace
}  // namespace zelmina
