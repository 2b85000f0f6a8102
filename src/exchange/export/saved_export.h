#pragma once

// The saved forms of one INN of a month, prepared for a format as the export window prepares them, for a program that
// has no window. The INN is an organisation's own, or a consolidated INN that gathers several.
//
//     const Preparation prepared = prepare_saved(context, export_format(ExportTarget::tax_service),
//                                                {.inn = "9801000023", .month = 12});
//
// Every form that these organisations have saved for the month is taken, whatever period it is due for. Nothing is
// stamped and no saved report is changed.

#include "exchange/export/preparation.h"

namespace zelmina {

struct SavedExport {
    QString inn;
    int month = 0;
    std::function<bool(const FormRow&)> wanted = {};  // all forms when not given
};

// Throws when no organisation has the INN, as its own or as its consolidated one.
Preparation prepare_saved(Context& context, const ExportFormat& format, const SavedExport& request);

}  // namespace zelmina
