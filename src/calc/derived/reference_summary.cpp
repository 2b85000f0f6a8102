/*
 * Sets saved reference tables side by side, one column for each budget. Rows of the month are
 * copied into a long list of line, column key and amount, once for each column they count in, and
 * laid_out() turns that list into a cross table and names its lines. Totals therefore need no
 * adding up of columns: the same rows are appended again under the total's key. Organisations are
 * matched to columns through their INN, whose length and first digits tell settlements from
 * municipal budgets.
 */
#include "calc/derived/reference_summary.h"

#include "app/context.h"
#include "app/organisations.h"
#include "base/error.h"
#include "calc/derived/reference_columns.h"
#include "storage/year_folder.h"
#include "table/cross_tab.h"
#include "table/field.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr IntColumn column_key{u"column_key"};
constexpr TextColumn vo{u"vo"}, kod{u"kod"}, im{u"im"};
constexpr QStringView region_inn = u"1038";
// Keys of the columns that stand for no single municipal budget or settlement; the others use the
// INN as a number.
constexpr int region = 1, municipal_total = 2, grand_total = 0;

// Serves both the amounts and the lookup of names, so both sides are trimmed and cut alike. A
// table without `kod` gives an empty third part instead of failing.
Key line_key(ConstRow row) {
    return {row.value(col387::rasdel).to_string().trimmed().left(1), row[col387::ctr].trimmed(),
            row.get(kod).value_or("").trimmed()};
}

// The rows of one column of a table: the line, its key and the amount.
Table column_rows(const Table& rows, const std::function<bool(int)>& of, int key, const AmountColumn& amount) {
    Table result({text_field(vo, 1), text_field(col387::ctr, 10), text_field(kod, 20), integer_field(column_key),
                  amount_field(amount)});
    for (ConstRow row : rows) {
        if (!of(row[col::org_id])) continue;
        const Key line = line_key(row);
        result.append({{vo, line[0]},
                       {col387::ctr, line[1]},
                       {kod, line[2]},
                       {column_key, key},
                       {amount, row[amount].rounded(2)}});
    }
    return result;
}

Table with_key(Table rows, int key) {
    rows.fill(column_key, key);
    return rows;
}

Table laid_out(Table parts, const AmountColumn& amount, const Lookup& names) {
    // Zero amounts go before the cross table is made, so a line or a budget that has nothing but
    // zeros gets no row or column. If nothing is left, the list comes back as it is, without the
    // column `im`.
    parts.erase_if([&](ConstRow row) { return row[amount] == 0; });
    if (parts.empty()) return parts;
    Table table = cross_tab(parts, {vo, col387::ctr, kod}, column_key, amount);
    table.add_column(text_field(im, 254));
    for (Row row : table) {
        const auto line = names.find({row[vo], row[col387::ctr], row[kod]});
        row[im] = line ? QString((*line)[col::k_name]) : QString();
    }
    return table;
}

}  // namespace

ReferenceSummary reference_summary(const Context& context, const AmountColumn& amount, QStringView table) {
    const int month = context.ReportMonth();
    const Table rows =
        context.folder().read(table, {.month = month, .where = [](ConstRow row) { return row[col::org_id] != 0; }});
    if (rows.empty()) throw Error(u"Нет данных по выбранным параметрам "_s, u"Возврат"_s);

    // A table saved without the lines' codes names each line by its section and line code alone.
    const Table scheme = context.folder().read(u"templ487");
    // Where the rows have no `kod` their keys end in an empty part, so the scheme must lose its
    // `kod` as well, or no name would be found.
    const Lookup names(rows.has(kod) ? scheme : scheme.without({kod}), line_key);
    const std::vector<Organisation> organisations = Organisations(context.folder()).all();
    const auto inn_of = [&](int id) {
        for (const Organisation& one : organisations) {
            if (one.id == id) return one.inn;
        }
        // An organisation that is not listed gets an empty INN, which fits none of the columns
        // below, so its rows are left out.
        return QString();
    };

    // The title names the first day after the report month: month 3 of 2026 gives "1 04 2026",
    // month 12 gives "1 01 2027".
    const bool december = month == 12;
    ReferenceSummary summary{
        .title = u"Свод справочных таблиц на 1 %1 %2 г. %3"_s.arg(december ? 1 : month + 1, 2, 10, QChar(u'0'))
                     .arg(december ? context.year() + 1 : context.year())
                     .arg(amount.name() == u"c4" ? u"Утверждено. " : u"Исполнено. ")};

    for (int code = 1001; code <= 1030; ++code) {
        const QString prefix = QString::number(code);
        const auto settlement = [&](int id) {
            const QString inn = inn_of(id);
            // A settlement's INN has eight characters and begins with its budget's code: 10050101
            // belongs to 1005 and gets the column key 10050101.
            return inn.size() == 8 && inn.startsWith(prefix);
        };
        // A column for each settlement, and their total.
        Table all = column_rows(rows, settlement, grand_total, amount);
        for (const Organisation& one : organisations) {
            if (!settlement(one.id)) continue;
            all.append(column_rows(
                rows, [&](int id) { return id == one.id; }, one.inn.left(8).toInt(), amount));
        }
        const Table laid = laid_out(all, amount, names);
        if (!laid.empty()) summary.budgets[prefix] = laid;
    }

    Table parts = column_rows(
        rows, [&](int id) { return inn_of(id) == region_inn; }, region, amount);
    Table municipal = parts.structure();
    for (const Organisation& one : organisations) {
        // Municipal budgets have an INN of four characters and a `krn` that starts with 10. The
        // region's INN has the same length and must be kept out, or its rows would count twice in
        // the grand total.
        if (one.inn.size() != 4 || !one.krn.startsWith(u"10") || one.inn == region_inn) continue;
        const Table of_one = column_rows(
            rows, [&](int id) { return id == one.id; }, one.inn.toInt(), amount);
        parts.append(of_one);
        municipal.append(of_one);
    }
    // With 100 for the region and 30 and 20 for two municipal budgets, key 1 holds 100, key 2
    // holds 50 and key 0 holds 150.
    const Table region_rows = parts.filter(equals(column_key, region));
    parts.append(with_key(municipal, municipal_total));
    parts.append(with_key(municipal, grand_total));
    parts.append(with_key(region_rows, grand_total));
    summary.summary = laid_out(parts, amount, names);
    return summary;
}

}  // namespace zelmina
