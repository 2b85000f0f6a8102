#pragma once

// The small controls of the exchange windows.

#include <QPushButton>
#include <functional>

class QBoxLayout;
class QDialog;
class QLineEdit;

namespace zelmina {

class Context;
class PageFrame;
class ToolBar;

// Enter does not press it.
QPushButton* push_button(const QString& caption, const QString& tip);
void on_right_click(QWidget* widget, const std::function<void()>& work);
// An invalid colour is the usual one.
void set_caption_look(QWidget& widget, const QColor& colour, bool bold = false);

// The formats on the left; on the right the tools of the page in view, the window's own, "Помощь" and "Закрыть форму".
QLayout* top_line(QDialog& window, ToolBar* formats, PageFrame& pages, ToolBar* own, const Context& context,
                  const QString& help_key);
// A read-only field after its caption, and the button "..." that runs `choose`.
QLineEdit* add_folder_field(QBoxLayout& line, const QString& caption, const QString& tip,
                            const std::function<void()>& choose);

}  // namespace zelmina
