#pragma once

#include "app/context.h"

namespace zelmina {

enum class OptionColumns { save = 1, write_back = 2 };

// Keeps the columns that the table `saveflag` lists in the station's temporary folder while their tables are replaced,
// and writes them back by their keys. Writing back also gives some schemes their standard options.
// Does nothing in a folder without `saveflag`.
void mflag11(const Context& context, OptionColumns mode);

}  // namespace zelmina
