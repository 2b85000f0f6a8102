#pragma once

// The printed forms show a budget code and its account in one column, as the number of the account.

#include "reports/engine/printout.h"

namespace zelmina {

PrintColumn account_number_column();
// The rows with that column, made of `code` and `chet`.
Table with_account_numbers(Table rows, const TextColumn& code = col::kod);

}  // namespace zelmina
