#include <QTimer>

#include "ui/common/messages.h"
#include "ui/common/widget_dialogs.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(WidgetDialogs, EscapeNeverAnswersYesAndEnterTakesThePreselectedAnswer) {
    Modals modals;
    WidgetDialogs dialogs;
    const auto answer = [&](const Question& question, Qt::Key key) {
        modals.will_drive(question.text, [key](QWidget& box) {
            press_key(box, key);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }));
        });
        return dialogs.ask(question);
    };
    EXPECT_EQ(answer({"Удалить?"}, Qt::Key_Escape), Answer::no);
    EXPECT_EQ(answer({.text = "Удалить?", .can_cancel = true}, Qt::Key_Escape), Answer::cancel);
    EXPECT_EQ(answer({.text = "Удалить?", .preselected = Answer::no}, Qt::Key_Return), Answer::no);
    EXPECT_EQ(answer({"Удалить?"}, Qt::Key_Return), Answer::yes);
}

TEST(WidgetDialogs, LongWorkRunsBehindAModalWindowThatCanStopIt) {
    QWidget window;
    show_window(window);
    WidgetDialogs dialogs(&window);
    QTimer::singleShot(0, &window, [] { press(*QApplication::activeModalWidget(), "Прервать"); });

    EXPECT_FALSE(run_command(&window, [&] {
        Progress outer(dialogs, "Пересчет", 0, Progress::cancellable);
        for (int step = 0; step < 1000; ++step) {
            outer.step();
            Progress(dialogs, "Сохранение").step();
            QTest::qSleep(5);
        }
    }));
    EXPECT_EQ(notice_of(window), "Операция прервана пользователем.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zelmina
