#pragma once

// The explanatory notes 0503160, 0503360 and 0503760: workbooks of the year folder that are made once from a template
// ("f_160", "f_360", "f_760") and then completed by the user.

#include "app/context.h"
#include "app/organisations.h"

namespace zelmina {

// "160/7700000001/260401_f_160.xls" in the year folder; 0503360 has one for all organisations.
QString explanatory_note_path(const Context& context, const QString& templ_name, const QString& inn, int month);

// The month's workbook, made if there is none or if it is wanted `anew`; the old one lasts until the new one is whole.
// Nothing, once the user is told why, when it cannot be made.
std::optional<QString> createexcel(const Context& context, const QString& templ_name, const Organisation& organisation,
                                   int month, bool anew = false);

}  // namespace zelmina
