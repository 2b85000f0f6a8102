#pragma once

// The small controls of the exchange windows.

#include <QPushButton>
#include <functional>

namespace zelmina {

// Enter does not press it.
QPushButton* push_button(const QString& caption, const QString& tip);
void on_right_click(QWidget* widget, const std::function<void()>& work);
// An invalid colour is the usual one.
void set_caption_look(QWidget& widget, const QColor& colour, bool bold = false);

}  // namespace zelmina
