#pragma once

// The maps by which workbooks and text files of other programs are read. A map is stored under a key (a form's
// `form_num`, a section such as "0503737_1", or either with "_" and a kind of support) and a source type: rows of
// `xl_set`, one for each sheet, say where its data begin and end; rows of `xl_comp`, one for each field, say which
// column of the sheet goes into which column of the report, as text or as amount, and under which condition.
//
//     const ImportMaps maps = ImportMaps::read(folder);
//     const ChosenMap map = maps.choose({.key = u"0503127_d"_s, .type = 2, .version = u"8"_s});
//     if (const MapSheet* sheet = map.layout()) ...

#include <vector>

#include "table/table.h"

namespace zelmina {

class YearFolder;

// The `tip` of the maps: which program or file kind they read.
namespace map_source {
constexpr int own_workbook = 1, parus = 2, one_c = 3, one_c_8 = 38, one_c_other = 382, krista = 4, treasury_other = 6,
              treasury_third = 7, treasury_fourth = 8, krista_127 = 10, keysystems = 11, tax_service = 12;
}

// A row of `xl_set`.
struct MapSheet {
    int record = 0;  // in the stored table, from 1; 0 for a row not yet stored
    int id = 0;
    int tip = 0;
    QString repkey, vid;
    int n_format = 0;  // 1 "числовой", 2 "все форматы": kept with the map, read by nobody
    int n_sheet = 0;   // 0: the sheet that the workbook opens on
    int begrow = 0;    // rows dropped before the start key word is sought
    int begcol = 0;    // where the start key word is sought first
    QString begkey;    // the data begin in the row after it
    int endrow = 0;    // the last row read without an end key word; 0 is 2000
    int endcol = 0;
    QString endkey;  // the data run up to its row
    QString nvers, sposob, kodb;
};

// A row of `xl_comp`.
struct MapField {
    int record = 0;
    QString set_id;
    int tip = 0;
    int f_num = 0;    // orders the fields, and names a field within its map
    QString f_cap;    // a number in brackets at its end: the width to which a joined part is padded with zeros
    int col_num = 0;  // of the sheet, or the place of the value in a line of text
    QString f_typ;    // "C" text, "N" amount
    QString col_im;   // the report's column; `bkr` and `bkr1` are expense codes that are split
    QString usl;      // the first that is not empty selects the rows of the whole map
    int sheet_n = 0;
    QString kodb, nvers, sposob;

    // "N" + `f_num` when no column is named.
    QString column_name() const;
    bool is_amount() const { return f_typ.trimmed() == u"N"; }
    // The width from the caption, 0 when it gives none.
    int padding() const;
};

// What a reader narrows the maps by. Texts are compared trimmed and exactly.
struct MapChoice {
    QString key;
    int type = 0;
    QString district = {};                          // the `kodb` wanted; empty: the rows that are meant for everybody
    int sheet = 0;                                  // 0: any
    std::optional<QString> version = {}, way = {};  // not given: any
};

struct ChosenMap {
    std::vector<MapSheet> sheets;  // in stored order; the first is the layout
    std::vector<MapField> fields;  // in `f_num` order

    const MapSheet* layout() const { return sheets.empty() ? nullptr : &sheets.front(); }
    // The first condition that is not empty.
    QString condition() const;
};

class ImportMaps {
public:
    // A folder without the tables has no maps.
    static ImportMaps read(const YearFolder& folder);

    std::vector<MapSheet> sheets;
    std::vector<MapField> fields;

    ChosenMap choose(const MapChoice& choice) const;
    // Whether the key has rows of this type in either table, whatever their other fields.
    bool has_sheets(const QString& key, int type) const;
    bool has_fields(const QString& key, int type) const;
    // The distinct sheet numbers of the key's sheet rows that the choice admits (its sheet aside), ascending.
    std::vector<int> sheet_numbers(MapChoice choice) const;
};

}  // namespace zelmina
