#pragma once

#include <optional>

#include "table/table.h"

class QWidget;

namespace zelmina {

class RegisterImport;

// "Импорт данных из таблиц Excel": the user chooses a kind of register and its workbook; "Импорт" reads it.
// The rows, when they were read; `archive_folder` is where the treasury's files are looked for.
std::optional<Table> import_register(QWidget* parent, RegisterImport& reading, QString& archive_folder);

}  // namespace zelmina
