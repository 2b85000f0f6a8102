#pragma once

// `parser.exe` of the working folder, an outside program that writes XML for the tax service and for the official
// site of public institutions. It is started and not waited for.

#include "exchange/export/format.h"

namespace zelmina {

struct TaxRecipients {
    QString fns_intp;   // the recipient's identifier
    QString fns_intp1;  // the final recipient's
};

// The organisation's older tax-service files of the period leave the folder, but only once nothing stands in the way
// of new ones; those of other organisations and periods stay.
Sent convert_for_tax_service(const Context& context, const Shipment& shipment, const QString& folder,
                             const TaxRecipients& recipients);

Sent convert_for_official_site(const Context& context, const Shipment& shipment, const QString& folder,
                               const QString& version = "01");

}  // namespace zelmina
