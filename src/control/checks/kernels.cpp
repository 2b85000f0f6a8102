/*
 * Supplies the steps that the checks chain together: picking saved rows by participant, building
 * text codes, laying two sides next to each other under one key, subtracting them and reporting
 * what is left. A Tally collects rows as they come, and its sums go through with_differences or
 * deviating to report. Both sides must build equal keys for the same item, or each side shows up
 * as a deviation of its own.
 */
#include "control/checks/kernels.h"

#include <QHash>

#include "table/lookup.h"

namespace zelmina::checks {

Columns c_range(int first, int last) {
    Columns columns;
    for (int number = first; number <= last; ++number) columns.push_back(c(number));
    return columns;
}

RowTest is_detail_or(int total_line) {
    return [total_line](ConstRow row) { return is_detail(row) || row[col::str_num] == total_line; };
}

Table own_rows(ControlRun& run, QStringView table) {
    return run.tables.saved(table, run.strid);
}

Table details(ControlRun& run, QStringView table) {
    return own_rows(run, table).filter(is_detail);
}

Table details_of_all_kinds(ControlRun& run, QStringView table) {
    return run.tables.saved(table, run.strid0).filter(is_detail);
}

Table members_rows(ControlRun& run, QStringView table) {
    const std::set<int> own(run.strid.begin(), run.strid.end());
    // Totals are kept as well, since is_detail is not applied here.
    return run.tables.saved(table).filter([&](ConstRow row) { return !own.contains(row[col::org_id]); });
}

QString spaced_expense_code(ConstRow row) {
    QStringList parts;
    for (const TextColumn& part : {col::ved, col::rasd, col::cst, col::vid}) parts << row[part].trimmed();
    return parts.join(u' ');
}

QString execution_form(const ControlRun& run) {
    return run.prvidbud.contains(u'3') ? u"117"_s : u"127"_s;
}

QString execution_table(const ControlRun& run, QStringView part) {
    return (run.prvidbud.contains(u'3') ? u"m%1_117"_s : u"k%1_127"_s).arg(part);
}

Field code_field(const ColumnName& name) {
    return text_field(name, 50);
}

QString line_number(ConstRow row) {
    return QString::number(row[col::str_num]);
}

void show_printed_line_codes(Table& found, std::initializer_list<const Table*> rows) {
    QHash<QString, QString> printed;
    for (const Table* some : rows) {
        if (!some->has(str_voc)) continue;
        for (ConstRow row : *some) {
            const QString number = line_number(row), code = row[str_voc].trimmed();
            // The first non-empty code wins, so the order of the tables in `rows` decides when two
            // of them print one line number differently.
            if (!code.isEmpty() && !printed.contains(number)) printed.insert(number, code);
        }
    }
    const TextColumn number(col::str_num);  // as the key holds it
    for (Row row : found) row[number] = printed.value(row[number], row[number]);
}

Term::Term(const AmountColumn& column, const AmountColumn& source)
    : column(column), of([source](ConstRow row) { return row[source]; }) {}

// In rows_ the key columns come first, then the labels, then the amounts. add() fills the key by
// position and relies on this order.
Tally::Tally(const Fields& key, const Columns& amounts, const Columns& labels)
    : key_(Table(key).columns()), amounts_(amounts), labels_(labels), rows_(key) {
    for (const ColumnName& label : labels) rows_.add_column(code_field(label));
    for (const ColumnName& amount : amounts) rows_.add_column(amount_field(amount));
}

void Tally::add(const Table& rows, const Terms& terms, const KeyOf& key) {
    for (ConstRow source : rows) {
        const Row row = rows_.append();
        const Key values = key(source);
        // values[0] goes to the first key column, so a custom KeyOf must return its values in the
        // order of the constructor's `key`, and no more of them than it has fields, or they would
        // land in the labels and amounts.
        for (std::size_t position = 0; position < values.size(); ++position) row.set(position, values[position]);
        row.assign(source, labels_);
        for (const Term& term : terms) row[term.column] = term.of(source);
    }
}

void Tally::add_to_known(const Table& rows, const Terms& terms) {
    if (rows_.empty()) return;
    const Lookup known(rows_, key_);
    // A matching row is appended as a further row and merges with its key only in sums().
    add(rows.filter([&](ConstRow row) { return known.contains(row.key(key_)); }), terms);
}

Table with_differences(Table rows, const std::vector<Difference>& differences) {
    for (const auto& [column, left, right] : differences) {
        rows.add_column(amount_field(column));
        // Differences are worked out in turn, so a later one may use the column of an earlier one.
        for (Row row : rows) row[column] = row[left] - row[right];
    }
    return rows;
}

Table deviating(const Table& rows, const std::vector<Difference>& differences) {
    Columns columns;
    for (const Difference& difference : differences) columns.push_back(difference.column);
    return with_differences(rows, differences).filter(holds_amounts(columns));
}

Table with_totals_marked(Table rows, const RowTest& is_total) {
    if (!rows.has(col::calc_mark)) rows.add_column(logical_field(col::calc_mark));
    // Each row's mark is overwritten, so one carried over from the source table survives only if
    // is_total repeats it.
    for (Row row : rows) row[col::calc_mark] = is_total(row);
    return rows;
}

CodeSet codes_of(const Table& rows, const std::function<QString(ConstRow)>& code) {
    CodeSet codes;
    for (ConstRow row : rows) codes.insert(code(row));
    return codes;
}

bool report(ControlRun& run, const Table& rows, const Wording& wording) {
    // With empty rows run.report is not called.
    return rows.empty() || run.report({wording.message, {wording.title, rows, wording.columns}, wording.page});
}

}  // namespace zelmina::checks
