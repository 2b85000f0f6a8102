#pragma once

// The XML files of the Keysystems export: 0503387 for БАРС and 0503125 as ФинТех XML, each written by its
// description-driven writer from the tables of this export alone.

#include "exchange/keysystems/internal_format.h"

namespace zelmina {

// The organisation's 0503387 of the report month, without the lines that its scheme keeps out and those without
// amounts, as "MM_387.bxml" in the run's folder. Lists the file when the writer wrote it.
void write_bars_387(KeysystemsRun& run);

// The shipment's 0503125 as one ФинТех file "MM_125.xml", or "MM_425.xml" for the consolidating finance body's own
// budget. Lists the file when the writer wrote it; returns the refusal for a subordinate INN without its code.
std::optional<Message> write_fintech_125(KeysystemsRun& run);

}  // namespace zelmina
