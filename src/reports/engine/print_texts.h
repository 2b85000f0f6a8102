#pragma once

// The header texts of a print, by the numbers of their tags. docs/templates.md lists them.

#include "reports/engine/creport.h"

namespace zelmina {

// The base table's name after its first "_": "127".
QString form_code(const FormRow& form);

// All but those that depend on the printed tables and their units.
std::map<int, QString> header_texts(const creport& report, const PrintTemplate& form);

}  // namespace zelmina
