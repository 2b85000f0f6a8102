#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelmina {

class ReportImport;

// The line that offers to replace the INN and the month in a package's reports. Each half appears only when the
// reports differ from what is expected.
class ImportCorrections : public QWidget {
    Q_OBJECT

public:
    explicit ImportCorrections(QWidget* parent = nullptr);

    void offer(const ReportImport& import, int report_month);
    void withdraw();
    void withdraw_inn();
    // Lists the INNs anew after one of them has been replaced.
    void show_replaced(const ReportImport& import, const QString& found);
    QString chosen_inn() const;

Q_SIGNALS:
    void inn_chosen(const QString& inn);
    void inn_replaced(const QString& found, const QString& wanted);
    void month_replaced(int month);

private:
    QWidget* make_inn_half();
    QWidget* make_month_half();
    void list_senders(const ReportImport& import);
    void enable_buttons();

    QComboBox* found_inn_ = nullptr;
    QLineEdit* wanted_inn_ = nullptr;
    QPushButton* replace_inn_ = nullptr;
    QLabel* replaced_inn_ = nullptr;
    QSpinBox* found_month_ = nullptr;
    QSpinBox* wanted_month_ = nullptr;
    QWidget* inn_half_ = make_inn_half();
    QWidget* month_half_ = make_month_half();
};

}  // namespace zelmina
