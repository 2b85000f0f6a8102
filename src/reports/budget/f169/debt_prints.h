#pragma once

// The prints of the receivables and payables by account and code, 0503169 and the institutions' 0503769: on two
// sheets, the movement and then the balances at the end; on one sheet; or on one with the accounts' names. The
// columns stand under the form's numbers: the account and its code make column 1, the amounts 2 to 14.

#include "reports/engine/printout.h"

namespace zelmina {

struct DebtPrints {
    QString stem;  // "f_169": with "1" or "0" by the instruction, then "0" on one sheet or "n" with names
    QString title;
    QString okud;
    PrintTemplate::Header header = PrintTemplate::Header::budget;
};

// The name of the template that the options choose.
QString debt_print_name(const DebtPrints& prints, bool by_instruction, bool on_one_sheet, bool with_names);
// All six templates.
std::vector<PrintTemplate> debt_print_templates(const DebtPrints& prints);

}  // namespace zelmina
