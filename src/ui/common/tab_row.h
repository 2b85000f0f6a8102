#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <algorithm>

class QStyleOptionTab;
class QToolButton;

namespace zelmina {

// The captions of a window's pages side by side. When they do not all fit, it shows whole captions only and scrolls by
// one caption at a time: the chosen one is always seen whole, and two framed arrows at the right bring in the hidden
// ones. The leading captions that the window keeps in sight never scroll away: the others scroll after them. The
// chosen caption is bold. With the focus, the arrow keys choose the caption beside.
class TabRow : public QWidget {
    Q_OBJECT

public:
    explicit TabRow(QWidget* parent = nullptr);

    int count() const { return int(tabs_.size()); }
    void insert(int index, const QString& caption);
    void remove(int index);
    const QString& caption(int index) const { return tabs_.at(index).caption; }
    // An invalid colour is the style's own.
    void set_colour(int index, const QColor& colour);
    QColor colour(int index) const { return tabs_.at(index).colour; }

    // The first `leading` captions stay at the left, whichever caption is chosen.
    void keep_in_sight(int leading);

    int current() const { return current_; }
    // Scrolls the row so that the caption is seen whole; emits nothing.
    void set_current(int index);

    // The captions that scroll, from the first to the last in sight.
    int first_shown() const { return first_; }
    int last_shown() const;
    // Empty for a caption that is scrolled out of sight.
    QRect tab_rect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A click on a caption, before anything else is done about it.
    void pressed(int index);
    // The user asks for this caption, by the mouse or by the keyboard.
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString caption;
        QColor colour;
        int width = 0;
    };

    void measure();
    void scroll_by(int tabs);
    void bring_in(int index);
    void lay_out();
    int room() const;
    int kept() const { return std::min(kept_, count()); }
    int kept_width() const;
    int tab_height() const;
    int tab_at(QPoint point) const;
    void fill_option(QStyleOptionTab& option, int index) const;

    QList<Tab> tabs_;
    int current_ = -1;
    int kept_ = 0;
    int first_ = 0;
    int hovered_ = -1;
    QToolButton* back_;
    QToolButton* forth_;
};

}  // namespace zelmina
