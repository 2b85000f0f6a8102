#pragma once

// Some maps are bound to a district (`kodra_bud`) or a budget code in their `kodb`. Each reader decides in its own
// way whether it takes the rows of the user's district or those meant for everybody; the ways are named here.

#include <QString>

namespace zelmina {

class ImportMaps;

enum class DistrictRule {
    workbook_engine,  // Криста by the district (by the budget code for 0503124 of budget 1042); 0503164 by section
    text_engine,      // 0503164 by section, unless the way is one of the treasury's ("ФК")
    second_text_engine,   // 0503164 by section, whatever the way
    excel_reader,         // the district's rows when the district has maps of this form at all
    second_excel_reader,  // Криста by the district, 0503164 by section
    keysystems_reader,    // as text_engine
};

// What the rules look at.
struct DistrictFacts {
    int type = 0;
    QString budget_code = {};  // `kodb_bud`
    QString district = {};     // `kodra_bud`
    QString key = {};          // of the map
    QString alias = {};        // the form's exchange alias
    QString way = {};          // of unloading
    int section = 0;           // `rasdel` of the open report's current row, when it is a 0503164
};

// The `kodb` whose rows are taken; empty for the rows meant for everybody. The excel reader's rule reads the keys
// of the maps, so it needs them.
QString district_of(DistrictRule rule, const DistrictFacts& facts, const ImportMaps* maps = nullptr);

}  // namespace zelmina
