#pragma once

class QWidget;

namespace zelmina {

// Gives the application its font, its icon and Russian standard dialogs. Called once, before any window is made.
void set_up_look();

// Puts a small window over the lower right corner of its parent's window, clear of the rows that it works on.
void place_in_corner(QWidget& window);

}  // namespace zelmina
