#pragma once

#include <QDialog>

#include "app/context.h"

class QLineEdit;
class QTabWidget;

namespace zelmina {

class Grid;
class ToolBar;

struct JournalRequest {
    int month = 0;  // the one shown in the main window; forms have a status only in the report month
    QString inn = {};
    QString form_name = {};
    bool sessions_only = false;  // before service work: who else is there
};

// журнал: the open sessions, the log of the month and the status of the forms. Nothing in it can be edited; a session
// that ended without closing can be struck off.
class gyrnal : public QDialog {
public:
    gyrnal(const Context& context, JournalRequest request, QWidget* parent);

private:
    Grid* add_page(const QString& caption, const QString& excel_title);
    QWidget* make_tools();
    void show_page_tools();
    void show_sessions();
    void show_log();
    void show_status();
    void filter_by_boxes();
    void strike_off_session();

    const Context& context_;
    JournalRequest request_;
    QTabWidget* pages_;
    QLineEdit* inn_;
    QLineEdit* form_name_;
    ToolBar* grid_tools_ = nullptr;
    Grid* sessions_ = nullptr;
    Grid* log_ = nullptr;
    Grid* status_ = nullptr;
};

}  // namespace zelmina
