/*
 * Turns the entered rows of 0503190 into the complete statement, with totals, closing balances and
 * error marks. total_objects() leads through the steps: rows are laid on the scheme, descriptions
 * completed, equal rows merged, totals added up by links, closing balances derived and cells
 * marked. The order counts, as each step reads what the former ones wrote. Failed text checks are
 * recorded as letters and failed amounts as digits, and the columns in f190.cpp turn red by the
 * same signs.
 */
#include "reports/budget/f190/object_lines.h"

#include <set>

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/engine/cell_marks.h"
#include "reports/engine/report_column.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f190 {
namespace {

constexpr int number_length = 28;
constexpr int not_begun_line = 400, design_works_line = 410;
constexpr FlagColumn priz{u"priz"};  // a status of works that are not suspended

const Columns links(col::itog.begin(), col::itog.begin() + 5);

// Detail lines without amounts are no objects, so an empty line of the scheme is never marked for
// missing texts.
bool is_object(ConstRow row) {
    return is_detail(row) && has_amounts(row, amounts);
}

bool has_length(const QString& text, int length) {
    return text.trimmed().size() == length;
}

// Nothing for a status that the classifier lacks.
std::optional<bool> is_suspended(ConstRow row, const Lookup& statuses) {
    const auto entry = statuses.find({row[status].trimmed()});
    return entry ? std::optional(!(*entry)[priz]) : std::nullopt;
}

// The rows of the lines that the scheme has, and an empty one for each line that has none.
Table on_scheme(const Table& rows, const Table& scheme, int org_id) {
    const Lookup entered(rows, {col::org_id, col::str_num});
    // With no rows at all, the given organisation still gets one empty row for each line.
    const std::vector<int> owners = rows.empty() ? std::vector{org_id} : rows.values(col::org_id);
    Table lines = rows.structure();
    lines.add_columns(scheme.select(links).fields());
    for (const int owner : std::set(owners.begin(), owners.end())) {
        for (ConstRow line : scheme) {
            const std::size_t first = lines.size();
            for (ConstRow row : entered.all({owner, line[col::str_num]})) lines.append(row);
            if (lines.size() == first) lines.append({{col::org_id, owner}});

            Columns taken = links + Columns{col::str_num, str_voc, col::calc_mark, col::maska, col::znak};
            // An object keeps the name that was entered; only totals and lines with a sign rule
            // take theirs from the scheme.
            if (is_total(line) || !is_blank(line[col::znak])) taken.push_back(col::k_name);
            for (std::size_t i = first; i < lines.size(); ++i) lines[i].assign(line, taken);
        }
    }
    return lines;
}

void complete_descriptions(Table& lines, const Lookup& statuses, const ObjectRules& rules) {
    for (Row row : lines) {
        const bool had_number =
            (rules.acquired_unfinished.isEmpty() || row[str_voc].trimmed() != rules.acquired_unfinished) &&
            (rules.numbers_signed_lines || is_blank(row[col::znak]));
        // The 28 zeros stand for an empty former number and pass the length check 'E'. Lines
        // excluded above keep the cell empty.
        if (is_object(row) && had_number && row[former_number].isEmpty()) {
            row[former_number] = QString(number_length, u'0');
        }
        // A total line describes no object, and is one row whatever an import has put there.
        const Columns cleared = is_total(row)                          ? texts
                                : is_suspended(row, statuses) == false ? Columns{suspended_in, suspended_for, notes}
                                                                       : Columns{};
        for (const ColumnName& column : cleared) row.set(column, QString());
    }
}

void find_closing_balances(Table& lines) {
    // Opening 100, increase 50 and decrease 30 give 120. Whatever was entered or imported as the
    // closing balance is overwritten.
    for (Row row : lines) row[closing] = row[opening] + row[increase] - row[decrease];
}

QString failed_checks(ConstRow row, const Lookup& statuses, const QString& chapter) {
    // The parts of an object number are read where they stand: a number that begins with a blank is wrong.
    const QString own_number = row[number];
    const bool suspended = is_suspended(row, statuses).value_or(false);
    // Each letter belongs to one column in f190.cpp. An INN may be blank (B) unless characters 4
    // to 23 of the object number are all zeros. The end year (K) may be blank, but if given must
    // have four characters.
    const std::pair<char, bool> checks[] = {
        {'A', is_blank(row[col::k_name])},
        {'B', is_blank(row[inn3]) && slice(own_number, 4, 20) == QString(20, u'0')},
        {'C', is_blank(row[cadastral_number])},
        {'D', !has_length(own_number, number_length) || slice(own_number, 24, 4) == u"0000" ||
                  (!chapter.isEmpty() && slice(own_number, 1, 3) != chapter)},
        {'E', !has_length(row[former_number], number_length)},
        {'F', is_blank(row[status])},
        {'G', is_blank(row[purpose])},
        {'H', suspended && !has_length(row[suspended_in], 4)},
        {'I', suspended && is_blank(row[suspended_for])},
        {'J', !has_length(row[begins_in], 4)},
        {'K', !is_blank(row[ends_in]) && !has_length(row[ends_in], 4)},
        {'L', !has_length(row[serves_from], 4)},
    };
    QString letters;
    for (const auto& [letter, fails] : checks) {
        if (fails) letters += QLatin1Char(letter);
    }
    return letters;
}

// Design works are a part of what was invested in objects that are not begun.
void check_design_works(Table& lines) {
    const Lookup parts(lines.filter(equals(col::str_num, design_works_line)).sum_by({col::org_id}), {col::org_id});
    int digit = 0;
    for (const ColumnName& column : amounts) {
        mark_rows(lines, {++digit}, [&, amount = AmountColumn(column)](ConstRow row) {
            if (row[col::str_num] != not_begun_line) return false;
            const auto part = parts.find({row[col::org_id]});
            return row[amount] < (part ? (*part)[amount] : Decimal());
        });
    }
}

}  // namespace

Table total_objects(const Table& rows, const ObjectRules& rules, int org_id) {
    const Lookup statuses(rules.statuses, trimmed(col::kod));
    Table lines = on_scheme(rows, rules.scheme, org_id);
    complete_descriptions(lines, statuses, rules);
    // The texts are part of the key, so only rows with identical descriptions merge. Total lines
    // had theirs emptied just before, which makes them one row each.
    lines = lines.sum_by(Columns{col::org_id, col::str_num, col::k_name} + texts, amounts);

    total_by_links(lines, {.amounts = amounts, .takes = by_total_mark});
    // Follows the totals, so that total lines get their closing balance from their own summed
    // amounts.
    find_closing_balances(lines);
    update_maska(lines, texts + amounts);

    // Rows that are no objects get an empty set of letters. The digits of the design works follow
    // after this loop.
    for (Row row : lines) set_cell_marks(row, is_object(row) ? failed_checks(row, statuses, rules.chapter) : QString());
    check_design_works(lines);
    return lines;
}

}  // namespace zelmina::f190
