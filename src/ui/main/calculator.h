#pragma once

#include <QDialog>

#include "base/decimal.h"

class QLineEdit;
class QShortcut;

namespace zelmina {

// A desk calculator with exact amounts: a sum is typed or keyed in, and Enter works it out. While it is shown,
// Ctrl+V anywhere in the program hands it the amount on the clipboard; once it is hidden the key pastes as usual.
class Calculator : public QDialog {
public:
    explicit Calculator(QWidget* parent);

    // After an operator the value is the next operand; otherwise it starts a new sum.
    void take(const Decimal& value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void press(const QString& key);
    void work_out();

    QLineEdit* display_;
    QShortcut* paste_;
};

// The amount that a copied text begins with, read as an accountant writes it: the blanks between groups of digits
// (plain or non-breaking, as a spreadsheet copies them) left out, and a comma for the point. 0 when it begins with
// no number.
Decimal pasted_amount(const QString& text);

// What the display shows for a typed sum ("10/3*3", "1 234,5 + 1"). Quotients are worked out to the tenth decimal,
// as every formula is, and the result is shown to the eighth, as a desk calculator keeps guard digits that it
// does not show: 10/3*3 is 10, not 9.9999999999. Throws on a sum that is no arithmetic.
QString worked_out(const QString& sum);

}  // namespace zelmina
