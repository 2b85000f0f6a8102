#pragma once

// The layout that the recipient's system reads its own reports in: a block of header lines by keys ("ВФ=",
// "КБП=", "ВБ=", "КФ=" ...), then the lines of the template's data rows, and for the settlement forms a block of
// lines repeated for each account. The settlement forms 0503125 and 0503725 and the forms of several parts or
// sections are written so, through the template `textfk02`.

#include "exchange/export/format.h"
#include "exchange/keysystems/keysystems_settings.h"

namespace zelmina {

// One Keysystems export: its settings, its folder and the files that it has written so far.
struct KeysystemsRun {
    const Context& context;
    const Shipment& shipment;
    KeysystemsSettings settings;
    QString folder;           // of the files: the export folder, or a subordinate INN's folder in it
    QStringList files = {};   // written by now, in their order
    QStringList tables = {};  // the export tables that the files were written from
};

// Which of 0503125's files: its own, or the consolidating finance body's, whose codes hold "425".
enum class SettlementFile { own_125, consolidated_425, institutions_725 };

// 0503125 or 0503725, a file for each Keysystems code of the template that covers the shipment's form. Returns
// the refusal that stops the export: a subordinate INN without its code.
std::optional<Message> write_settlements(KeysystemsRun& run, SettlementFile which);

// The forms that the main files leave out: those of several parts or sections, with a budget code or an
// institution's type in their header, and the regional appendices. Family by family, as the shipment holds them.
std::optional<Message> write_multi_part_forms(KeysystemsRun& run);

// 0503125 with the header of the recipient's second layout ("ВФ=0", "РА=0", its filters), its block of lines
// repeated for each account of the organisation's month.
std::optional<Message> write_settlements_second_layout(KeysystemsRun& run);

// The refusal for a subordinate INN that the directory gives no recipient's code.
Message no_recipient_code(const QString& inn);

struct KeysystemsText;

// What every writer of the run shares.
namespace keysystems {

// The values that the template's texts may name besides the columns, for a code of the template and the
// organisation of the kind of support `digit`; every writer of the run offers the same, 0503164's share of the
// quarter (`par164`) among them.
Names names_of(const KeysystemsRun& run, const QString& kodf, const QString& kod, const QString& digit,
               const QString& tipsa);
// What the recipient's system calls the type of the INN's institution: "Автономный" ... or `otherwise`.
QString type_of_institution(const KeysystemsRun& run, const QString& otherwise);
// Removes the archive of the code's files that an earlier export made, in the temporary folder and the run's.
void remove_stale_archive(const KeysystemsRun& run, const QString& code);
// Writes the file into the temporary folder and the run's folder when its data rows selected any row, and lists
// it with the tables that its lines came from.
void keep(KeysystemsRun& run, const KeysystemsText& file);
// The share of the report month's quarter that 0503164's scheme gives (`proc_1` to `proc_4` of its first row of
// section 2); null when it gives none.
Value quarter_share(const Context& context, int month);

}  // namespace keysystems

}  // namespace zelmina
