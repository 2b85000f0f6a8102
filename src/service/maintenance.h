#pragma once

// The service work that start-up sets going.

#include "app/session.h"

namespace zelmina {

// Corrects the structure of a folder that does not open, from the archive of the program's year, without asking.
void correct_structure(YearFolder& folder, const Workplace& place, int resgod);

// ежедневная проверка: the day's backup and table check, as far as the client has the rights to them.
void ed_pr(const Context& context, const Client& client);

}  // namespace zelmina
