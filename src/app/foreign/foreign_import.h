#pragma once

// The import engine: one form of a foreign report, from a workbook or a "|"-separated text file, through the
// form's map, into a table whose columns carry the names of the form's fields. What to read comes from the maps;
// the engine adds a fixed clean-up of codes for some forms that the maps cannot express. Nothing is written
// anywhere: the rows come back, or an Error that names the file says why there are none.
//
//     const ImportedRows read = import_workbook(ImportMaps::read(folder),
//         {.path = book, .output = u"qf127_d"_s, .key = u"0503127_d"_s, .type = map_source::parus});

#include "app/foreign/district_rules.h"
#include "app/foreign/maps.h"
#include "app/foreign/sheet_reading.h"
#include "base/dialogs.h"

namespace zelmina {

class YearFolder;

// The engine has a second set of options, which reads fewer columns, drops no rows before the key word and knows
// fewer forms' rules. It is reached only by asking for it.
enum class EngineVariant { first, second };

// What the engine looks at of the report that is open in the main window.
struct OpenReportFacts {
    QString base_alias = {};     // the form's base table
    bool has_text_chet = false;  // its rows have a text column `chet`
    int section = 0;             // `rasdel` of its current row, for 0503164
};

// Scheme options that the text layouts of the treasury's ways put in front of codes.
struct TextSchemeOptions {
    QString kppp = {};  // the administrator's code
    bool adm69 = false, adm1_69 = false, adm769 = false, adm1_769 = false;
    bool voc_adm72 = false, voc_adm1_72 = false, voc_adm75 = false, voc_adm1_75 = false;
    int kol_zn72 = 0, kol_zn72_3 = 0, kol_zn772 = 0;  // characters kept of a code: sections 1 and 2, section 3

    static TextSchemeOptions read(const YearFolder& folder, const QString& kppp);
};

struct ForeignImport {
    QString path;
    QString output;  // "q" + the form's exchange alias, "q151" ...: several rules go by it
    QString key;     // of the map
    int type = 0;    // of the map
    QString version = {}, way = {};
    QString budget_code = {}, district = {};
    QString alias = {};  // the current form's exchange alias
    std::optional<OpenReportFacts> report = {};
    int sheet = 0;  // of the map rows; 0: any
    // Of a form of one account: of a text file whose blocks each begin with the line of their account, as
    // "REPORTS_ATR_ACC_125=130404000", only this account's block is read.
    QString account = {};
    bool diagnostic = false;  // without key words, to look at what the file holds
    // Whether the reader offers the reading without key words: the import window's «Получить» does, when
    // right-clicked, and a missing key word points there; elsewhere it points to the file and the map.
    bool diagnostic_offered = false;
    EngineVariant variant = EngineVariant::first;
    TextSchemeOptions scheme = {};
};

struct ImportedRows {
    Table rows;
    Table raw;                   // the intermediate table, for a diagnostic reading
    QString condition = {};      // of the map, by which the rows were chosen; empty when there is none
    QStringList warnings;        // for the user, under the import's title; the rows are good all the same
    std::vector<Message> notes;  // for the user, each under its own title
};

// Says the warnings and the notes of a reading, once the reading is over.
void tell(Dialogs& dialogs, const ImportedRows& read);

// Throws when the file is missing, the form has no map of this type, or a key word is not found.
ImportedRows import_workbook(const ImportMaps& maps, const ForeignImport& call);
ImportedRows import_text(const ImportMaps& maps, const ForeignImport& call);
// The workbook into which the tables of a .doc or .rtf document were written (`wd_xl`), read as its one sheet
// through the workbook's map, whatever sheet the map names.
ImportedRows import_document(const ImportMaps& maps, const ForeignImport& call);

// The steps, for the readers and the tests that hold the intermediate table themselves.
ChosenMap chosen_map(const ImportMaps& maps, const ForeignImport& call, DistrictRule rule);
ImportedRows map_columns(const Table& intermediate, const ChosenMap& map, const ForeignImport& call);
Table text_lines(const QString& text, const ChosenMap& map, const ForeignImport& call);
Table reshaped_lines(const Table& lines, const ForeignImport& call);

// The width of a text column of the lines of a text file, as read and as reshaped.
inline constexpr int text_width = 254;

}  // namespace zelmina
