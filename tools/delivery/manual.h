#pragma once

#include <QString>

namespace zelmina {

// Writes docs/manual.md into a working folder as the Word document that the main window opens.
void install_manual(const QString& working_folder);

}  // namespace zelmina
