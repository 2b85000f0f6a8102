/*
 * Gives the transfers their common building blocks. The column functions return descriptions that
 * are applied when `made` shapes rows with them, and the text functions cut codes and accounts out
 * of a row for such descriptions. `Maker` reads forms and maps through the shared source and adds
 * finished tables, in the order of the `put` calls, to a list that its caller owns.
 */
#include "exchange/skif/skif_tables.h"

#include <algorithm>

#include "app/codes.h"
#include "app/context.h"
#include "base/dialogs.h"
#include "table/lookup.h"

namespace zelmina::skif::tables {

// The number must not be negative: the test covers just the upper end of `col::c`, past which the
// name is built from the number.
AmountColumn amount(int number) {
    if (number < int(c.size())) return c[number];
    return AmountColumn(ColumnName(QString("c%1").arg(number)));
}

Columns amounts(int first, int last) {
    Columns all;
    for (int n = first; n <= last; ++n) all.push_back(amount(n));
    return all;
}

std::vector<Shaped> kept(int first, int last) {
    std::vector<Shaped> all;
    for (int n = first; n <= last; ++n) all.push_back(keep(amount(n)));
    return all;
}

// A named column is taken even outside `first` to `last`, and the search keeps it from coming
// twice: {5, 3, 4} with 1 to 9 gives c5, c3, c4, c1, c2, c6, c7, c8, c9.
std::vector<Shaped> kept_with_the_rest(std::initializer_list<int> named, int first, int last) {
    std::vector<Shaped> all;
    for (const int n : named) all.push_back(keep(amount(n)));
    for (int n = first; n <= last; ++n) {
        if (std::find(named.begin(), named.end(), n) == named.end()) all.push_back(keep(amount(n)));
    }
    return all;
}

std::vector<Shaped> operator+(std::vector<Shaped> left, const std::vector<Shaped>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Shaped zero(int column) {
    return computed(amount_field(amount(column)), [](ConstRow) { return Value(Decimal()); });
}

Shaped amount_as(int column, int source) {
    return keep_as(amount(column), amount(source), amount_field(amount(column)));
}

Shaped sum_as(int column, std::initializer_list<int> sources) {
    // The numbers are copied into a vector because the array behind an initializer list is gone by
    // the time the rows are shaped. An empty amount counts as zero.
    return computed(amount_field(amount(column)), [numbers = std::vector<int>(sources)](ConstRow row) {
        Decimal sum;
        for (const int number : numbers) sum += row.get(amount(number)).value_or(Decimal());
        return Value(sum);
    });
}

// The function is stored and runs when the table is shaped, so whatever it captures by reference
// must live until then.
Shaped text_as(const ColumnName& name, int width, std::function<QString(ConstRow)> value) {
    return computed(text_field(name, width), [value = std::move(value)](ConstRow row) { return Value(value(row)); });
}

Shaped text_kept(const TextColumn& column, int width) {
    return keep(column, text_field(column, width));
}

Shaped reason() {
    return computed(text_field(pric, 254), [](ConstRow row) {
        const ColumnName text = c[9];
        // The type of the field decides, not its content: a blank text c9 gives an empty reason
        // and does not fall back to c6.
        if (row.has(text) && !row.table().field(text).is_numeric()) return Value(row.value(text).to_string().trimmed());
        return Value(text_in(row, c[6]));
    });
}

std::vector<Shaped> plan_and_execution() {
    return {keep(c[3]), amount_as(4, 5), amount_as(5, 7)};
}

// The rows under the table's columns alone.
Table made(const QString& name, const Table& rows, const std::vector<Shaped>& columns) {
    Table table = prepared::shape(rows, columns).without({col::org_id});
    table.set_name(name);
    return table;
}

bool is_line(ConstRow row) {
    const int line = row[col::str_num];
    return line != 0 && line != 999;
}

Decimal absolute(const Decimal& amount) {
    return amount.sign() < 0 ? -amount : amount;
}

// A cell as text: empty for a missing column, an empty text or a zero.
QString text_in(ConstRow row, const ColumnName& column) {
    if (!row.has(column) || row.value(column).is_empty()) return {};
    return row.value(column).to_string().trimmed();
}

QString kod_of(ConstRow row) {
    return row[col::kod];
}

QString debt_code(ConstRow row) {
    // The presence of `kodbk` decides, so a blank `kodbk` gives "0000" even where the row has a
    // `c4`.
    const QString section = row.has(kodbk) ? part(text_in(row, kodbk), 4, 7) : text_in(row, code).left(4);
    return section.trimmed().isEmpty() ? u"0000"_s : section;
}

QString account_and_line(ConstRow row) {
    return row[col::chet].trimmed() + str_templ(int(row[col::str_num])).trimmed();
}

// With length 4 and tail "244", "00008010000000000244" gives "0801", then "08010000000000", then
// "08010000000000244". Trimming comes before padding, so that trailing spaces become zeros too.
QString shortened(const QString& kod, int length, const QString& tail) {
    const QString significant = kod.trimmed().isEmpty() ? u"0"_s : part(kod, 4, 3 + length);
    return significant.trimmed().leftJustified(14, u'0', true) + tail;
}

QString participant_code(ConstRow row) {
    // A blank code in an existing column stays blank; the line number stands in just where the
    // column is missing.
    if (row.has(col::kod)) return kod_of(row).trimmed();
    return str_templ(int(row[col::str_num])).trimmed();
}

QString account_of(ConstRow row) {
    const QString code = kod_of(row).trimmed();
    // A trimmed code of 29 characters gives its last nine; one of 20 or fewer leaves the account
    // to `chet`, if the rows have that column.
    if (code.size() > 20 || !row.has(col::chet)) return code.right(9);
    return row[col::chet].trimmed();
}

void Maker::require(const QString& map, const QString& title, const QString& text) {
    if (source_.has(map)) return;
    // The message has to come before the throw, since `run_annual` ends on `Stopped` without
    // showing anything.
    source_.context().dialogs().inform({.text = text, .title = title});
    throw Stopped{};
}

Table Maker::with_map(const Table& rows, const QString& map, const ColumnName& line, const ColumnName& code,
                      bool inner) {
    Table result = rows;
    result.add_column(text_field(map_code, 30));
    // Without the map an inner join has no rows, while an outer one returns all of them with
    // `map_code` unfilled, so callers find the column either way.
    if (!source_.has(map)) {
        if (inner) result.clear();
        return result;
    }
    const Table& codes = source_.base(map);
    // Both sides are compared as int, so the map may keep its line numbers in a column of another
    // type.
    const Lookup lines(codes, [&](ConstRow row) { return Value(row.value(line).as<int>()); });
    for (Row row : result) {
        if (const auto found = lines.find({Value(int(row[col::str_num]))}))
            row.set(map_code, found->value(code).to_string().trimmed());
    }
    if (inner) {
        result = result.filter([&](ConstRow row) { return lines.contains({Value(int(row[col::str_num]))}); });
    }
    return result;
}

// Works on rows that came through `with_map`, which adds the `map_code` column read here.
Shaped Maker::code_from_map(const ColumnName& name, int width) {
    return keep_as(name, map_code, text_field(name, width));
}

// 0503324: the programme's expenses by codes, and by articles with a subtotal of each code.
void Maker::programme_324(bool with_note) {
    Table codes =
        made(u"qf3241"_s, source_.month(u"k1_324"_s, {1}, amounts(5, 13), not_computed),
             std::vector<Shaped>{text_kept(col::ved, 3), text_kept(col::cst, 10),
                                 text_as(adm, 3, [](ConstRow row) { return part(kod_of(row), 1, 3); }),
                                 text_as(col::kod, 17, [](ConstRow row) { return part(kod_of(row), 4, 20); })} +
                 kept(5, 13) + std::vector<Shaped>{text_as(pst_text, 3, [](ConstRow) { return QString(); })} +
                 (with_note ? std::vector<Shaped>{text_as(ColumnName(u"prim1"), 1, [](ConstRow) { return u" "_s; })}
                            : std::vector<Shaped>{}));
    // Sorted by the same four columns that make up the numbering key, so that rows with equal keys
    // stand together when `pst`, left empty above, is numbered.
    codes = codes.sorted_by(Columns{col::ved, col::cst, adm, col::kod});
    number_rows(
        codes, pst_text,
        [](ConstRow row) { return Key{Value(row[col::ved].trimmed() + row[col::cst] + row[adm] + row[col::kod])}; },
        Numbering::three);
    put(std::move(codes));

    // The article, `eco_st`, is left out of the keys: it is what the subtotal adds up over, and
    // the subtotal's row carries "960" in its place.
    const Columns keys{adm, col::ved, col::rasd, col::cst, col::vid};
    const Table articles =
        made(u"qf3242"_s, source_.month(u"k2_324"_s, {1}, {c[4]}, not_computed),
             {text_kept(adm, 3), text_kept(col::ved, 3), text_kept(col::rasd, 4), text_kept(col::cst, 10),
              text_kept(col::vid, 3), text_kept(col::eco_st, 3), keep(c[4])});
    Table with_codes = prepared::with_subtotals(articles, keys, {c[4]}, col::eco_st, u"960"_s);
    with_codes.set_name(u"qf3242"_s);
    put(std::move(with_codes));
}

}  // namespace zelmina::skif::tables
