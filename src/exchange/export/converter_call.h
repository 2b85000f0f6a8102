#pragma once

// What the export window asks of the converter, and the converter's work: the verb "fns" or "bus", then the values
// in their order, each with the blank after it that the window adds.
//
//     const ConverterCall call = parse_converter_call(QCoreApplication::arguments().mid(1));
//     // open call.year_folder as a Context
//     const Sent sent = convert(context, call);

#include "exchange/export/converter.h"

namespace zelmina {

struct ConverterCall {
    enum class Verb { tax_service, official_site };

    Verb verb = Verb::tax_service;
    QString folder;                 // where the files go
    QString inn;                    // of the export
    QString year_folder;            // whose saved forms are written
    int year = 0;                   // of the reports
    TaxRecipients recipients = {};  // for the tax service
    // For the site:
    bool annual = false;  // "y", the year's export; "m" another
    QString version = {};
    int month = 0;
    QString sender = {};  // the INN of the program's own organisation
};

// Throws an Error that says how to call it for another verb, another number of values or a value that is not a
// number where one is due.
ConverterCall parse_converter_call(const QStringList& arguments);

// The last month of the tax service's reporting period: 3 for "21" the first quarter, 6 for "31" the half-year, 9 for
// "33" nine months and 12 for "34" the year. Throws for another code.
int month_of_tax_period(const QString& code);
// The code of the period that ends with the month: "21" for March, "31" for June, "33" for September, and "34" the year
// for December or any other month.
QString tax_period_ending_in(int month);

// Writes the call's files from the saved forms of the context's year folder, which must be of the call's year. The
// tax service's files are of the period that the dialog last saved, with its date, number and correction, and go
// through the program's own writer; the site's are of the call's month. Sets the context's report month to it.
Sent convert(Context& context, const ConverterCall& call);

}  // namespace zelmina
