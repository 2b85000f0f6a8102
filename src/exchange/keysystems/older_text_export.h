#pragma once

// The older Keysystems text files, of the template `textfk01`: the header lines of the settings whoever the INN is,
// the settlement forms with a block of lines for each account ("КСБУ="), and 0503387 for БАРС after them.

#include "exchange/export/format.h"

namespace zelmina {

// Writes the files of the shipment's forms into the folder, each beside its place and renamed; no other file of the
// folder is touched, and the template is only read. Stamps nothing. The files written are listed to the user only
// `after_site_export`, when the official site's export has run before in this run of the program; otherwise a passing
// line says that the files are being prepared.
Sent send_older_keysystems_texts(const Context& context, const Shipment& shipment, const QString& folder,
                                 bool after_site_export = false);

}  // namespace zelmina
