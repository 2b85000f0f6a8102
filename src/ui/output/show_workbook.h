#pragma once

#include <QString>

class QWidget;

namespace zelmina {

// Opens it in the desktop's own application, or tells the user where it lies.
void show_workbook(QWidget* parent, const QString& path);

}  // namespace zelmina
