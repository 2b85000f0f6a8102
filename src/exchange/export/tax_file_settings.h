#pragma once

// What the user types for the tax service's files: the recipients, the date of the files, their number, the
// reporting period and the correction. `form_fns.mem` of the year folder keeps it for every station; only the
// recipients are read back, since the rest starts anew each time.

#include <QDate>

#include "exchange/export/converter.h"

namespace zelmina {

struct TaxFileSettings {
    QString recipient = u" "_s;        // fns_intp: the recipient's identifier
    QString final_recipient = u" "_s;  // fns_intp1: the final recipient's
    int year = 0, month = 0, day = 0;  // of the files
    QString file_number = u"1"_s;
    QString period = u"34"_s;  // the tax service's code of the reporting period: 34 the year, 33 nine months
    QString correction = u"0"_s;

    // The recipients as kept, with today's date, the period that ends with the report month and the starting values.
    static TaxFileSettings load(const Context& context);
    // All that the dialog saved when it last closed, for the converter that writes the files after it; what is not
    // kept is as load() gives it.
    static TaxFileSettings load_as_saved(const Context& context);
    // Replaces the file. Throws when it fails.
    void save(const Context& context) const;

    // Whether a value is missing: a blank text or a zero.
    static bool is_missing(const QString& value) { return value.trimmed().isEmpty(); }
    static bool is_missing(int value) { return value == 0; }
    bool is_complete() const;

    TaxRecipients recipients() const { return {recipient.trimmed(), final_recipient.trimmed()}; }
};

}  // namespace zelmina
