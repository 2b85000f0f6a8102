#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace zelmina {

class Grid;

// Stays open beside a grid and walks through the lines that hold a value. Its title tells how the search went, until
// the user comes back to the value.
class FindWindow : public QDialog {
public:
    explicit FindWindow(Grid& grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void find_first();
    void find_next();
    void name_column();

    Grid& grid_;
    QLineEdit* text_;
    QCheckBox* whole_;
    QCheckBox* one_column_;
    bool searched_ = false;  // since the window was opened
};

}  // namespace zelmina
