#pragma once

#include <QWidget>

#include "ui/grid/grid.h"

class QStackedWidget;
class QStyleOptionTabWidgetFrame;

namespace zelmina {

class TabRow;
class ToolBar;

inline constexpr QColor alarm_colour{196, 19, 19};  // of the text that tells of an error

// The pages of an exchange window: a few that stay, and then those of the tables that are sent or received. However
// many there are, the caption of the page shown is seen whole (see TabRow). Ctrl+PgDn and Ctrl+PgUp go round the pages
// from anywhere in them; Ctrl+Tab and Ctrl+Shift+Tab too, but in a grid, which keeps them to leave it by. The calls
// that manage the pages are named as a QTabWidget's.
class PageFrame : public QWidget {
    Q_OBJECT

public:
    explicit PageFrame(QWidget* parent = nullptr);
    ~PageFrame() override;

    // Sort, filter, find, sum and "to Excel" of the page in view; the window puts it in its layout.
    ToolBar* tools() const { return tools_; }
    TabRow* tab_row() const { return row_; }

    int addTab(QWidget* page, const QString& caption) { return insertTab(count(), page, caption); }
    int insertTab(int index, QWidget* page, const QString& caption);
    // The page is the caller's to keep; a page that is deleted leaves by itself.
    void removeTab(int index);
    int count() const;
    QWidget* widget(int index) const;
    QString tabText(int index) const;
    int currentIndex() const;
    QWidget* currentWidget() const { return widget(currentIndex()); }
    void setCurrentIndex(int index);

    // An alarming page has a red caption.
    Grid* add_page(const QString& caption, Table rows, GridColumns columns, bool is_alarming = false);
    // "Статус форм", of stamps that mark_stamp_order() has been through; its caption is red when the marks are new.
    // A stamp that no row has shows only where `shows_marks_without_stamps` and a row is marked for it: a received
    // package's forms are marked for every export they never had, which tells the receiving accountant nothing.
    Grid* add_status_page(const Table& stamps, bool is_out_of_order, bool shows_marks_without_stamps);
    void set_alarming(int page, bool is_alarming);
    bool is_alarming(int page) const;
    // The caption stays, and the former page is the window's to keep.
    void replace_page(int page, QWidget* other);
    void remove_pages_from(int first);
    // Null for a page that is not a grid.
    Grid* grid(int page) const { return qobject_cast<Grid*>(widget(page)); }
    // "Запись: 3 / 20" of the page in view.
    QString position() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);
    // A click on a caption, before its page is shown.
    void tabBarClicked(int index);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void forget_page(int index);
    void step(int pages);
    void show_tools();
    void lay_out();
    QStyleOptionTabWidgetFrame frame_option() const;
    QSize frame_size(QSize row, QSize page) const;

    TabRow* row_;
    QStackedWidget* stack_;
    ToolBar* tools_;
};

}  // namespace zelmina
