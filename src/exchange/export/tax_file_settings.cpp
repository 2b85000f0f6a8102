/*
 * Moves the dialog's values between TaxFileSettings and one memory file of the year folder. load()
 * takes the recipients from it and starts the rest afresh, load_as_saved() lays the other kept
 * values over that result, and save() writes them all.
 */
#include "exchange/export/tax_file_settings.h"

#include "app/context.h"
#include "exchange/export/converter_call.h"
#include "exchange/window_memory.h"

namespace zelmina {
namespace {

// One name for reading and writing: load_as_saved() finds only what save() put under the same file
// and keys.
const QString file_name = u"form_fns.mem"_s;

}  // namespace

TaxFileSettings TaxFileSettings::load(const Context& context) {
    const WindowMemory file(context, file_name, WindowMemory::Place::year_folder);
    const QDate today = context.clock().today();
    // The file number and the correction are not named here, so they keep the defaults of the
    // struct, "1" and "0".
    return {.recipient = file.value("fns_intp", " ").toString(),
            .final_recipient = file.value("fns_intp1", " ").toString(),
            .year = today.year(),
            .month = today.month(),
            .day = today.day(),
            .period = tax_period_ending_in(context.ReportMonth())};
}

TaxFileSettings TaxFileSettings::load_as_saved(const Context& context) {
    const WindowMemory file(context, file_name, WindowMemory::Place::year_folder);
    TaxFileSettings kept = load(context);
    // Each value falls back on the one from load(): without a kept `fns_god` the year stays
    // today's.
    kept.year = file.value("fns_god", kept.year).toInt();
    kept.month = file.value("fns_mes", kept.month).toInt();
    kept.day = file.value("fns_den", kept.day).toInt();
    kept.file_number = file.value("fns_inf", kept.file_number).toString();
    kept.period = file.value("fns_prd", kept.period).toString();
    kept.correction = file.value("fns_kor", kept.correction).toString();
    return kept;
}

void TaxFileSettings::save(const Context& context) const {
    WindowMemory file(context, file_name, WindowMemory::Place::year_folder);
    file.setValue("fns_intp", recipient);
    file.setValue("fns_intp1", final_recipient);
    file.setValue("fns_god", year);
    file.setValue("fns_mes", month);
    file.setValue("fns_den", day);
    file.setValue("fns_inf", file_number);
    file.setValue("fns_prd", period);
    // Texts are kept as typed, outer blanks included; they are trimmed where they are used, as in
    // recipients().
    file.setValue("fns_kor", correction);
    file.write();
}

bool TaxFileSettings::is_complete() const {
    // Only presence is checked. Recipients that were never kept come from load() as a single
    // blank, which counts as missing.
    return !is_missing(recipient) && !is_missing(final_recipient) && !is_missing(year) && !is_missing(month) &&
           !is_missing(day) && !is_missing(file_number) && !is_missing(period) && !is_missing(correction);
}

}  // namespace zelmina
