#pragma once

#include <QDialog>

#include "ui/grid/conditions.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zelmina {

class Grid;

// Narrows a grid by one more condition while it is typed. "!" keeps it; closing puts the former filters back.
class FilterDialog : public QDialog {
public:
    FilterDialog(Grid& grid, int column);

    void accept() override;
    void reject() override;

private:
    void fill_signs();
    void lay_out();
    QString mask() const;
    std::optional<ColumnFilter> condition() const;
    void apply();
    void show_count();
    void return_to_row();

    Grid& grid_;
    int column_;
    Value::Kind kind_;
    std::vector<ColumnFilter> former_;
    std::optional<std::size_t> row_;
    bool touched_ = false;
    QLineEdit* text_;
    QComboBox* sign_;
    QSpinBox* position_;
};

}  // namespace zelmina
