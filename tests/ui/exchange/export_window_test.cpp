#include "ui/exchange/export_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "reports/engine/registry.h"
#include "support/context.h"
#include "ui/exchange/page_frame.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using testing::Contains;

QStringList captions(const PageFrame& pages) {
    QStringList all;
    for (int page = 0; page < pages.count(); ++page) all << pages.tabText(page);
    return all;
}

TEST(ExportWindow, DoesNotOpenWithoutReports) {
    const DemoFolder demo;
    Modals modals;
    WindowStation station(demo);
    station.click_organisation(demo::school.inn);
    station.press("Экспорт");
    EXPECT_THAT(modals.messages, Contains("Прерывание: Отчеты не созданы"));
}

TEST(ExportWindow, PreparesControlsSendsAndRemembers) {
    DemoContext t;
    const QTemporaryDir outbox;
    for (const QStringView form : {u"0503127_d", u"0503127_r", u"0503127_i", u"0503128_r"}) {
        const auto report = make_report(t.context, t.context.forms().at(form),
                                        {.org_id = demo::school.id, .month = 12, .caller = Caller::batch});
        report->load();
        report->calculate();
        report->save_click();
    }
    // The expenses of 0503127 and of 0503128 no longer agree.
    t.folder().transact(
        [](Transaction& change) { change.update(u"kras_128", {}, [](Row row) { row[col::c[10]] += 1; }); });
    const ExportStart school{.org_id = demo::school.id, .month = 12};

    exp_form window(t.context, school);
    show_window(window);
    EXPECT_FALSE(button(window, "Отправить").isEnabled());
    press(window, "Подготовить");
    EXPECT_THAT(captions(window.pages()), testing::IsSupersetOf({"0503127_r", "МДК", "МДК ф.0503128", "Статус форм"}));

    t.dialogs.will_choose(outbox.path());
    press(window, "Выбор папки экспорта");
    press(window, "Отправить с ош.МДК");
    EXPECT_TRUE(file_exists(outbox.filePath("01000023.zip")));
    EXPECT_THAT(shown_lines(*window.pages().grid(0)).back(), HasSubstr("готов для передачи"));

    press(window, "XML ФНС");
    EXPECT_THAT(captions(window.pages()), ElementsAre("Список форм", "Настройки"));
    EXPECT_FALSE(button(window, "Отправить").isEnabled());
    press(window, "Вемотракс");
    press(window, "Закрыть форму");

    exp_form again(t.context, school);
    EXPECT_TRUE(std::ranges::count(again.findChildren<QLineEdit*>(), outbox.path(), &QLineEdit::text));
}

}  // namespace
}  // namespace zelmina
