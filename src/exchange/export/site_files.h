#pragma once

// The files of the official site of public institutions, written by the converter from an organisation's saved forms:
// one file for each of six forms that has rows in the month, under the name that the export window looks for.
//
//     const Sent sent = write_site_files(context, {.folder = outbox, .inn = "9801000023", .month = 12,
//                                                  .annual = true, .version = "01", .sender = context.inn()});
//
// A file is written beside its place and renamed when whole, so that the window, which does not wait for the
// converter, never finds half of one.

#include "exchange/export/format.h"

namespace zelmina {

// The forms of the site's files, in the order in which the window lists them.
inline constexpr std::array<int, 6> site_forms{130, 121, 127, 721, 730, 737};

// "annualBalanceF0503130_№.xml": the site's own name, "№" and all.
QString site_file_name(int form);

struct SiteExport {
    QString folder;  // where the files go
    QString inn;     // whose forms: an organisation's INN or a consolidated one
    int month = 0;
    bool annual = false;  // the export is of the year
    QString version;      // of the files, two digits
    QString sender;       // the INN of the program's own organisation
};

// Lists the files written; refused when none of the six forms has rows. Throws when the INN is unknown or a file
// cannot be written.
Sent write_site_files(Context& context, const SiteExport& request);

}  // namespace zelmina
