#pragma once

// The header values of the Keysystems files, kept in `form_fk.mem` of the year folder: every station of the year
// shares them, and the one that closes the settings last decides them.

#include "app/context.h"
#include "control/request.h"

namespace zelmina {

struct KeysystemsSettings {
    QString form_fk_prd;  // period: "3" monthly, "4" quarterly, "5" annual
    QString form_fk_rdt;  // regulation date DD.MM.YYYY
    QString form_fk_vid;  // kind of the reporting source
    QString form_fk_ist;  // the source's code in the recipient's system
    QString form_fk_vv;   // version of the file, two digits
    QString form_fk_vb;   // budget element, two digits
    QString form_fk_krn;  // budget code
    QString form_fk_rkr;  // administrator code
    QString form_fk_org;  // organisation name, on one line

    // Blank values when there is no file.
    static KeysystemsSettings load(const Context& context);
    // All nine. Throws when the file cannot be written.
    void save(const Context& context) const;

    // What the settings offer for this organisation and period when the user opens them: the regulation date and
    // the source kind always follow the month exported (the first day of the month after it) and the organisation;
    // the version, budget element, budget and administrator codes keep a saved value. The period follows the period
    // chosen for the export.
    KeysystemsSettings offered(const Context& context, const QString& inn, ControlPeriod period, int month) const;

    // Without them the files cannot be written.
    bool is_complete() const;
    // What tells the user so; none when the settings are complete.
    std::optional<Message> missing_sender() const;

    // The version of the files, "01" until one is kept.
    QString version() const;
};

// "3", "4" or "5" for the period chosen for the export; a half-year counts as a quarter.
QString keysystems_period_code(ControlPeriod period);

}  // namespace zelmina
