#pragma once

// The treasury's reports 0503151 and 0503152 as rows of an act: section, code key and amount. Each kind of source
// that the treasury sends is read here; the maps of xl_set and xl_comp say where a workbook's columns lie.

#include <QStringList>

#include "table/table.h"

namespace zelmina {

class Context;
class Dialogs;
class ImportMaps;
struct ForeignImport;
struct ImportedRows;

// The positions of the list of sources on the page, from 1.
enum class TreasurySource {
    none = 0,
    workbook = 1,    // "xls"
    text = 2,        // "txt"
    typed = 3,       // "ручной ввод"
    from_acts = 4,   // "свод 0503151"
    rd5 = 5,         // "rd5"
    document = 6,    // "rtf"
    municipalities,  // "rtf-все МО"
    new_workbook,    // "xls новый"
    ks7,             // "KS7"
    krista,          // "Криста"
};
QStringList treasury_source_names();

// How the codes of both sides of an act are keyed.
struct KeyRules {
    bool keeps_administrator = false;   // `voc_adm` of the report's scheme
    bool keeps_reporting_code = false;  // `voc_kodp`: codes are not brought to their reporting codes
    bool keeps_sub_kind = false;        // "С подвидами доходов"
};

QString mapped_text(ConstRow row, int number);
Decimal mapped_amount(ConstRow row, int number);

// Empty rows of an act's working table: `rasdel`, `kod`, `fact`, `sumofk`.
Table treasury_rows();

// Income and sources under their reporting codes, unless the rules keep the codes.
void to_reporting_keys(const Context& context, Table& rows, const KeyRules& rules);

// A workbook of the treasury, or the workbook written from its document, through the map of one pass; the import's
// warnings are shown. Without an office to read it the act ends with the words that the acts have always used.
ImportedRows imported_treasury_rows(const ImportMaps& maps, Dialogs& dialogs, const ForeignImport& call,
                                    bool from_document);

// The rows of a 0503151 file; for the document of all municipalities, of the block of this OKATO. Throws for a kind
// that 0503151 does not come in, a file that cannot be read and a map that is missing.
Table read_0503151(const Context& context, TreasurySource source, const QString& path, const QString& okato,
                   const KeyRules& rules);

// Whether the treasury's file, read in the layout of `source`, gave any amount (the columns `sumofk`...). A file of
// another layout gives none, and the act would be stored empty as if the treasury had reported nothing: the user is
// told so instead.
bool read_any_amount(const Context& context, const Table& rows, const QString& path, TreasurySource source);

// The map row that an act needs before it asks for anything: a row of xl_set whose name holds the form.
bool has_treasury_map(const Context& context, QStringView form);

}  // namespace zelmina
