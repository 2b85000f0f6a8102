#pragma once

#include <QDialog>

#include "ui/grid/conditions.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelmina {

class Grid;

// Narrows a grid by one more condition while it is typed. "!" keeps it; closing puts the former filters back.
class FilterDialog : public QDialog {
public:
    // The older form, `filttext`, only looks for a text or compares a number, and a double click on its text
    // removes every filter.
    enum class Form { ffiltr11, filttext };

    FilterDialog(Grid& grid, int column, Form form = Form::ffiltr11);

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill_signs();
    void lay_out();
    void simplify();
    QString mask() const;
    std::optional<ColumnFilter> condition() const;
    void apply();
    void show_count();
    void return_to_row();

    Grid& grid_;
    int column_;
    Form form_;
    Value::Kind kind_;
    std::vector<ColumnFilter> former_;
    std::optional<std::size_t> row_;
    bool touched_ = false;
    QLineEdit* text_;
    QComboBox* sign_;
    QSpinBox* position_;
    QPushButton* keep_;
};

}  // namespace zelmina
