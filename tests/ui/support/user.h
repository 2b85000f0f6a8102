#pragma once

// Plays the user in front of real windows.

#include <QTest>
#include <QWidget>
#include <deque>

#include "support/tables.h"

class QAbstractButton;

namespace zelmina {

class Grid;

// Deals with modal windows as they open. A message is read and closed; any other window must be the next one of
// the script, and what is left of the script at the end fails the test.
//
//     Modals modals;
//     modals.will_press("Удалить отчет?", "Да");
//     press(window, "Удалить отчет");
class Modals : public QObject {
public:
    Modals();
    ~Modals() override;

    // The window must have these words in its title or in one of its labels.
    void will_press(const QString& words, const QString& button);
    // `drive` must leave the window closed.
    void will_drive(const QString& words, std::function<void(QWidget&)> drive);

    Lines messages;  // "title: text"

private:
    void look();

    std::deque<std::pair<QString, std::function<void(QWidget&)>>> script_;
    QSet<QWidget*> driven_;
};

// Shows the window and waits until it has the keyboard.
void show_window(QWidget& window);

// The button with this caption or, failing that, whose tool tip begins so. Throws when there is none.
QAbstractButton& button(QWidget& window, const QString& name);
// Fails the test when the button is hidden or disabled.
void press(QWidget& window, const QString& name);

// Types into whatever has the window's focus; "\n" is Enter and "\t" is Tab.
void type(QWidget& window, const QString& keys);
void press_key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void double_click(Grid& grid, int line, int column);

// Saves the picture of the widget, for a look at it, where the environment names a file in ZELMINA_SHOT: that name
// followed by `suffix`.
void save_shot(QWidget& widget, const QString& suffix = {});

// The last notice laid over the window.
std::string notice_of(const QWidget& window);
// The cells as the user reads them, parted by "|"; all columns when none are given.
Lines shown_lines(const Grid& grid, const Columns& columns = {});

}  // namespace zelmina
