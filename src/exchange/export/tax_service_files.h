#pragma once

// The tax service's XML files of the prepared forms, written by the program itself: for each table of `fil_fns` that
// serves a chosen form, the header of the organisation and its head, and the file of that form's writer.
//
//     const Sent sent = write_tax_service_files(context, TaxFileSettings::load(context),
//                                               {.folder = outbox, .inn = inn, .forms = {"k_779"}, .data_folder =
//                                               data});
//
// Only the files written are replaced, and only those the writers report are listed: older files of other
// organisations and periods stay in the folder. A file that fails is reported and the others still go.

#include <optional>

#include "exchange/export/tax_file_settings.h"

namespace zelmina {

struct TaxServiceExport {
    QString folder;       // where the files go
    QString inn;          // of the export
    QStringList forms;    // the base tables of the forms chosen for export
    QString data_folder;  // where the forms' tables for the tax service lie, under the names of `fil_fns`
    // The file of a form whose name another form's file of the run has taken: left out, with a message that asks for
    // a run of its own, or, where the caller cannot choose the forms, written under the next free file number.
    enum class Clash { left_out, next_number };
    Clash clash = Clash::left_out;
};

// What a tax-service file's name says of whose and of which period it is, between the recipients and the file's
// number: "_9801000023980101001_20270101_", the INN in ten characters and the KPP in nine, and the first day after the
// reporting month (of the context's year). The converter names its files so too.
QString tax_file_owner_and_period(const Context& context, const QString& inn, const QString& kpp, int month);

// Why the files cannot be written, before anything is: no `fil_fns`, or requisites of the organisation that the
// header and its signer need; nothing when all is there.
std::optional<Message> tax_service_refusal(const Context& context, const QString& inn);

// Stops before anything is written when `fil_fns` or the organisation's requisites are missing; otherwise lists the
// files written, with a message for each file that failed.
Sent write_tax_service_files(const Context& context, const TaxFileSettings& settings, const TaxServiceExport& request);

// The same for the tables of a prepared shipment, which are put into a folder of their own for as long as it runs.
Sent write_tax_service_files(const Context& context, const TaxFileSettings& settings, const Shipment& shipment,
                             const QStringList& forms, const QString& folder,
                             TaxServiceExport::Clash clash = TaxServiceExport::Clash::left_out);

}  // namespace zelmina
