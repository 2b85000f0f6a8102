#pragma once

#include "ui/common/tool_bar.h"
#include "ui/main/window_state.h"

class QComboBox;

namespace zelmina {

// "на 1 апреля" for March: a month's report is dated the first day of the next.
QString report_date_text(int month);

// The buttons of the main window. It only shows them; the window connects them.
class MainToolBar : public ToolBar {
public:
    explicit MainToolBar(QWidget* parent = nullptr);

    void follow(const WindowState& state, int month_shown);

    QComboBox* month;
    QAction *entry, *consolidation;
    QAction *create, *pick_codes, *calculate, *total, *save, *remove;
    QAction *add_row, *remove_row, *copy_marks, *removed_rows;
    QAction *scheme, *print;
    QAction *import_reports, *export_reports, *control;
    QAction *calculator, *journal, *manual, *help, *leave;

private:
    void add_report_buttons();
    void add_service_buttons();
};

}  // namespace zelmina
