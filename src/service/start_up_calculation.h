#pragma once

// The accounting program may start this one with an INN and a month, to have that INN's forms calculated.

#include "app/organisations.h"
#include "service/startup.h"

namespace zelmina {

// Checks the rights, adds to the directory the kinds of support that the INN's postings show, and asks the user.
// Gives the INN's organisations, the one to be shown first; none when nothing is to be calculated.
std::vector<Organisation> prepare_start_up_calculation(Run& run);

// Fills and saves their forms for the report month, and tells what was done.
void run_start_up_calculation(Context& context, const std::vector<Organisation>& organisations);

}  // namespace zelmina
