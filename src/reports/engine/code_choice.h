#pragma once

// The question that the code picker asks before chosen codes change the report.

#include "table/requests.h"

namespace zelmina {

class Dialogs;

// Whether to replace the request's code, asking `replacing`, or, without one, to add rows.
bool confirms_choice(Dialogs& dialogs, const PickRequest& request, const QString& replacing);

}  // namespace zelmina
