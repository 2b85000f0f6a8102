/*
 * Rebuilds a form's export table for the older exchange. Each of the three layouts drops rows that
 * are not exported, replaces line numbers with printed codes, and copies the wanted columns into a
 * new table. Whole codes are needed for the classifier lookups, so the administrator is split off
 * or renamed only after them. Which columns become numbers depends on the layout, and in two of
 * them on the report's year.
 */
#include "reports/budget/execution/older_layout.h"

#include "app/codes.h"
#include "app/context.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/expense_report.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn adm{u"adm"};
constexpr IntColumn str1{u"str1"};  // the row's line in 0503317
constexpr FlagColumn iskl{u"iskl"};

void split_code(Table& rows) {
    rows.add_column(text_field(adm, 3));
    // Expects whole codes and must run once: a code of 20 characters leaves 3 in `adm` and 17 in
    // `kod`, and a second run would cut three more. The administrator is read before the code is
    // shortened.
    for (Row row : rows) {
        row[adm] = row[col::kod].left(3);
        row[col::kod] = row[col::kod].mid(3);
    }
}

// The listed columns, of which `numbers` become numeric, and the kind of support.
Table laid_out(const Table& rows, const Columns& columns, const Columns& numbers) {
    Fields fields;
    for (const ColumnName& column : columns) {
        fields.push_back(contains(numbers, column) ? number_field(column, 10) : rows.field(column));
    }
    fields.push_back(integer_field(col::plat_mark));
    Table result(fields);
    for (ConstRow source : rows) {
        const Row row = result.append({{col::plat_mark, 1}});
        for (const ColumnName& column : columns) {
            const Value& cell = source.value(column);
            // A code that becomes a number loses its leading zeros: 010 is stored as 10.
            row.set(column, contains(numbers, column) ? Value(Decimal::leading(cell.to_string())) : cell);
        }
    }
    return result;
}

// Codes were numbers in 2013 only.
Table laid_out_117(const Context& context, Table rows, const Columns& keys, const Columns& codes) {
    // Uses the names `plan` and `fact`, so it comes before they are renamed. A row with neither
    // amount is dropped even if it has a remainder.
    rows.erase_if([](ConstRow row) { return !has_amounts(row, {col::plan, col::fact}); });
    rows.rename_column(col::plan, col::c[0]);
    rows.rename_column(col::fact, col::c[1]);
    rows.rename_column(col::saldo, col::c[2]);
    return laid_out(rows, keys + Columns{col::c[0], col::c[1], col::c[2]}, context.year() == 2013 ? codes : Columns{});
}

}  // namespace

Table older_layout_117r(const Context& context, Table rows) {
    rows.erase_if([](ConstRow row) { return is_total(row) && !row[col::eco_st].isEmpty(); });
    for (Row row : rows) {
        const int line = printed_expense_line(row);
        row[col::str_num] = line;
        if (is_detail(row) || !(line == 450 || (line == 200 && row[col::rasd].isEmpty()))) continue;
        // 0009600 filled up to 20 characters is administrator 000, section 9600 and 13 zeros.
        set_expense_code(row, QString(line == 200 ? "0009600" : "0007900").leftJustified(20, u'0'));
        row[col::eco_st] = "000";
    }
    // After the loop, because set_expense_code() fills the code parts under their usual names.
    rows.rename_column(col::ved, adm);
    const Columns codes{adm, col::rasd, col::cst, col::vid, col::eco_st};
    return laid_out_117(context, rows, Columns{col::lic_ch, col::str_num} + codes, codes);
}

Table older_layout_117i(const Context& context, Table rows) {
    const Lookup exported(context.folder().read(u"ist_fin", {.where = equals(iskl, false)}), code_proper);
    const Lookup consolidated(context.folder().read(u"templ317"), {col::str317, col::kod});
    // Rows without a code are kept, as they cannot be looked up among the exported ones.
    rows.erase_if([&](ConstRow row) { return !row[col::kod].isEmpty() && !exported.contains({code_proper(row)}); });
    // Sorted while `str_num` still holds the form's own line number; the loop replaces it with the
    // printed code.
    rows = rows.sorted_by({col::str_num});
    rows.add_column(integer_field(str1));
    for (Row row : rows) {
        int line = Decimal::leading(row[col::schem_str]).to_int();
        // The classifier's line is a fallback for rows whose printed code is blank or zero.
        if (const auto entry = exported.find({code_proper(row)}); entry && line == 0) line = (*entry)[col::str428];
        if (is_total(row) && line == 500) row[col::kod] = "00090";
        // Comes before the lookup in `templ317`, which needs the full 20 characters: 00090 becomes
        // 00090000000000000000, and an empty code becomes 20 zeros.
        row[col::kod] = row[col::kod].leftJustified(20, u'0');
        row[col::str_num] = line;
        if (const auto found = consolidated.find({line, row[col::kod]})) row[str1] = (*found)[col::str_num];
    }
    split_code(rows);
    return laid_out_117(context, rows, {col::lic_ch, str1, col::str_num, adm, col::kod}, {adm});
}

Table older_layout_184(const Context& context, Table rows) {
    const Lookup ist_fin(context.folder().read(u"ist_fin"), code_proper);
    for (Row row : rows) {
        if (QString::number(row[col::str_num]).startsWith(u'1')) {
            row[col::str_num] = 10;
            row[col::rasdel] = 1;
        } else if (row[col::rasdel] == 0) {
            const auto entry = ist_fin.find({code_proper(row)});
            row[col::str_num] = entry ? (*entry)[col::str428] : 0;
            row[col::rasdel] = 3;
        }
    }
    // After the loop, since the rows that it has just put in section 3 are also dropped when their
    // code ends in 000.
    rows.erase_if(
        [](ConstRow row) { return row[col::c[4]] == 0 || (row[col::rasdel] == 3 && row[col::kod].endsWith(u"000")); });
    split_code(rows);
    return laid_out(rows, {col::lic_ch, col::rasdel, col::str_num, adm, col::kod, col::c[4]}, {adm});
}

}  // namespace zelmina
