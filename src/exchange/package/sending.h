#pragma once

#include "exchange/export/format.h"

namespace zelmina {

// Writes the shipment's exchange package, with the month's explanatory notes, into the folder, in place of an older
// one. The month's printed appendices are gathered in `XML` of the temporary folder.
Sent exp_zip(const Context& context, const Shipment& shipment, const QString& folder);

}  // namespace zelmina
