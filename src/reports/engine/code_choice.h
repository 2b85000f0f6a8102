#pragma once

// For forms that put chosen codes into their rows in a way of their own, which creport::pick_codes() does not cover.

#include "table/requests.h"

namespace zelmina {

class Dialogs;

// Opens the picker, and asks whether to replace the request's code or, without one, to add rows.
// Nothing when no code was chosen or the user declines.
std::optional<Table> confirmed_codes(Dialogs& dialogs, const PickRequest& request);
// The question alone.
bool confirms_choice(Dialogs& dialogs, const PickRequest& request);

}  // namespace zelmina
