#pragma once

#include <QDialog>

#include "base/decimal.h"

class QLineEdit;

namespace zelmina {

// A desk calculator with exact amounts: a sum is typed or keyed in, and Enter works it out.
class Calculator : public QDialog {
public:
    explicit Calculator(QWidget* parent);

    // After an operator the value is the next operand; otherwise it starts a new sum.
    void take(const Decimal& value);

private:
    void press(const QString& key);
    void work_out();

    QLineEdit* display_;
};

// What the display shows for a typed sum ("10/3*3", "1 234,5 + 1"). Quotients are worked out to the tenth decimal,
// as every formula is, and the result is shown to the eighth, as a desk calculator keeps guard digits that it
// does not show: 10/3*3 is 10, not 9.9999999999. Throws on a sum that is no arithmetic.
QString worked_out(const QString& sum);

}  // namespace zelmina
