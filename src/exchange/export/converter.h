#pragma once

// `parser.exe` of the working folder, the converter that writes XML for the tax service and for the official site of
// public institutions from the saved forms of the year folder (`tools/parser`, over `converter_call.h`). It is a
// program of its own, started and not waited for, so nothing that it says reaches the window: when it cannot write all
// that it should, it tells the user in a window of its own.

#include "exchange/export/format.h"

namespace zelmina {

struct TaxRecipients {
    QString fns_intp;   // the recipient's identifier
    QString fns_intp1;  // the final recipient's
};

// The organisation's older tax-service files of the period leave the folder, but only once nothing stands in the way
// of new ones; those of other organisations and periods stay. What the converter would refuse to write without (the
// template, the organisation's requisites and its head's names) refuses here, in the converter's words.
Sent convert_for_tax_service(const Context& context, const Shipment& shipment, const QString& folder,
                             const TaxRecipients& recipients);

// The converter writes the files of the shipment's month; only those that are new or changed by the time the window
// looks, at once, are announced.
Sent convert_for_official_site(const Context& context, const Shipment& shipment, const QString& folder,
                               const QString& version = "01");

}  // namespace zelmina
