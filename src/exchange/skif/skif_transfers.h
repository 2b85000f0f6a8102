#pragma once

// What each transfer button of the SKIF export window runs: its start steps, its tables and its file.
//
//     SkifSettings settings = SkifSettings::load(context);
//     run_transfer(context, settings, Transfer::terminal);  // tells the user what was made

#include "exchange/skif/skif_rows.h"

namespace zelmina::skif {

// The failures and the result are shown to the user. True when a file was made.
bool run_transfer(const Context& context, SkifSettings& settings, Transfer transfer);

}  // namespace zelmina::skif
