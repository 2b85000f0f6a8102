#pragma once

// What the preliminary checks are made of. A check finds rows with a filter, a Tally or a CodeSet, and reports them:
//
//     Tally sides({code_field(col::kod)}, {col::plan, c(4), cplan});
//     sides.add(details(run, u"kist_127"), {col::plan});
//     sides.add(details(run, u"kist_128"), {c(4)});
//     return report(run, deviating(sides.sums(), {{cplan, col::plan, c(4)}}), {.page = ..., .title = ...});

#include <set>

#include "app/row_terms.h"
#include "base/text.h"
#include "control/run.h"

namespace zelmina::checks {

// The amount column "c55". Unlike col::c, of any number.
constexpr AmountColumn c(int number) {
    char16_t name[] = u"c\0\0\0";
    for (int place = number > 99 ? 3 : number > 9 ? 2 : 1; place > 0; --place, number /= 10) {
        name[place] = u'0' + number % 10;
    }
    return AmountColumn(name);
}
Columns c_range(int first, int last);

inline constexpr AmountColumn limit{u"limit"};
inline constexpr AmountColumn otkl{u"otkl"};      // отклонение
inline constexpr AmountColumn cplan{u"cplan"};    // отклонение по плану
inline constexpr TextColumn dk{u"dk"};            // "д" debtors, "к" creditors
inline constexpr TextColumn kodbk{u"kodbk"};      // the budget code, where `kod` is an account
inline constexpr TextColumn str_voc{u"str_voc"};  // printed line code
inline constexpr IntColumn rasdeln{u"rasdeln"};   // the part of a form
inline constexpr IntColumn rasdell{u"rasdell"};   // 1 income, 2 expenses, 3 sources

// Rows: besides `is_detail` and `holds_amounts` (app/row_terms.h), a detail or the form's total line.

RowTest is_detail_or(int total_line);

// The saved rows of the participants of the base kind, and those of them that are not totals.
Table own_rows(ControlRun& run, QStringView table);
Table details(ControlRun& run, QStringView table);
// The same with the participants of kind 3.
Table details_of_all_kinds(ControlRun& run, QStringView table);
// Of everybody but the participants of the base kind: the reports that a consolidated one was made of.
Table members_rows(ControlRun& run, QStringView table);

// The four parts of an expense code, trimmed, with blanks between them.
QString spaced_expense_code(ConstRow row);
// "117" when the run is of the budget as a whole, else "127".
QString execution_form(const ControlRun& run);
// "mras_117" or "kras_127" for the part "ras".
QString execution_table(const ControlRun& run, QStringView part);

// Two sides by key.

Field code_field(const ColumnName& name);

// What a row gives to a column of a tally: its own cell of that name, another one, or a computed amount.
struct Term {
    Term(const AmountColumn& column) : Term(column, column) {}
    Term(const AmountColumn& column, const AmountColumn& source);
    Term(const AmountColumn& column, std::function<Decimal(ConstRow)> of) : column(column), of(std::move(of)) {}

    AmountColumn column;
    std::function<Decimal(ConstRow)> of;
};
using Terms = std::vector<Term>;

// Puts the amounts of several tables side by side under one key.
class Tally {
public:
    // `labels` are text columns that are carried along and are no part of the key.
    Tally(const Fields& key, const Columns& amounts, const Columns& labels = {});

    // The key of a row is its cells of the key's names, unless one is given.
    void add(const Table& rows, const Terms& terms) { add(rows, terms, key_); }
    void add(const Table& rows, const Terms& terms, const KeyOf& key);
    // Only the rows whose key is in the tally already.
    void add_to_known(const Table& rows, const Terms& terms);

    // As they were added.
    const Table& rows() const { return rows_; }
    Table sorted_rows() const { return rows_.sorted_by(key_); }
    // A row for each key, in key order.
    Table sums() const { return rows_.sum_by(key_, amounts_); }

private:
    Columns key_, amounts_, labels_;
    Table rows_;
};

// `column` = `left` - `right`
struct Difference {
    AmountColumn column, left, right;
};
Table with_differences(Table rows, const std::vector<Difference>& differences);
// Only the rows in which one of them is not zero.
Table deviating(const Table& rows, const std::vector<Difference>& differences);
// Marks the total lines of a finding, which the sum of a column in its grid then leaves out.
Table with_totals_marked(Table rows, const RowTest& is_total);

// The forms whose objects are listed on a line of their own, numbered apart from its total line and printed under the
// total's code (0503190, 0503790): `str_num` as the text that their keys hold.
QString line_number(ConstRow row);
// Sets each such key of `found` to the code that `rows` print the line under, where they carry one.
void show_printed_line_codes(Table& found, std::initializer_list<const Table*> rows);

// Codes that a dictionary admits.

using CodeSet = std::set<QString>;
CodeSet codes_of(const Table& rows, const std::function<QString(ConstRow)>& code);

// Reporting.

struct Wording {
    QString page = {};  // see Finding
    QString title;
    std::vector<ListedColumn> columns;
    QString message;
};

// Whether the checks go on; they do when there are no rows.
bool report(ControlRun& run, const Table& rows, const Wording& wording);

}  // namespace zelmina::checks
