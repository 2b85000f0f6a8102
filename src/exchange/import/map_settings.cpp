/*
 * Loads the part of the stored import maps that fits one key, type, version and way, lets it be
 * edited in memory, and writes it back to the tables `xl_set` (sheet rows) and `xl_comp` (field
 * rows). The constructor first settles whose rows are meant, the district's or the general ones,
 * and apply() keeps to that choice. `sheet` holds one sheet's row at a time, while `fields` holds
 * the rows of all the sheets. apply() finds the field rows by their record numbers, and the sheet
 * rows by the same conditions as at opening.
 */
#include "exchange/import/map_settings.h"

#include "app/context.h"
#include "base/error.h"
#include "dictionaries/stored_rows.h"
#include "exchange/package/layout.h"
#include "reports/engine/creport.h"

namespace zelmina {
namespace {

bool same(const QString& stored, const QString& wanted) {
    return stored.trimmed() == wanted.trimmed();
}

QStringList distinct(QStringList values) {
    values.removeAll(QString());
    values.sort();
    values.removeDuplicates();
    return values;
}

std::vector<std::pair<QString, QString>> columns_of(const creport* report) {
    std::vector<std::pair<QString, QString>> offered;
    if (!report) return offered;
    for (const ColumnName& column : exchanged_columns(*report)) {
        const auto described = std::ranges::find(report->description().columns, column, &ReportColumn::field);
        offered.emplace_back(column.view().toString().toLower(),
                             described == report->description().columns.end() ? QString() : described->caption);
    }
    const Table& rows = report->rows();
    const bool has_code_parts = std::ranges::all_of(
        std::array{u"cst", u"ved", u"vid", u"eco_st", u"rasd"},
        [&](const char16_t* part) { return rows.has(ColumnName(part)) && rows.field(ColumnName(part)).is_text(); });
    if (has_code_parts) offered.emplace_back(u"bkr"_s, u"Коды расходов бюджета"_s);
    return offered;
}

constexpr TextColumn repkey{u"repkey"}, set_id{u"set_id"};
constexpr IntColumn tip{u"tip"}, f_num{u"f_num"};

}  // namespace

MapSettings::MapSettings(const Context& context, MapOpening opening, const creport* report)
    : context_(context), opening_(std::move(opening)), report_columns_(columns_of(report)) {
    const ImportMaps maps = ImportMaps::read(context.folder());
    const QString district = context.settings.qmembud.kodra_bud.trimmed();
    const auto of_map = [&](const MapField& field) {
        return same(field.set_id, opening_.key) && field.tip == opening_.type;
    };
    const auto fits = [&](const MapField& field, const QString& kodb) {
        return of_map(field) && same(field.kodb, kodb) &&
               (opening_.version.isEmpty() || same(field.nvers, opening_.version)) &&
               (opening_.way.isEmpty() || same(field.sposob, opening_.way));
    };
    // One fitting field row of the district is enough to leave all the general rows out; the two
    // are never mixed. Without one `district_` stays empty, which matches the rows whose `kodb` is
    // blank.
    if (!district.isEmpty() && std::ranges::any_of(maps.fields, [&](const MapField& f) { return fits(f, district); })) {
        district_ = district;
    }
    for (const MapField& field : maps.fields) {
        if (fits(field, district_)) fields.push_back(field);
    }
    for (const MapField& field : fields) {
        if (std::ranges::count(sheets_, field.sheet_n) == 0) sheets_.push_back(field.sheet_n);
    }
    std::ranges::sort(sheets_);
    // Sheets numbered 1, 1 and 3 give the list 1, 3 with 1 chosen. A single number gives an empty
    // list, which the other methods take to mean that nothing is filtered by sheet.
    if (sheets_.size() < 2) sheets_.clear();
    chosen_sheet_ = sheets_.empty() ? 0 : sheets_.front();

    for (const MapSheet& row : maps.sheets) {
        if (same(row.repkey, opening_.key) && row.tip == opening_.type && same(row.kodb, district_)) {
            // Gathered before the version and way are checked, so the lists also hold the ones
            // that the map was not opened with.
            versions << row.nvers.trimmed();
            ways << row.sposob.trimmed();
            if (admits(row.kodb, row.nvers, row.sposob)) sheet_rows_.push_back(row);
        }
    }
    versions = distinct(versions);
    ways = distinct(ways);
    version_chosen = opening_.version;
    way_chosen = opening_.way;
    show_sheet_row();
}

bool MapSettings::admits(const QString& kodb, const QString& nvers, const QString& sposob) const {
    // Without the district's rows the general ones are meant, and never another district's.
    return same(kodb, district_) && (opening_.version.isEmpty() || same(nvers, opening_.version)) &&
           (opening_.way.isEmpty() || same(sposob, opening_.way));
}

void MapSettings::show_sheet_row() {
    // A map without a sheet list takes its first row whatever its number. When no row fits, the
    // settings are blank but for the sheet number.
    const auto row = std::ranges::find_if(
        sheet_rows_, [&](const MapSheet& one) { return sheets_.empty() || one.n_sheet == chosen_sheet_; });
    sheet = row == sheet_rows_.end() ? MapSheet{.n_sheet = chosen_sheet_} : *row;
}

void MapSettings::choose_sheet(int chosen) {
    // `sheet` is filled again from the row as it was read at opening; edits of `fields` are kept.
    chosen_sheet_ = chosen;
    show_sheet_row();
}

std::vector<std::size_t> MapSettings::shown() const {
    // Positions in `fields`, not record numbers: remove_field() shifts the ones after the removed
    // row, so they have to be asked for again.
    std::vector<std::size_t> indexes;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (sheets_.empty() || fields[n].sheet_n == chosen_sheet_) indexes.push_back(n);
    }
    return indexes;
}

std::size_t MapSettings::add_field() {
    // Numbers are counted over all the sheets, and gaps are not filled: after 1, 2 and 5 comes 6.
    int highest = 0;
    for (const MapField& field : fields) highest = std::max(highest, field.f_num);
    // An added row belongs where it is shown: to the district and the sheet on the screen.
    fields.push_back({.set_id = opening_.key,
                      .tip = opening_.type,
                      .f_num = highest + 1,
                      .f_typ = u"C"_s,
                      .sheet_n = sheets_.empty() ? sheet.n_sheet : chosen_sheet_,
                      .kodb = district_});
    return fields.size() - 1;
}

void MapSettings::remove_field(std::size_t index) {
    if (index >= fields.size()) return;
    // Only a stored row has something to delete in apply(); one added here just leaves the list.
    if (fields[index].record != 0) removed_.push_back(fields[index].record);
    fields.erase(fields.begin() + qsizetype(index));
}

void MapSettings::apply() const {
    context_.folder().transact([&](Transaction& change) {
        if (context_.folder().has(u"xl_set")) {
            rewrite(change, u"xl_set"_s, [&](Table& stored) {
                for (Row row : stored) {
                    if (!is_live(row) || !same(row[repkey], opening_.key) || row[tip] != opening_.type) continue;
                    const MapSheet found{.n_sheet = row.value(ColumnName(u"n_sheet")).as<Decimal>().to_int(),
                                         .nvers = row.value(ColumnName(u"nvers")).to_string(),
                                         .sposob = row.value(ColumnName(u"sposob")).to_string(),
                                         .kodb = row.value(ColumnName(u"kodb")).to_string()};
                    if (!admits(found.kodb, found.nvers, found.sposob)) continue;
                    // Compared before the row is changed, since `sheet.n_sheet` may hold a new
                    // number for the chosen sheet.
                    if (!sheets_.empty() && found.n_sheet != chosen_sheet_) continue;
                    row.set(ColumnName(u"vid"), sheet.vid);
                    row.set(ColumnName(u"n_format"), sheet.n_format);
                    row.set(ColumnName(u"n_sheet"), sheet.n_sheet);
                    row.set(ColumnName(u"begrow"), sheet.begrow);
                    row.set(ColumnName(u"begcol"), sheet.begcol);
                    row.set(ColumnName(u"begkey"), sheet.begkey.trimmed());
                    row.set(ColumnName(u"endrow"), sheet.endrow);
                    row.set(ColumnName(u"endcol"), sheet.endcol);
                    row.set(ColumnName(u"endkey"), sheet.endkey.trimmed());
                }
            });
        }
        rewrite(change, u"xl_comp"_s, [&](Table& stored) {
            const auto record_of = [&](int record) -> Row {
                // The row is sought by record number and must still be live and belong to this key
                // and type, since another station may have rewritten the table after the opening.
                // The exception leaves the transaction, so nothing of it is stored, the sheet rows
                // included.
                const auto row = stored.find([&](ConstRow one) { return one[record_number] == record; });
                if (!row || !is_live(*row) || !same((*row)[set_id], opening_.key) || (*row)[tip] != opening_.type) {
                    throw Error(
                        u"Настройку отчета %1 изменили на другой станции. Откройте ее заново."_s.arg(opening_.key));
                }
                return *row;
            };
            for (int record : removed_) record_of(record)[record_deleted] = true;
            for (const MapField& field : fields) {
                // With sheet 2 chosen and its number edited to 4, the fields of sheet 2 are stored
                // with 4 and those of sheet 3 keep 3. In a map without a sheet list only added
                // rows take the edited number.
                const bool moved = !sheets_.empty() && field.sheet_n == chosen_sheet_;
                Row row = field.record != 0 ? record_of(field.record) : stored.append();
                // What ties a row to its map is written only when it is added; a stored row keeps
                // its own district, version and way, even if others are chosen now.
                if (field.record == 0) {
                    row.set(set_id, opening_.key);
                    row.set(tip, opening_.type);
                    row.set(f_num, field.f_num);
                    row.set(ColumnName(u"kodb"), field.kodb);
                    row.set(ColumnName(u"nvers"), version_chosen);
                    row.set(ColumnName(u"sposob"), way_chosen);
                }
                row.set(ColumnName(u"f_cap"), field.f_cap);
                row.set(ColumnName(u"col_num"), field.col_num);
                row.set(ColumnName(u"f_typ"), field.f_typ);
                row.set(ColumnName(u"col_im"), field.col_im);
                row.set(ColumnName(u"usl"), field.usl);
                // "Лист" moves the chosen sheet's rows with it.
                row.set(ColumnName(u"sheet_n"),
                        moved || (sheets_.empty() && field.record == 0) ? sheet.n_sheet : field.sheet_n);
            }
        });
    });
}

void MapSettings::copy_from(const QString& key, int type) const {
    // The copy does not refill this object; the copied rows are seen in one opened afterwards.
    if (!is_empty()) return;
    const auto of_map = [&](const TextColumn& column) {
        // `column` is captured by value because the condition is used after this lambda has
        // returned; `key` and `type` live until the end of copy_from().
        return Selection{.where = [&, column](ConstRow row) { return same(row[column], key) && row[tip] == type; }};
    };
    context_.folder().transact([&](Transaction& change) {
        // The rows are chosen by key and type alone, so those of every district, version and way
        // are copied with these columns unchanged.
        Table fields = change.read(u"xl_comp", of_map(set_id));
        for (Row row : fields) {
            row.set(set_id, opening_.key);
            row.set(tip, opening_.type);
        }
        change.append(u"xl_comp", fields);
        if (!context_.folder().has(u"xl_set")) return;
        Table sheets = change.read(u"xl_set", of_map(repkey));
        for (Row row : sheets) {
            row.set(repkey, opening_.key);
            row.set(ColumnName(u"vid"), opening_.key);
            row.set(tip, opening_.type);
            row.set(ColumnName(u"id"), Value());
        }
        change.append(u"xl_set", sheets);
    });
}

}  // namespace zelmina
