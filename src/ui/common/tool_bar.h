#pragma once

#include <QToolBar>
#include <functional>

namespace zelmina {

// A fixed tool bar in the program's look: a pressed switch is framed and its caption dark red.
class ToolBar : public QToolBar {
public:
    explicit ToolBar(QWidget* parent = nullptr);

    // Shows the picture when there is one, otherwise the text.
    QAction* add_button(const QIcon& picture, const QString& text, const QString& tip = {});
    QAction* add_toggle(const QIcon& picture, const QString& text, const QString& tip = {}, bool on = false);
    void add_stretch();
    void show_caption(QAction* action);
    // Runs only while the action is enabled.
    void on_right_click(QAction* action, const std::function<void()>& command);
};

}  // namespace zelmina
