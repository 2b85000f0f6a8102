#pragma once

#include "app/context.h"

namespace zelmina {

enum class CheckMode {
    interactive,  // asks first, makes the backup "R_", and tells of every table that cannot be read
    silent,       // the daily check, which follows the daily backup
};

// реорганизация: checks every table, removes empty and ownerless report rows and the sessions of other stations,
// renumbers the lines of the execution reports, and packs. One transaction; a table that cannot be read is passed over.
void reorgd11(const Context& context, CheckMode mode);

// After the backup "R_", leaves one of the report rows that differ only in `id` and `klient`.
void remove_duplicate_rows(const Context& context);

}  // namespace zelmina
