#pragma once

namespace zelmina {

// Gives the application its font, its icon and Russian standard dialogs. Called once, before any window is made.
void set_up_look();

}  // namespace zelmina
