#pragma once

class QLabel;
class QString;
class QWidget;

namespace zelmina {

// Gives the application its font, its icon and Russian standard dialogs. Called once, before any window is made.
void set_up_look();

// The platform's style leaves push buttons' captions touching their edges: the buttons of `widget` and of its
// children get room around them.
void leave_room_in_buttons(QWidget& widget);

// The grey words in the middle of an empty pane that say what fills it. A framed one stands where a grid will.
QLabel* hint_label(const QString& text, bool framed = false);
// A hint that tells of a failure is red, the colour of a failed control; grey again when it no longer does.
void set_hint_failed(QLabel& hint, bool failed);

// Puts a small window over the lower right corner of its parent's window, clear of the rows that it works on.
void place_in_corner(QWidget& window);

// Puts a large window, at the size that it has, in the middle of its parent's window and wholly on the screen.
void centre_over_parent(QWidget& window);

}  // namespace zelmina
