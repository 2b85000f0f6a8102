/*
 * Keeps the whole sum as text in one display, filled by typing, by the keys or by pasted amounts,
 * and evaluates it only on Enter or "=". The result replaces the sum, so the next operator carries
 * on from it. The paste shortcut follows the window's visibility through the show and hide events.
 */
#include "ui/main/calculator.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

#include "expr/expression.h"
#include "ui/common/look.h"
#include "ui/common/messages.h"

namespace zelmina {

Calculator::Calculator(QWidget* parent)
    : QDialog(parent, Qt::Tool),
      display_(new QLineEdit),
      paste_(new QShortcut(QKeySequence::Paste, parent, nullptr, nullptr, Qt::ApplicationShortcut)) {
    // The shortcut covers the whole application, so leaving it on before the first show would take
    // Ctrl+V from other fields.
    paste_->setEnabled(false);
    connect(paste_, &QShortcut::activated, this,
            [this] { run_command(this, [this] { take(pasted_amount(QGuiApplication::clipboard()->text())); }); });
    setWindowTitle("Калькулятор");
    display_->setAlignment(Qt::AlignRight);
    display_->setStyleSheet("font-size: 13pt");
    // With Unicode properties \s also matches the non-breaking blank. The validator limits what is
    // typed or keyed in, not what setText puts there.
    const QRegularExpression arithmetic(R"([-+*/().,\d\s]*)", QRegularExpression::UseUnicodePropertiesOption);
    display_->setValidator(new QRegularExpressionValidator(arithmetic, this));
    connect(display_, &QLineEdit::returnPressed, this, &Calculator::work_out);

    constexpr int keys_in_row = 5;
    auto* layout = new QGridLayout(this);
    layout->setSpacing(4);
    layout->addWidget(display_, 0, 0, 1, keys_in_row);
    // Read in rows of five: index 8, the "*", goes to grid row 1 + 8 / 5 = 2, column 3.
    const QString keys = "789/C456*(123-)0.←+=";
    for (int i = 0; i < keys.size(); ++i) {
        auto* key = new QPushButton(keys[i]);
        key->setFixedSize(52, 32);
        // Focus stays in the display, so a key inserts at its cursor.
        key->setFocusPolicy(Qt::NoFocus);
        // Otherwise Enter in the dialog could also click one of the keys.
        key->setAutoDefault(false);
        connect(key, &QPushButton::clicked, this, [this, key] { press(key->text()); });
        layout->addWidget(key, 1 + i / keys_in_row, i % keys_in_row);
    }
    place_in_corner(*this);
}

void Calculator::take(const Decimal& value) {
    const QString typed = display_->text().trimmed();
    // With 5 taken, "12+" becomes "12+5", while "12" or "2*(3)" gives way to "5".
    const bool wants_operand = !typed.isEmpty() && QStringView(u"+-*/(").contains(typed.back());
    display_->setText((wants_operand ? typed : QString()) + value.to_string());
    activateWindow();
}

void Calculator::showEvent(QShowEvent* event) {
    paste_->setEnabled(true);
    QDialog::showEvent(event);
}

void Calculator::hideEvent(QHideEvent* event) {
    paste_->setEnabled(false);
    QDialog::hideEvent(event);
}

void Calculator::press(const QString& key) {
    if (key == u"=") return work_out();
    if (key == u"C") return display_->clear();
    if (key == u"←") return display_->backspace();
    display_->insert(key);
}

void Calculator::work_out() {
    if (display_->text().trimmed().isEmpty()) return;
    // The display is set only after the evaluation succeeds, so a sum that throws stays there to
    // be corrected.
    run_command(this, [&] { display_->setText(worked_out(display_->text())); });
}

Decimal pasted_amount(const QString& text) {
    QString number = text;
    // "1 234,50 руб" becomes "1234,50руб", and the amount is read from its start as 1234.50.
    number.removeIf([](QChar each) { return each.isSpace(); });
    return Decimal::leading(number.replace(u',', u'.'));
}

QString worked_out(const QString& sum) {
    constexpr int shown_decimals = 8;
    // simplified() first turns every kind of blank into a plain one, so that remove() catches them
    // all: "1 234,5 + 1" becomes "1234.5+1".
    const QString arithmetic = sum.simplified().remove(u' ').replace(u',', u'.');
    const Value value = Expression(arithmetic).evaluate({});
    const Decimal* number = value.get_if<Decimal>();
    return number ? number->rounded(shown_decimals).to_string() : value.to_string();
}

}  // namespace zelmina
