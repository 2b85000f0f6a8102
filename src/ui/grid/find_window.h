#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace zelmina {

class Grid;

// Stays open beside a grid and walks through the lines that hold a value. Its title tells how the search went.
class FindWindow : public QDialog {
public:
    explicit FindWindow(Grid& grid);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void find_first();
    void find_next();
    void name_column();

    Grid& grid_;
    QLineEdit* text_;
    QCheckBox* whole_;
    QCheckBox* one_column_;
    bool can_go_on_ = false;
};

}  // namespace zelmina
