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

}  // namespace zelmina
