#pragma once

#include <QFrame>

#include "app/context.h"
#include "output/help_pages.h"

class QAction;
class QTextEdit;

namespace zelmina {

// A page of the context help laid over a window. It can be dragged, printed, edited and saved.
class toolcont : public QFrame {
    Q_OBJECT

public:
    toolcont(const Context& context, HelpPage page, QWidget* host);

    // Of the page that it was opened for.
    const QString& key() const { return page_.link; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* create_strip();
    void show_page(const HelpPage& page);
    void show_buttons_page(bool on);
    void save();
    void print();

    Context context_;
    HelpPage page_;
    HelpPage shown_;
    QTextEdit* text_;
    QAction* buttons_page_ = nullptr;
    QPoint grip_;
};

// Shows the page of this key over the area, in place of the panel that its window had. Null without a help table.
toolcont* ihelp(const Context& context, const QString& key, QWidget& area);
// The same for the control under the mouse pointer, whose key is "#" and the names of the objects down to it.
toolcont* ihelp(const Context& context);

// F1 and Alt+F1 in the area's window show the page that `key` names then. The action may also be put on a button.
QAction* add_help(const Context& context, QWidget& area, std::function<QString()> key);

// "Интерактивная помощь": a page in a window of its own, which closes when the user turns to another.
QWidget* toolform(const HelpPage& page, QWidget* parent);

}  // namespace zelmina
