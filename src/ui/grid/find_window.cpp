/*
 * Turns the value and the two check boxes into a `Search` and leaves the walk through the lines to
 * the grid. The window's title is both the message to the user and part of the state: "search
 * over" in it stops `find_next` until an edit or a return to the value puts the invitation back.
 * `searched_` makes sure that a search is started before it is continued.
 */
#include "ui/grid/find_window.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "ui/common/icons.h"
#include "ui/common/look.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

constexpr const char* invitation = "Введите значение для поиска";
// `find_next` compares the title with this text, so both must use the same constant.
constexpr const char* search_over = "Поиск закончен.";

}  // namespace

FindWindow::FindWindow(Grid& grid)
    : QDialog(&grid),
      grid_(grid),
      text_(new QLineEdit),
      whole_(new QCheckBox("Поиск слова целиком")),
      one_column_(new QCheckBox("Поиск по выбранной колонке")) {
    setWindowTitle(invitation);
    text_->setMinimumWidth(280);
    whole_->setToolTip("Для поиска вхождения отключить");
    auto* layout = new QGridLayout(this);
    layout->addWidget(text_, 0, 0);
    const auto add_button = [&](const QString& text, const QString& tip, const std::function<void()>& command) {
        auto* button = new QPushButton(text);
        button->setToolTip(tip);
        button->setFixedWidth(44);
        connect(button, &QPushButton::clicked, this, command);
        // The column count grows with each button added, so the buttons line up to the right of
        // the value in the order of the calls.
        layout->addWidget(button, 0, layout->columnCount());
        return button;
    };
    add_button("!", "Найти", [this] { find_first(); })->setDefault(true);
    add_button(">>", "Продолжить", [this] { find_next(); });
    add_button({}, "Отменить ", [this] { grid_.end_search(); })->setIcon(icon(Glyph::clear));
    layout->addWidget(whole_, 1, 0, 1, -1);
    layout->addWidget(one_column_, 2, 0, 1, -1);
    place_in_corner(*this);

    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textEdited, this, [this] { setWindowTitle(invitation); });
    connect(one_column_, &QCheckBox::toggled, this, &FindWindow::name_column);
    // The tool tip names the column under the cursor, so it has to follow the cursor as well as
    // the check box.
    connect(&grid, &Grid::current_changed, this, &FindWindow::name_column);
}

void FindWindow::name_column() {
    const GridColumn* column = one_column_->isChecked() ? grid_.current_column() : nullptr;
    one_column_->setToolTip(column ? column->caption : QString());
}

// Coming back to the window leaves the title as it was; coming back to the value from the buttons does not.
bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
    // Activating the window gives the focus back with its own reason; a click or a Tab has another
    // one and resets the title.
    if (watched == text_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        setWindowTitle(invitation);
    }
    return QDialog::eventFilter(watched, event);
}

void FindWindow::find_first() {
    // The column is fixed when the search starts: `find_next` goes on in it even if the cursor has
    // since moved to another.
    const auto column = one_column_->isChecked() ? std::optional(grid_.view()->currentIndex().column()) : std::nullopt;
    searched_ = true;
    setWindowTitle(grid_.find_first(Search(text_->text(), whole_->isChecked(), column)) ? invitation
                                                                                        : "Запись не найдена");
}

// Once the search is over, the next line is looked for only when the user has come back to the value.
void FindWindow::find_next() {
    if (!searched_ || windowTitle() == search_over) return;
    if (!grid_.find_next()) setWindowTitle(search_over);
}

void FindWindow::hideEvent(QHideEvent* event) {
    // A window shown again needs a new "!" before ">>" does anything.
    searched_ = false;
    grid_.end_search();
    QDialog::hideEvent(event);
}

}  // namespace zelmina
