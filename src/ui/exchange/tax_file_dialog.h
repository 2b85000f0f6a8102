#pragma once

// "Экспорт БУХГАЛТЕРСКОЙ ОТЧЕТНОСТИ в ФНС ": what the tax service's files say of their recipients, date, number,
// period and correction. A value that is missing is drawn red.

#include <QDialog>

#include "exchange/export/tax_file_settings.h"

class QLineEdit;

namespace zelmina {

class TaxFileDialog : public QDialog {
    Q_OBJECT

public:
    TaxFileDialog(const TaxFileSettings& settings, QWidget* parent = nullptr);

    // As typed.
    TaxFileSettings settings() const;

private:
    QLineEdit* add_field(const QString& label, const QString& value, const QString& mask, const QString& tip = {});

    std::vector<QLineEdit*> fields_;
};

// Opens the dialog over the year folder's settings and keeps what it holds when it closes. It covers `over`, when
// given.
void edit_tax_file_settings(const Context& context, QWidget* parent, const QWidget* over = nullptr);

}  // namespace zelmina
