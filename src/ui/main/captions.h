#pragma once

// What the main window says about where the user is.

#include <QString>

namespace zelmina {

class MainWindow;

QString window_caption(const MainWindow& window);
// Under the report's name: whose it is and of which date.
QString report_subtitle(const MainWindow& window);
// The status line: the place in the report's grid; while it has none, what can be done and whether an organisation
// is chosen for it.
QString status_hint(const MainWindow& window);
QString quick_report_title(const MainWindow& window);

}  // namespace zelmina
