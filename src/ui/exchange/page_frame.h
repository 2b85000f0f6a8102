#pragma once

#include <QTabWidget>

#include "ui/grid/grid.h"

namespace zelmina {

class ToolBar;

inline constexpr QColor alarm_colour{196, 19, 19};  // of the text that tells of an error

// The pages of an exchange window: a few that stay, and then those of the tables that are sent or received.
class PageFrame : public QTabWidget {
public:
    explicit PageFrame(QWidget* parent = nullptr);

    // Sort, filter, find, sum and "to Excel" of the page in view; the window puts it in its layout.
    ToolBar* tools() const { return tools_; }

    // An alarming page has a red caption.
    Grid* add_page(const QString& caption, Table rows, GridColumns columns, bool is_alarming = false);
    // "Статус форм", of stamps that mark_stamp_order() has been through.
    Grid* add_status_page(const Table& stamps);
    void set_alarming(int page, bool is_alarming);
    // The caption stays, and the former page is the window's to keep.
    void replace_page(int page, QWidget* other);
    void remove_pages_from(int first);
    // Null for a page that is not a grid.
    Grid* grid(int page) const { return qobject_cast<Grid*>(widget(page)); }
    // "Запись: 3 / 20" of the page in view.
    QString position() const;

protected:
    void tabInserted(int) override { show_tools(); }

private:
    void show_tools();

    ToolBar* tools_;
};

}  // namespace zelmina
