/*
 * Opens the real message boxes, questions, progress windows, listings and file dialogs and checks
 * what a user would see in them. A modal call does not return until its window closes, so each
 * test first queues a driver, by Modals or by a timer of zero length, which runs inside the
 * window's own event loop. The driver copies texts and sizes into local variables and closes the
 * window; most expectations follow once the call has returned. A driver that left its window open
 * would keep the test waiting.
 */
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "base/error.h"
#include "calc/columns.h"
#include "platform/zip.h"
#include "table/requests.h"
#include "ui/common/messages.h"
#include "ui/common/widget_dialogs.h"
#include "ui/grid/grid.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

TEST(WidgetDialogs, EscapeNeverAnswersYesAndEnterTakesThePreselectedAnswer) {
    Modals modals;
    WidgetDialogs dialogs;
    // The driver has to be registered before ask(), which blocks until the box is answered.
    const auto answer = [&](const Question& question, Qt::Key key) {
        modals.will_drive(question.text, [key](QWidget& box) {
            press_key(box, key);
            // The key must close the box by itself, since nothing else here does; waiting for that
            // puts a failure at the key press.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }));
        });
        return dialogs.ask(question);
    };
    // A question that sets nothing else preselects yes, as the last case shows, and Escape must
    // still give no. Where cancelling is allowed, Escape cancels instead.
    EXPECT_EQ(answer({"Удалить?"}, Qt::Key_Escape), Answer::no);
    EXPECT_EQ(answer({.text = "Удалить?", .can_cancel = true}, Qt::Key_Escape), Answer::cancel);
    EXPECT_EQ(answer({.text = "Удалить?", .preselected = Answer::no}, Qt::Key_Return), Answer::no);
    EXPECT_EQ(answer({"Удалить?"}, Qt::Key_Return), Answer::yes);
}

TEST(WidgetDialogs, LongWorkRunsBehindAModalWindowThatCanStopIt) {
    QWidget window;
    show_window(window);
    WidgetDialogs dialogs(&window);
    // The timer fires only when events are processed, which first happens while the progress
    // window is up, so the active modal widget is that window.
    QTimer::singleShot(0, &window, [] { press(*QApplication::activeModalWidget(), "Прервать"); });

    EXPECT_FALSE(run_command(&window, [&] {
        Progress outer(dialogs, "Пересчет", 0, Progress::cancellable);
        // The bound ends the test even if the button does nothing: 1000 steps of 5 ms take about
        // five seconds, and run_command() would then report success and fail the expectation.
        for (int step = 0; step < 1000; ++step) {
            outer.step();
            // A second progress starts and ends inside each step of the first. It is not
            // cancellable itself, and the stop pressed in the window must still end the whole
            // command.
            Progress(dialogs, "Сохранение").step();
            QTest::qSleep(5);
        }
    }));
    EXPECT_EQ(notice_of(window), "Операция прервана пользователем.");
    // The modal window must be gone too, or the main window would stay blocked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// What the control says when it is done must not be read under the line that says it is still running: the line of
// a wait goes when the wait ends, whether the work ends or fails, and what the work said meanwhile stays.
TEST(WidgetDialogs, TheNoticeOfAWaitGoesWhenTheWaitEnds) {
    QWidget window;
    show_window(window);
    WidgetDialogs dialogs(&window);
    const QString running = "Выполняется расчет контрольных соотношений по пр.191";
    std::string under_message = "no message";
    const auto read_under_next_message = [&] {
        // The starting text tells a message that never appeared from one shown over an empty
        // notice, which is what the tests expect.
        under_message = "no message";
        // Runs while the message box is open, so it reads the notice just as the user would see it
        // behind the box, and then closes the box to let the caller go on.
        QTimer::singleShot(0, &window, [&] {
            under_message = notice_of(window);
            QApplication::activeModalWidget()->close();
        });
    };

    {
        // The block ends the wait before the next message is asked for.
        const Waiting wait(dialogs, running);
        EXPECT_EQ(notice_of(window), running.toStdString());
    }
    read_under_next_message();
    dialogs.inform({"По пр.191 ошибок нет"});
    EXPECT_EQ(under_message, "");

    read_under_next_message();
    EXPECT_FALSE(run_command(&window, [&] {
        // The exception destroys the wait on its way out, before run_command() shows the failure,
        // so the line must already be gone under that message.
        const Waiting wait(dialogs, running);
        throw Error("Нет таблицы org");
    }));
    EXPECT_EQ(under_message, "");

    {
        const Waiting wait(dialogs, running);
        // The work replaces the line of the wait with its own. The end of the wait may remove only
        // the line it put there itself, so this one stays.
        dialogs.notice("Расчёт формы 0503127 выполнен.");
    }
    EXPECT_EQ(notice_of(window), "Расчёт формы 0503127 выполнен.");
}

// A failure is shown under the title that it names, and under «Прерывание» when it names none.
TEST(WidgetDialogs, AFailureIsShownUnderItsOwnTitle) {
    const auto title_of = [](const std::function<void()>& failing) {
        QString title;
        // Queued before the command runs, because the message box blocks run_command() until it is
        // closed.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // With no box to read, the lambda records a failure and returns instead of using a
            // null pointer.
            if (!box) return ADD_FAILURE() << "No message box";
            title = box->windowTitle();
            box->close();
        });
        EXPECT_FALSE(run_command(nullptr, failing));
        return title;
    };
    EXPECT_EQ(title_of([] { throw Error("Не найден файл с исходными данными", "Возврат"); }), "Возврат");
    EXPECT_EQ(title_of([] { throw Error("Нет таблицы org"); }), "Прерывание");
    // This error is given no title here, yet it is shown under one of its own rather than under
    // the general one.
    EXPECT_EQ(title_of([] { throw ZipError("Не указан файл для сжатия!"); }), "ZIP-архив");
}

// The text and the details of the message box, as the user reads them.
std::pair<QString, QString> shown_message(const QString& text) {
    std::pair<QString, QString> shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return ADD_FAILURE() << "No message box";
        // What the reader sees: the joiners that keep «ф.» with its number, and the spaces that let a list of codes
        // wrap, are invisible.
        shown = {QString(box->text()).remove(u'\u2060').remove(u'\u200B'), box->detailedText()};
        // Ends the box's event loop, so that show_message() returns and the texts copied above can
        // be handed back.
        box->done(0);
    });
    show_message(nullptr, {text, "Пересчет итогов"});
    return shown;
}

// A batch's result is read whole where the screen holds it; a longer one is cut after a whole form, not inside a name.
TEST(WidgetDialogs, ALongListIsShownWholeOrCutBetweenItsItems) {
    const QString form = "ф.0503130 Справка о наличии имущества и обязательств на забалансовых счетах";
    QStringList forms;
    for (int n = 0; n < 8; ++n) forms << form + QString::number(n);
    const QString fitting = "Расчитаны отчеты для ИНН:\n9801000016.БД: " + forms.join(", ");
    // Makes sure that the text is long before it is expected whole, without the ellipsis and with
    // no details.
    EXPECT_GT(fitting.size(), 600);
    EXPECT_EQ(shown_message(fitting), std::pair(fitting, QString()));

    for (int n = 8; n < 200; ++n) forms << form + QString::number(n);
    const QString too_long = "Расчитаны отчеты для ИНН:\n9801000016.БД: " + forms.join(", ");
    // The details must hold the complete text, so nothing is lost by the cut.
    const auto [text, details] = shown_message(too_long);
    EXPECT_EQ(details, too_long);
    ASSERT_TRUE(text.endsWith(u'…'));
    // The ellipsis is one character, and without it the text must be an exact beginning of the
    // full one.
    const QString beginning = text.chopped(1);
    EXPECT_TRUE(too_long.startsWith(beginning));
    EXPECT_LT(beginning.size(), too_long.size() / 2);
    // The forms are numbered from 0 and only the separators are commas, so the number of commas is
    // the number of the last form shown: after three commas the text must end with form 3, whole
    // and without a comma behind it.
    EXPECT_TRUE(beginning.endsWith(form + QString::number(beginning.count(u',')))) << beginning.right(40).toStdString();
}

// A batch's result never ends a line at «ф.» and begins the next with the form's number.
TEST(WidgetDialogs, AFormsNumberStaysOnTheLineOfItsMark) {
    const QString text =
        "Расчитаны отчеты для ИНН:\n9801000023.БД: 0503125:130404000, 0503127-ДОХОДЫ, 0503127-РАСХОДЫ, "
        "0503127-ИСТОЧНИКИ ФИНАНСИРОВАНИЯ, ф.0503184(Справка о суммах консолидируемых поступлений), "
        "ф.0503121(Отчёт о финансовых результатах деятельности), ф.0503123(Отчёт о движении денежных средств), "
        "ф.0503123.4(Аналитическая информация по выбытиям), 0503128.1-РАСХОДЫ, "
        "0503128.3-ОБЯЗАТЕЛЬСТВА СЛЕДУЮЩИХ ГОДОВ, ф.0503128b(Отчёт о бюджетных назначениях), "
        "ф.0503130 Баланс главного распорядителя, распорядителя, получателя, ф.0503130 Справка о наличии имущества "
        "и обязательств на забалансовых счетах, ф.0503110.1 (Справка по заключению счетов бюджетного учета / "
        "Раздел 1), 0503169.1-ДЕБИТОРЫ, 0503169.1-КРЕДИТОРЫ, ф.0503173-Изменение остатков валюты баланса, "
        "ф.0503173-Причины изменений, ф.0503175 Раздел 1-Сведения о неисполненных бюджетных обязательствах, "
        "ф.0503175 Раздел 2-Сведения о неисполненных денежных обязательствах, ф.0503175 Раздел 4-Сведения об "
        "экономии при заключении государственных (муниципальных) контрактов с применением конкурентных способов, "
        "ф.0503324 - Расходование целевых средств, ф.0503163(Сведения об изменениях бюджетной росписи), "
        "ф.0503168(Сведения о движении нефинансовых активов)";
    // The lines of the box's text as its label lays them out, the joiners left out.
    const auto shown_lines = [](QWidget* parent, const QString& text) {
        QStringList lines;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return ADD_FAILURE() << "No message box";
            // The name that Qt gives to the label holding the text of a message box.
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            // QTextLayout lays out one paragraph and does not break at a newline, so each
            // paragraph gets a layout of its own.
            for (const QString& paragraph : label->text().split(u'\n')) {
                QTextLayout layout(paragraph, label->font());
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    // The width decides how much text the line takes, so it is set before the
                    // start and length are read.
                    line.setLineWidth(label->contentsRect().width());
                    // A joiner left at the end of a line would hide a final «ф.» from the check
                    // below, so it goes before the blanks are trimmed.
                    lines << paragraph.mid(line.textStart(), line.textLength()).remove(u'\u2060').trimmed();
                }
                layout.endLayout();
            }
            box->done(0);
        });
        show_message(parent, {text, "Расчет всех отчетов"});
        return lines;
    };
    // Laid out at the widest a box gets, and at two thirds of the screen.
    QWidget window;
    // The cast gives both elements of the list one type, as nullptr alone has none that fits.
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &window}) {
        const QStringList lines = shown_lines(parent, text);
        // Proves that the text did wrap; without it, a single line or no line at all would pass
        // the loop below.
        ASSERT_GT(lines.size(), 4);
        for (const QString& line : lines) EXPECT_FALSE(line.endsWith(u"ф.")) << line.toStdString();
    }
}

// Accounts joined by commas alone make one long word, which the box wraps between the accounts rather than cutting it
// at its edge: every line fits the label, and together they hold the whole message.
TEST(WidgetDialogs, CodesJoinedByCommasAloneWrapBetweenTheCodes) {
    QStringList accounts;
    // The number is padded to two digits, giving 120930000 to 120930013: with their commas 139
    // characters without a single space.
    for (int n = 0; n < 14; ++n) accounts << u"1209300%1"_s.arg(n, 2, 10, QChar(u'0'));
    const QString text = "В ф.0503169 обнаружены устаревшие коды счетов: " + accounts.join(u',');
    QStringList lines;
    int widest = 0, room = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return ADD_FAILURE() << "No message box";
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        room = label->contentsRect().width();
        QTextLayout layout(label->text(), label->font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            // A word that cannot be broken makes the natural width of its line larger than the
            // width set for it, which is how an account cut at the edge of the box would show.
            widest = std::max(widest, int(line.naturalTextWidth()));
            // The blanks are kept here, because the lines joined together are compared with the
            // message character by character.
            lines << label->text().mid(line.textStart(), line.textLength()).remove(u'\u2060').remove(u'\u200B');
        }
        layout.endLayout();
        box->done(0);
    });
    // This text goes through a question, not a plain message, so the wrapping is checked for that
    // kind of box as well.
    ask_question(nullptr, {.text = text, .title = "Продолжить МДК?", .preselected = Answer::no});
    EXPECT_GT(lines.size(), 1);
    EXPECT_LE(widest, room);
    EXPECT_EQ(lines.join(QString()), text);
}

// A tip left to itself shows a form's name four words a line.
TEST(WidgetDialogs, ATipIsBrokenIntoLinesOfAReadableWidth) {
    const auto lines_of = [](const QString& tip) {
        QTextDocument document;
        document.setHtml(tip);
        // Either mark of a line's end is accepted: a newline or the Unicode line separator.
        return document.toPlainText().split(QRegularExpression(u"[\n\u2028]"_s));
    };
    QStringList accounts;
    for (int n = 0; n < 14; ++n) accounts << u"1209300%1"_s.arg(n, 2, 10, QChar(u'0'));
    // The words in angle brackets must come out as text: put into the HTML unescaped, they would
    // be read as a tag and vanish.
    const QString name =
        "Приложение 1(Отчет об исполнении доходной части бюджета главного администратора доходов "
        "бюджета) <для сверки>";
    // A short tip stays on one line, and a long one breaks between words. Accounts without spaces
    // break after a comma: eight of them with their commas make 80 characters, and a ninth would
    // make 90.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"ф.0503125 (Справка по консолидированным расчетам)", {"ф.0503125 (Справка по консолидированным расчетам)"}},
        {name,
         {"Приложение 1(Отчет об исполнении доходной части бюджета главного администратора",
          "доходов бюджета) <для сверки>"}},
        {"Коды: " + accounts.join(u','), {"Коды:", accounts.mid(0, 8).join(u',') + u',', accounts.mid(8).join(u',')}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(lines_of(wrapped_tip(text)), lines) << text.toStdString();
}

// A path broken at its slashes reads as two paths.
TEST(WidgetDialogs, ALineWithAPathIsNotWrapped) {
    const QString line =
        "Вы выбрали ВОССТАНОВЛЕНИЕ БАЗЫ ДАННЫХ из файла    /home/buh/zelmina/school/ze2026/Copy/ze20261.zip";
    int lines = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return ADD_FAILURE() << "No message box";
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        // Checks that the line really is a long one in the label's font, so that a single line is
        // not a matter of course.
        EXPECT_GT(label->fontMetrics().horizontalAdvance(line), 520);
        // Whole division counts the lines: a margin smaller than a line does not change the
        // result.
        lines = label->height() / label->fontMetrics().lineSpacing();
        box->done(0);
    });
    show_message(nullptr, {line, "Продолжить?"});
    EXPECT_EQ(lines, 1);
}

// What is wrong with a posting is longer than a column of words may be: its row grows to show the whole text.
TEST(WidgetDialogs, AListingShowsTheWholeTextOfAFault) {
    const ColumnName debit(u"nd"), fault(u"pril");
    const QString long_fault =
        u"КОСГУ кода счета по кредиту не соответствует КОСГУ для кода БК из таблицы "
        u"соответствия, и код аналитики по дебету не соответствует КОСГУ кода счета по "
        u"кредиту"_s;
    // The first fault is long and the second short, so the height of the second row serves as the
    // measure of a row that did not have to grow.
    const Listing listed{
        .title = "Обнаружены некорректные проводки. Данные по ним не попадут в отчеты.",
        .rows = table_of({text_field(debit, 12), text_field(fault, 200)},
                         {"121002131|" + long_fault.toStdString(), "121002130|Итоговый код счета по дебету"}),
        .columns = {{debit, "Дебет"}, {fault, "Код ошибки"}}};
    int column = 0, long_row = 0, short_row = 0, text = 0, line = 0;
    Modals modals;
    modals.will_drive("Обнаружены некорректные проводки", [&](QWidget& window) {
        // Layout requests still waiting in the queue are delivered first; otherwise the sizes read
        // below could be those from before the rows and columns were fitted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto& grid = *window.findChild<Grid*>();
        column = grid.column_width(1);
        text = grid.fontMetrics().horizontalAdvance(long_fault);
        line = grid.fontMetrics().lineSpacing();
        long_row = grid.view()->verticalHeader()->sectionSize(0);
        short_row = grid.view()->verticalHeader()->sectionSize(1);
        static_cast<QDialog&>(window).accept();
    });
    WidgetDialogs().list(listed);
    // If the text fitted its column, the row would have no need to grow and the next check would
    // mean nothing. It also fails when the driver never ran, since both numbers are then 0.
    ASSERT_LT(column, text);
    // At least one more line of text than in the row with the short fault.
    EXPECT_GE(long_row, short_row + line);
}

// The faulty postings of an income calculation are too wide for the screen by the texts of their faults: the texts
// break into more lines instead of scrolling sideways, and the accounts and amounts stay whole.
TEST(WidgetDialogs, AListingOfFaultsFitsTheScreensWidthByItsTexts) {
    const ColumnName debit(u"nd"), credit(u"nk"), amount(u"gsum"), fault(u"pril");
    const QString long_fault =
        u"КОСГУ кода счета по дебету не соответствует КОСГУ для кода БК из таблицы соответствия"_s;
    const int most_width = QApplication::primaryScreen()->availableGeometry().width() * 9 / 10;
    QString fault_text = long_fault;
    // The text is lengthened until it is twice as wide as nine tenths of the screen in the
    // application's font, so it depends on the screen that the test runs on.
    while (QFontMetrics(QApplication::font()).horizontalAdvance(fault_text) < 2 * most_width) {
        fault_text += ", " + long_fault;
    }
    // The first three cells, shared by both rows; the text of the fault is added behind the last
    // bar.
    const std::string posting = "12100213Д|120531660|591963.27|";
    const Listing listed{
        .title = "Обнаружены некорректные проводки. Данные по ним не попадут в отчеты.",
        .rows = table_of({text_field(debit, 12), text_field(credit, 12), amount_field(amount), text_field(fault, 254)},
                         {posting + "В проводкаx присутствуют русские буквы", posting + fault_text.toStdString()}),
        .columns = {{debit, "Дебет"}, {credit, "Кредит"}, {amount, "Сумма"}, {fault, "Код ошибки"}}};
    // Both start as true, so the checks fail if the window never opened.
    bool sideways = true, scrolls = true;
    int columns = 0, viewport = 0, account = 0, account_text = 0;
    Modals modals;
    modals.will_drive("Обнаружены некорректные проводки", [&](QWidget& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto& grid = *window.findChild<Grid*>();
        for (int column = 0; column < grid.model().columnCount(); ++column) columns += grid.column_width(column);
        viewport = grid.view()->viewport()->width();
        sideways = grid.view()->horizontalScrollBar()->isVisible();
        scrolls = grid.view()->verticalScrollBar()->isVisible();
        // The column of the credit account, which must stay wider than its text while the column
        // of faults gives way.
        account = grid.column_width(1);
        account_text = grid.fontMetrics().horizontalAdvance(u"120531660"_s);
        static_cast<QDialog&>(window).accept();
    });
    WidgetDialogs().list(listed);
    EXPECT_FALSE(sideways);
    EXPECT_FALSE(scrolls);
    // The columns fill the view exactly, with neither an empty strip nor a part out of sight.
    EXPECT_EQ(columns, viewport);
    EXPECT_GT(account, account_text);
}

// A list of deviations is as wide as its columns and as tall as its rows: no empty strip beside or under them, and a
// scroll only when the screen has no room for them all.
TEST(WidgetDialogs, AListingFitsItsRowsAndColumns) {
    const ColumnName section(u"rasdel"), fact_127(u"fact_127"), fact_124(u"fact_124");
    // With as many more columns of amounts as asked.
    const auto listing = [&](int count, int more_columns) {
        Lines lines;
        for (int line = 1; line <= count; ++line)
            lines.push_back(u"1|0001010201001000011%1|1500.00|0.00"_s.arg(line % 10).toStdString());
        Listing listed{
            .title = "Обнаружено расхождение в ф.0503124-0503127",
            .rows = table_of(
                {integer_field(section), text_field(col::kod, 20), amount_field(fact_127), amount_field(fact_124)},
                lines),
            .columns = {{section, "Раздел"}, {col::kod, "Код БК"}, {fact_127, "ф.0503127"}, {fact_124, "ф.0503124"}}};
        for (int column = 1; column <= more_columns; ++column) {
            const ColumnName amount(u"gr%1"_s.arg(column));
            // Each further column is added to the rows and to the headings together, since a
            // heading refers to its column by name.
            listed.rows.add_column(amount_field(amount));
            listed.columns.push_back({amount, u"Графа %1"_s.arg(column)});
        }
        return listed;
    };
    struct Seen {
        int columns = 0, viewport_width = 0, rows = 0, viewport_height = 0;
        bool scrolls = false;
        int window_height = 0, window_width = 0;
    };
    // Returns the sizes by value, because the window and its grid are closed by the time list()
    // returns.
    const auto look_at = [&](int count, int more_columns = 0) {
        Seen seen;
        Modals modals;
        modals.will_drive("Обнаружено расхождение", [&](QWidget& window) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const auto& grid = *window.findChild<Grid*>();
            QTableView& view = *grid.view();
            for (int column = 0; column < grid.model().columnCount(); ++column)
                seen.columns += grid.column_width(column);
            seen.viewport_width = view.viewport()->width();
            // The height of all the rows together, those scrolled out of sight included.
            seen.rows = view.verticalHeader()->length();
            seen.viewport_height = view.viewport()->height();
            seen.scrolls = view.verticalScrollBar()->isVisible();
            // Measured with the frame, as it is the whole window that has to fit on the screen.
            seen.window_height = window.frameGeometry().height();
            seen.window_width = window.frameGeometry().width();
            static_cast<QDialog&>(window).accept();
        });
        WidgetDialogs().list(listing(count, more_columns));
        return seen;
    };

    for (const int count : {1, 3}) {
        const Seen few = look_at(count);
        // Equal widths leave no strip beside the columns, and the equal heights on the next line
        // leave none under the rows.
        EXPECT_EQ(few.columns, few.viewport_width) << count;
        EXPECT_EQ(few.rows, few.viewport_height) << count;
        EXPECT_FALSE(few.scrolls) << count;
    }

    const Seen many = look_at(200);
    EXPECT_TRUE(many.scrolls);
    // The vertical scroll bar takes its room from the window, not from the columns, which are
    // still seen whole.
    EXPECT_EQ(many.columns, many.viewport_width);
    EXPECT_LT(many.viewport_height, many.rows);
    EXPECT_LE(many.window_height, QApplication::primaryScreen()->availableGeometry().height());

    // Columns wider than the screen scroll sideways under rows that are still all in sight.
    const Seen wide = look_at(3, 30);
    // There are 34 columns here, four of the list and 30 more.
    EXPECT_GT(wide.columns, wide.viewport_width);
    EXPECT_LE(wide.window_width, QApplication::primaryScreen()->availableGeometry().width());
    EXPECT_FALSE(wide.scrolls);
    // The horizontal scroll bar needs height of its own; if the window did not allow for it, the
    // bar would cover part of the last row and bring up a vertical one.
    EXPECT_EQ(wide.rows, wide.viewport_height);
}

// A list of two short codes is narrower than its tools, which all stay in sight beside «Закрыть», and its columns
// still fill the window.
TEST(WidgetDialogs, ANarrowListingShowsAllItsTools) {
    const ColumnName section(u"rasd"), kind(u"vid");
    const Listing listed{.title = "Обнаружено несоответствие разделов, подразделов и видов расходов",
                         .rows = table_of({text_field(section, 4), text_field(kind, 3)}, {"9999|111"}),
                         .columns = {{section, "РзПр"}, {kind, "Вид расходов"}}};
    QStringList hidden;
    int tools = 0, columns = 0, viewport = 0;
    Modals modals;
    modals.will_drive("Обнаружено несоответствие разделов", [&](QWidget& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto& bar = *window.findChild<QToolBar*>();
        for (QAction* action : bar.actions()) {
            ++tools;
            // A tool bar hides the widgets of actions it has no room for behind its extension
            // button, so an invisible one is a tool the user does not see. Its tip is kept to name
            // it when the check fails.
            if (!bar.widgetForAction(action)->isVisible()) hidden << action->toolTip();
        }
        const auto& grid = *window.findChild<Grid*>();
        for (int column = 0; column < grid.model().columnCount(); ++column) columns += grid.column_width(column);
        viewport = grid.view()->viewport()->width();
        static_cast<QDialog&>(window).accept();
    });
    WidgetDialogs().list(listed);
    // The count also keeps the check of hidden tools from passing on an empty bar.
    EXPECT_EQ(tools, 5);
    EXPECT_THAT(hidden, IsEmpty());
    // The window is wider than the two codes need, and the columns are stretched to take up the
    // difference.
    EXPECT_EQ(columns, viewport);
}

// A heading wider than the columns widens the window instead of breaking into lines, which could break inside the
// rule that it names.
TEST(WidgetDialogs, AListingKeepsItsHeadingOnOneLine) {
    const ColumnName section(u"rasd"), kind(u"vid");
    const Listing listed{
        .title = "Обнаружено несоответствие в ф.0503127 между колонками, требующее объяснения (гр.5>=гр.9)",
        .rows = table_of({text_field(section, 4), text_field(kind, 3)}, {"0702|111"}),
        .columns = {{section, "РПР"}, {kind, "ВР"}}};
    int heading_height = 0, line = 0, columns = 0, viewport = 0;
    Modals modals;
    modals.will_drive("Обнаружено несоответствие в ф.0503127", [&](QWidget& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The first label found in the window is its heading.
        const auto& heading = *window.findChild<QLabel*>();
        heading_height = heading.height();
        line = heading.fontMetrics().lineSpacing();
        const auto& grid = *window.findChild<Grid*>();
        for (int column = 0; column < grid.model().columnCount(); ++column) columns += grid.column_width(column);
        viewport = grid.view()->viewport()->width();
        static_cast<QDialog&>(window).accept();
    });
    WidgetDialogs().list(listed);
    // Less than two line heights leaves room for margins but not for a second line.
    EXPECT_LT(heading_height, 2 * line);
    EXPECT_EQ(columns, viewport);
}

TEST(WidgetDialogs, AFolderIsListedAsAFolderInRussian) {
    const QTemporaryDir folder;
    QFileSystemModel model;
    const QModelIndex index = model.index(folder.path());
    // The model itself is asked, without opening a dialog, as it supplies the kind of each entry.
    EXPECT_EQ(model.type(index), "Папка");
}

// Whatever the system's locale, the file dialogs list a file's size, kind and date of change as a Russian desktop does.
TEST(WidgetDialogs, TheFileDialogsListDatesAndSizesInRussian) {
    const QTemporaryDir folder;
    QFile archive(folder.filePath("ze2026.zip"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    // 1536 bytes are one and a half times 1024, shown as 1,5 with a decimal comma.
    archive.write(QByteArray(1536, 'x'));
    // The bytes are written out before the time is set: flushed later, at closing, they would
    // change the time of the file again.
    archive.flush();
    ASSERT_TRUE(
        archive.setFileTime(QDateTime(QDate(2026, 12, 29), QTime(22, 17, 45)), QFileDevice::FileModificationTime));
    archive.close();

    Modals modals;
    QStringList shown;
    modals.will_drive("Выбор архива", [&](QWidget& window) {
        const auto* list = window.findChild<QTreeView*>();
        const QAbstractItemModel& files = *list->model();
        const QModelIndex root = list->rootIndex();
        // The file system model reads a folder in the background, so its rows may not be there yet
        // when the dialog opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files.rowCount(root) > 0; }));
        // The columns are name, size, kind and date of change. The date is expected without the 45
        // seconds of the file's time.
        for (const int column : {0, 1, 2, 3}) shown << files.index(0, column, root).data().toString();
        static_cast<QDialog&>(window).reject();
    });
    WidgetDialogs dialogs;
    // The driver rejects the dialog, and a rejected choice comes back as no path at all.
    EXPECT_EQ(dialogs.choose_path({.title = "Выбор архива для восстановления..", .start = folder.path()}),
              std::nullopt);
    EXPECT_EQ(shown, QStringList({"ze2026.zip", "1,5 кБ", "Файл ZIP", "29.12.2026 22:17"}));
}

// Whether or not the system has Russian translations of its dialogs.
TEST(WidgetDialogs, AFilePickerNamesItsFieldAndItsButtonInRussian) {
    const QTemporaryDir folder;
    Modals modals;
    QStringList labels;
    modals.will_drive(" Выбор Файла", [&](QWidget& window) {
        // The cast relies on the window being Qt's own file dialog, whose labels can be read.
        auto& dialog = static_cast<QFileDialog&>(window);
        labels << dialog.labelText(QFileDialog::FileName) << dialog.labelText(QFileDialog::Accept);
        dialog.reject();
    });
    WidgetDialogs dialogs;
    // Only the button's text is passed in; the label of the name field has to be Russian without
    // being asked for.
    EXPECT_EQ(dialogs.choose_path({.title = " Выбор Файла", .start = folder.path(), .button = "Выбрать"}),
              std::nullopt);
    EXPECT_EQ(labels, QStringList({"Имя файла:", "Выбрать"}));
}

}  // namespace
}  // namespace zelmina
