/*
 * Builds a tool bar that cannot be moved and gives its buttons one common style. The add methods
 * return the QAction, and show_caption and on_right_click look up that action's button again, so
 * they need an action that this bar holds.
 */
#include "ui/common/tool_bar.h"

#include <QToolButton>

namespace zelmina {

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setIconSize({20, 20});
    // A right click on the bar itself is not passed on to the parent's context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyleSheet(
        "QToolBar { border: none; spacing: 2px }"
        "QToolBar::separator { background: palette(mid); width: 1px; margin: 5px }"
        "QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 2px; min-height: 22px }"
        "QToolButton:hover { background: #e1e7ef }"
        "QToolButton:focus { border-color: palette(highlight) }"
        "QToolButton:pressed, QToolButton:checked { background: #dbe8f7; border-color: #9dbde3 }"
        "QToolButton:checked:enabled { color: #800000 }"
        "QToolButton:checked:disabled { background: #e8eaee; border-color: #d5d9df }");
}

QAction* ToolBar::add_button(const QIcon& picture, const QString& text, const QString& tip) {
    QAction* action = addAction(picture, text);
    action->setToolTip(tip);
    // Left unset, the icon text would be derived from the text, losing any "&" and "...".
    action->setIconText(text);
    return action;
}

QAction* ToolBar::add_toggle(const QIcon& picture, const QString& text, const QString& tip, bool on) {
    QAction* action = add_button(picture, text, tip);
    action->setCheckable(true);
    // No caller is connected to the new action yet, so its initial state sets off no handler.
    action->setChecked(on);
    return action;
}

void ToolBar::add_stretch() {
    auto* space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(space);
}

void ToolBar::show_caption(QAction* action) {
    // The cast holds for plain actions, for which QToolBar makes a QToolButton; the space from
    // add_stretch is no such button.
    static_cast<QToolButton*>(widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void ToolBar::on_right_click(QAction* action, const std::function<void()>& command) {
    QWidget* button = widgetForAction(action);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, command);
}

}  // namespace zelmina
