#pragma once

// The service work that start-up sets going.

#include "app/session.h"

namespace zelmina {

// ежедневная проверка: the day's backup and table check, as far as the client has the rights to them.
void ed_pr(const Context& context, const Client& client);

}  // namespace zelmina
