/*
 * Finds widgets in real windows, then clicks them, sends them keys or reads their text. `Modals`
 * looks for the active modal window on a timer; as such a window runs an event loop of its own,
 * the look still comes while the `press` that opened it is waiting. A drive may itself press
 * buttons that open further windows.
 */
#include "ui/support/user.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <QTableView>
#include "ui/common/progress_window.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

// What the reader sees of a label: the joiners that keep a form's number with its «ф.», and the spaces that let a list
// of codes joined by commas wrap, are invisible.
QString seen(QString text) {
    return text.remove(u'\u2060').remove(u'\u200B');
}

QString words_of(const QWidget& window) {
    QString words = window.windowTitle();
    for (const QLabel* label : window.findChildren<QLabel*>()) words += u' ' + seen(label->text());
    return words;
}

void send_key(QWidget& window, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Keys go to the widget that has the focus in the top-level window, or to `window` itself when
    // there is none.
    QWidget* focused = window.window()->focusWidget();
    QTest::sendKeyEvent(QTest::Click, focused ? focused : &window, Qt::Key(key), text, modifiers);
}

}  // namespace

Modals::Modals() {
    QTimer::singleShot(0, this, &Modals::look);
}

Modals::~Modals() {
    for (const auto& step : script_) ADD_FAILURE() << "No window came with: " << step.first.toStdString();
}

void Modals::will_press(const QString& words, const QString& button) {
    will_drive(words, [button](QWidget& window) { press(window, button); });
}

void Modals::will_drive(const QString& words, std::function<void(QWidget&)> drive) {
    script_.emplace_back(words, std::move(drive));
}

void Modals::look() {
    // A new timer each time, since driving one window may open another.
    QTimer::singleShot(2, this, &Modals::look);
    const QPointer window = QApplication::activeModalWidget();
    if (!window || driven_.contains(window) || dynamic_cast<ProgressWindow*>(window.data())) return;

    const auto* box = qobject_cast<QMessageBox*>(window);
    if (box && box->standardButtons() == QMessageBox::Ok) {
        messages.push_back((box->windowTitle() + ": " + seen(box->text())).toStdString());
    } else if (!script_.empty() && words_of(*window).contains(script_.front().first)) {
        // The step leaves the script before it runs, so a window opened by the drive meets the
        // next step.
        const auto drive = script_.front().second;
        script_.pop_front();
        // The drive may delete the window, which makes `window` null, so the plain address is kept
        // to remove the entry.
        QWidget* driven = *driven_.insert(window);
        EXPECT_EQ(error_of([&] { drive(*driven); }), "no error");
        driven_.remove(driven);
        EXPECT_FALSE(window && window->isVisible()) << "The window was left open";
    } else {
        ADD_FAILURE() << "Unexpected window: " << words_of(*window).toStdString();
    }
    // Each branch comes here: a dialog still open is ended, or the code waiting on it would not go
    // on. The qualified call passes by any override of `done`.
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->QDialog::done(0);
}

void show_window(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

QAbstractButton& button(QWidget& window, const QString& name) {
    // A tool bar shows its buttons only when it is next laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
    // Of two buttons with one caption the visible one is found. A hidden one is still returned
    // when it is the only match, and `press` then fails the test.
    std::ranges::stable_partition(buttons, [&](QWidget* each) { return each->isVisibleTo(&window); });
    for (QAbstractButton* each : buttons) {
        if (each->text() == name) return *each;
    }
    for (QAbstractButton* each : buttons) {
        if (each->toolTip().startsWith(name)) return *each;
    }
    throw Error("No button " + name);
}

void press(QWidget& window, const QString& name) {
    QAbstractButton& found = button(window, name);
    EXPECT_TRUE(found.isEnabled() && found.isVisibleTo(&window)) << "Cannot press " << name.toStdString();
    found.click();
}

void type(QWidget& window, const QString& keys) {
    for (QChar c : keys) {
        // Qt's key codes for letters are those of the capitals: 'a' goes as 0x41, Key_A, with the
        // text still "a".
        const int key = c == u'\n' ? Qt::Key_Return : c == u'\t' ? int(Qt::Key_Tab) : c.toUpper().unicode();
        send_key(window, key, {}, c);
    }
}

void press_key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    send_key(window, key, modifiers, {});
}

void double_click(Grid& grid, int line, int column) {
    const QModelIndex cell = grid.model().index(line, column);
    grid.view()->setCurrentIndex(cell);
    // The rectangle is taken after the cell becomes current, since that can scroll the view.
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, grid.view()->visualRect(cell).center());
}

std::string notice_of(const QWidget& window) {
    const auto* notice = window.window()->findChild<QLabel*>("notice", Qt::FindDirectChildrenOnly);
    return notice ? notice->text().toStdString() : "";
}

Lines shown_lines(const Grid& grid, const Columns& columns) {
    const GridModel& model = grid.model();
    Lines lines;
    for (int line = 0; line < model.rowCount(); ++line) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // Cells keep the grid's order of columns, whatever the order in `columns`; one that
            // the grid lacks leaves no gap.
            const bool wanted = columns.empty() || contains(columns, model.columns()[column].column);
            if (wanted) cells << model.text(model.row_at(line), column);
        }
        lines.push_back(cells.join(u'|').toStdString());
    }
    return lines;
}

void save_shot(QWidget& widget, const QString& suffix) {
    // Qt picks the picture format from the file's extension: ZELMINA_SHOT=a with the suffix
    // "-service.png" gives a-service.png.
    if (const QString shot = qEnvironmentVariable("ZELMINA_SHOT"); !shot.isEmpty()) widget.grab().save(shot + suffix);
}

}  // namespace zelmina
