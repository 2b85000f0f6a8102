#pragma once

#include "exchange/export/format.h"

namespace zelmina {

// Writes a Keysystems text file for each form of the template `textfk02` that the shipment's forms make, into the
// folder or, for a subordinate INN, into its sub-folder INN_code, which is emptied first, and leaves a copy in the
// temporary folder for the archive. Each file is written beside its place and renamed; in the folder itself files of
// other names stay.
Sent send_keysystems_texts(const Context& context, const Shipment& shipment, const QString& folder);

}  // namespace zelmina
