#pragma once

// The chapter directory `ved_cl` taken whole from the list of ministries of an older installation (`tsp11.dbf`,
// with the chapter in `ved` and its name in `im`). Nothing of the program calls it; it serves a move from there.

#include <QString>

namespace zelmina {

class Context;

// Asks before the directory's rows are replaced, and replaces them in one transaction, names as they stand.
// False when the user declines. Throws when the list cannot be read.
bool replace_ministry_list(const Context& context, const QString& list_path);

}  // namespace zelmina
