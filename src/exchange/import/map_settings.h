#pragma once

// The settings of one form's map for one source, as the user adjusts them on the import window's page "Настройки":
// where the sheet's data begin and end, and which column goes into which field. Nothing reaches the year folder
// before apply(), which writes each field row back into the stored row that it was read from, deletes the rows
// that were removed and stores the added ones, all in one transaction.
//
//     MapSettings map(context, {.key = u"0503127_d"_s, .caption = u"Парус"_s, .type = 2}, open_report);
//     map.sheet.begkey = u"Наименование показателя"_s;
//     map.apply();

#include "app/foreign/maps.h"

namespace zelmina {

class Context;
class creport;

struct MapOpening {
    QString key;
    QString caption;  // of the source
    int type = 0;
    QString version = {}, way = {};  // empty: the map's rows of every version and way
};

class MapSettings {
public:
    // `report` is the one that the main window shows, if any: its exchanged columns are offered for the fields.
    MapSettings(const Context& context, MapOpening opening, const creport* report = nullptr);

    const Context& context() const { return context_; }
    const MapOpening& opening() const { return opening_; }
    QString title() const { return u"Настройки отчета. "_s + opening_.caption; }
    // The district whose rows are shown and written; empty when the map's general rows are.
    const QString& district() const { return district_; }

    // The sheets of a map of several; empty for a map of one.
    const std::vector<int>& sheets() const { return sheets_; }
    // Shows another sheet's settings; its field rows are in `fields` all along.
    void choose_sheet(int sheet);

    MapSheet sheet;                      // the chosen sheet's row, as edited
    std::vector<MapField> fields;        // every field row of the map, as edited; `record` 0 for an added one
    QStringList versions, ways;          // of the map's sheet rows
    QString version_chosen, way_chosen;  // what an added field row is stored with

    // The fields of the chosen sheet, in their order in `fields`.
    std::vector<std::size_t> shown() const;
    // "поле" + its number.
    static QString field_label(const MapField& field) { return u"поле"_s + QString::number(field.f_num); }
    std::size_t add_field();
    void remove_field(std::size_t index);

    // The report's columns that a field may fill: (name, caption), with `bkr` for a whole expense code.
    const std::vector<std::pair<QString, QString>>& report_columns() const { return report_columns_; }

    // Throws, changing nothing, when another station has replaced a row meanwhile.
    void apply() const;

    // Whether the map holds no row for what it was opened with. Only then may another map be copied into it.
    bool is_empty() const { return fields.empty() && sheet_rows_.empty(); }
    // The stored map of `key` and `type`, its field rows and its sheet rows, appended again under this map's key and
    // type, named after the key. Nothing is written when this map is not empty.
    void copy_from(const QString& key, int type) const;

private:
    bool admits(const QString& kodb, const QString& nvers, const QString& sposob) const;
    void show_sheet_row();

    const Context& context_;
    MapOpening opening_;
    QString district_;
    std::vector<int> sheets_;
    int chosen_sheet_ = 0;
    std::vector<MapSheet> sheet_rows_;
    std::vector<int> removed_;  // records
    std::vector<std::pair<QString, QString>> report_columns_;
};

}  // namespace zelmina
