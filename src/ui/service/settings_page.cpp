/*
 * Supplies the controls that settings pages are built from. A bound control has two paths: a
 * signal carries the user's edit into the bound variable, and a callback kept in shows_ carries
 * the variable back into the control. The controls keep references, so the variables must outlive
 * the page.
 */
#include "ui/service/settings_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>

namespace zelmina {
namespace {

// Apply stores a text without the blanks around it, so only what is left must fit the column: a code pasted with a
// blank in front keeps its last digit. A text too long for its column is refused whole rather than cut short.
class FitsTrimmed : public QValidator {
public:
    FitsTrimmed(int width, QObject* parent) : QValidator(parent), width_(width) {}

    State validate(QString& text, int&) const override {
        // With a width of 3, a pasted " 123" is accepted and "1234" is refused; on Invalid the
        // line edit keeps its former text.
        return text.trimmed().size() <= width_ ? Acceptable : Invalid;
    }

private:
    int width_;
};

}  // namespace

// The order of registration is the order of running, so a callback may build on what an earlier
// one has set.
void SettingsPage::show_values() {
    for (const auto& show : shows_) show();
}

QLineEdit* SettingsPage::text_box(QString& value, int max_length) {
    auto* box = new QLineEdit;
    box->setValidator(new FitsTrimmed(max_length, box));
    // textEdited is not emitted by setText(), so showing a value never writes it back. The blanks
    // around the text stay in the variable for the time being.
    connect(box, &QLineEdit::textEdited, this, [&value](const QString& text) { value = text; });
    on_show([box, &value] {
        box->setText(value);
        box->setCursorPosition(0);
    });
    return box;
}

QWidget* SettingsPage::long_text_box(QString& value, int max_length) {
    auto* box = new QPlainTextEdit;
    box->setTabChangesFocus(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    // Unlike textEdited, this signal also follows setPlainText(). A text of 300 characters with a
    // limit of 254 is cut and set again, the nested call stores the 254, and then the cursor goes
    // to the end.
    connect(box, &QPlainTextEdit::textChanged, this, [box, max_length, &value] {
        value = box->toPlainText();
        if (value.size() <= max_length) return;
        box->setPlainText(value.left(max_length));
        box->moveCursor(QTextCursor::End);
    });
    // The copy matters: setPlainText() sets off the handler above, which assigns to value while
    // the argument may still be in use.
    on_show([box, &value] { box->setPlainText(QString(value)); });
    return box;
}

QLineEdit* SettingsPage::shown_box(const std::function<QString()>& text) {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    // Tab passes the box by, but a click still lets the user select and copy its text.
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    box->setPalette(colours);
    on_show([box, text] { box->setText(text()); });
    return box;
}

QComboBox* SettingsPage::list_box(int& position, const std::function<QStringList()>& items) {
    auto* list = new QComboBox;
    list->setMaxVisibleItems(12);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The third item has index 2 and is stored as 3. activated comes only from the user's choice,
    // so refilling the list does not disturb the position.
    connect(list, &QComboBox::activated, this, [&position](int item) { position = item + 1; });
    on_show([list, items, &position] {
        list->clear();
        list->addItems(items());
        // Position 0 becomes index -1, which shows no item as chosen.
        list->setCurrentIndex(position - 1);
    });
    return list;
}

QAbstractButton* SettingsPage::bind_switch(QAbstractButton* button, int& value) {
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, [&value](bool on) { value = on ? 1 : 0; });
    // Any value other than 1 is shown as off, and it stays as it is until the user clicks.
    on_show([button, &value] { button->setChecked(value == 1); });
    return button;
}

QAbstractButton* SettingsPage::command_button(const QString& caption, const Command& command) {
    auto* button = new QPushButton(caption);
    // Keeps Enter in a text box from setting off a command.
    button->setAutoDefault(false);
    if (caption == "...") button->setFixedWidth(34);
    connect(button, &QPushButton::clicked, this, [this, command] { run_(command); });
    return button;
}

QWidget* SettingsPage::in_line(std::initializer_list<QWidget*> widgets) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins({});
    for (QWidget* widget : widgets) line->addWidget(widget);
    return holder;
}

// The work is copied into the command, which may therefore run long after the caller has returned.
SettingsPage::Command SettingsPage::staying(const std::function<void()>& work) {
    return [work] {
        work();
        return FormFate::stays;
    };
}

void bold_chosen_caption(QTabWidget& pages) {
    pages.tabBar()->setStyleSheet("QTabBar::tab:selected { font-weight: bold; }");
}

}  // namespace zelmina
