/*
 * Loads the two stored tables of import maps into typed rows and picks from them the rows that fit
 * a reader's choice. The member lists pair stored column names with struct fields, and reading
 * goes through them once; the queries afterwards filter the rows in memory. One admission test
 * serves sheet rows and field rows alike, so a chosen layout and its columns agree in key, type,
 * district, version and way.
 */
#include "app/foreign/maps.h"

#include <QRegularExpression>

#include "app/lookups.h"
#include "app/record.h"

namespace zelmina {
namespace {

const Members<MapSheet> sheet_members{
    {u"id", &MapSheet::id},         {u"tip", &MapSheet::tip},           {u"repkey", &MapSheet::repkey},
    {u"vid", &MapSheet::vid},       {u"n_format", &MapSheet::n_format}, {u"n_sheet", &MapSheet::n_sheet},
    {u"begrow", &MapSheet::begrow}, {u"begcol", &MapSheet::begcol},     {u"begkey", &MapSheet::begkey},
    {u"endrow", &MapSheet::endrow}, {u"endcol", &MapSheet::endcol},     {u"endkey", &MapSheet::endkey},
    {u"nvers", &MapSheet::nvers},   {u"sposob", &MapSheet::sposob},     {u"kodb", &MapSheet::kodb},
};

const Members<MapField> field_members{
    {u"set_id", &MapField::set_id}, {u"tip", &MapField::tip},         {u"f_num", &MapField::f_num},
    {u"f_cap", &MapField::f_cap},   {u"col_num", &MapField::col_num}, {u"f_typ", &MapField::f_typ},
    {u"col_im", &MapField::col_im}, {u"usl", &MapField::usl},         {u"sheet_n", &MapField::sheet_n},
    {u"kodb", &MapField::kodb},     {u"nvers", &MapField::nvers},     {u"sposob", &MapField::sposob},
};

// The record number is not in the member lists, so it is copied afterwards by position: record n
// must come from row n, and the rows must have been selected with their record numbers.
template <class Record>
std::vector<Record> numbered(const Table& rows, const Members<Record>& members) {
    std::vector<Record> records = read_records(rows, members);
    for (std::size_t n = 0; n < records.size(); ++n) records[n].record = rows[n][record_number];
    return records;
}

bool same(const QString& stored, const QString& wanted) {
    return stored.trimmed() == wanted.trimmed();
}

// A choice without a district admits only rows whose kodb is blank, and a choice with one does not
// fall back to those. A version given as an empty text admits only rows with a blank nvers, while
// a version not given admits any. Likewise, asking for sheet 3 leaves out rows stored with sheet
// 0.
template <class Record>
bool admits(const MapChoice& choice, const Record& row, const QString& key, int sheet) {
    return same(key, choice.key) && row.tip == choice.type && same(row.kodb, choice.district) &&
           (choice.sheet == 0 || sheet == choice.sheet) && (!choice.version || same(row.nvers, *choice.version)) &&
           (!choice.way || same(row.sposob, *choice.way));
}

}  // namespace

QString MapField::column_name() const {
    return col_im.trimmed().isEmpty() ? u"N"_s + QString::number(f_num) : col_im.trimmed();
}

// The brackets must close the caption, save for trailing spaces: "Code (4) " gives 4, "(4) code"
// gives 0.
int MapField::padding() const {
    static const QRegularExpression width(uR"(\((\d+)\)\s*$)"_s);
    const auto found = width.match(f_cap);
    return found.hasMatch() ? found.captured(1).toInt() : 0;
}

// In a map made by choose() the fields stand in f_num order, so the condition of the lowest f_num
// wins and later ones are ignored.
QString ChosenMap::condition() const {
    for (const MapField& field : fields) {
        if (!field.usl.trimmed().isEmpty()) return field.usl.trimmed();
    }
    return {};
}

ImportMaps ImportMaps::read(const YearFolder& folder) {
    const Selection numbered_rows{.with_record_numbers = true};
    return {numbered(read_if_present(folder, u"xl_set", numbered_rows), sheet_members),
            numbered(read_if_present(folder, u"xl_comp", numbered_rows), field_members)};
}

ChosenMap ImportMaps::choose(const MapChoice& choice) const {
    ChosenMap map;
    for (const MapSheet& sheet : sheets) {
        if (admits(choice, sheet, sheet.repkey, sheet.n_sheet)) map.sheets.push_back(sheet);
    }
    for (const MapField& field : fields) {
        if (admits(choice, field, field.set_id, field.sheet_n)) map.fields.push_back(field);
    }
    // Stable, so that fields sharing an f_num keep their stored order.
    std::ranges::stable_sort(map.fields, {}, &MapField::f_num);
    return map;
}

bool ImportMaps::has_sheets(const QString& key, int type) const {
    return std::ranges::any_of(sheets, [&](const MapSheet& row) { return same(row.repkey, key) && row.tip == type; });
}

bool ImportMaps::has_fields(const QString& key, int type) const {
    return std::ranges::any_of(fields, [&](const MapField& row) { return same(row.set_id, key) && row.tip == type; });
}

// The choice is taken by value, so clearing its sheet leaves the caller's untouched.
std::vector<int> ImportMaps::sheet_numbers(MapChoice choice) const {
    choice.sheet = 0;
    std::vector<int> numbers;
    for (const MapSheet& sheet : choose(choice).sheets) numbers.push_back(sheet.n_sheet);
    // unique() drops only neighbouring repeats, hence the sort first: 3, 1, 3 becomes 1, 3.
    std::ranges::sort(numbers);
    const auto [first, last] = std::ranges::unique(numbers);
    numbers.erase(first, last);
    return numbers;
}

}  // namespace zelmina
