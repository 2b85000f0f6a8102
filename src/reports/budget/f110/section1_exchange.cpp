// Section 1 of 0503110 in the layouts of other programs.

#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/f110/section1.h"
#include "reports/engine/fixed_lines.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;
using col::c;

// Keysystems lists the lines without a code, and the total, in a section of their own.
constexpr int last_keysystems_section = 4;

// A code of 17 characters lacks either its administrator or its ending.
QString whole_code(const QString& code) {
    if (code.size() != 17) return code;
    // 000 0113 0000000000 has its administrator and gets 000 appended; 10804020010000110 does not
    // begin with 000 and gets it in front.
    return code.startsWith(u"000") ? code + "000" : "000" + code;
}

void find_part(Row row, int parts_of_kosgu) {
    const bool is_like_source = slice(row[col::kod], 4, 1) == u"0";
    if (!row[col::kod].isEmpty()) {
        if (serves_section(parts_of_kosgu, sources) && is_like_source) row[col::rasdel] = sources;
        if (serves_section(parts_of_kosgu, incomes) && !is_like_source) row[col::rasdel] = incomes;
        if (serves_section(parts_of_kosgu, expenses)) row[col::rasdel] = expenses;
    }
    // A code of zeros has 0 as its fourth character and looks like a source above; on 40110 it is
    // put among the incomes instead.
    if (row[col::chet].contains(u"40110") && is_zero_code(row[col::kod])) row[col::rasdel] = incomes;
}

}  // namespace

Table f_110::import_old_layout(Table rows) const {
    return with_copied_amounts(std::move(rows), {c[6], c[7], c[10], c[11], c[14], c[15]},
                               {c[4], c[5], c[6], c[7], c[8], c[9]});
}

Table f_110::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package) return rows;
    if (options.source == ImportSource::keysystems) {
        // The file's grand total, which the Keysystems layout writes on an account of zeros, is worked out anew.
        rows.erase_if([](ConstRow row) {
            return row.get(col::rasdel).value_or(0) == grand_total && is_zero_code(row[col::chet]);
        });
        // The ending is taken from the code as it came: whole_code() below may append 000, which
        // would then pass for the ending. A code ending in 244 turns 140220000 into 140220244.
        rows.update([](ConstRow row) { return row[col::chet].contains(u"40220") && !row[col::kod].isEmpty(); },
                    [](Row row) { row[col::chet] = with_kosgu(row[col::chet], row[col::kod].right(3)); });
    }
    rows = completed_import(rows);

    const auto parts = parts_of_kosgu();
    const auto article = [](ConstRow row) { return slice(row[col::kod], 1, 10); };
    // Sorted, so that among incomes with the same first ten characters the choice does not hang on
    // the folder's order.
    const Lookup income_codes(folder().read(u"dohod").sorted_by({col::kod}), article);
    for (Row row : rows) {
        row[col::kod] = whole_code(row[col::kod]);
        find_part(row, parts(row));
        if (row[col::rasdel] != incomes || !row[col::chet].contains(u"40110")) continue;
        // The article is read after whole_code(), or a code sent without its administrator would
        // be compared three places off.
        if (const auto known = income_codes.find({article(row)})) {
            row[col::kod] = overlay(row[col::kod], 18, slice((*known)[col::kod], 18, 3));
        }
    }
    return rows;
}

Table f_110::in_sections(Table rows) const {
    rows.add_columns({integer_field(col::rasds), number_field(rasdel0, 2)});
    rows.fill(col::rasds, 1);
    // The columns are added first, so an empty section leaves with the same layout; back() below
    // needs at least one row.
    if (rows.empty()) return rows;

    Table lines =
        rows.filter([](ConstRow row) { return is_detail(row) && !synthetic(row[col::chet]).startsWith(u"402"); });
    const Lookup chart(folder().read(u"pbchet"), [](ConstRow account) { return of_any_kind(account[col::chet]); });
    for (Row line : lines) {
        const auto account = chart.find({of_any_kind(line[col::chet])});
        int section = account ? (*account)[rasdel0] : 0;
        // A number above 9 holds several section digits, as 12 for 1 and 2, and the line's own
        // part chooses between them.
        if (section > 9 && line[col::rasdel] > 0) section = line[col::rasdel];
        line[rasdel0] = section == 0 ? last_keysystems_section : section;
        if (line[col::kod].isEmpty()) line[col::kod] = QString(20, u'0');
    }

    // Copied before the total is appended, so that the sums leave the total row out. They are
    // formed anew because the input's last row may still count the 402 lines dropped above.
    const Table details = lines;
    const Row total = lines.append(std::as_const(rows).back());
    for (const ColumnName& amount : description().vkl_maska) total.set(amount, details.sum(amount));
    total[col::calc_mark] = true;
    total[col::rasdel] = grand_total;
    total[col::chet] = QString(9, u'0');
    total[col::kod] = QString(20, u'0');
    total[rasdel0] = last_keysystems_section;
    // Its account of zeros sorts the total to the head of its section rather than to the end of
    // the table.
    return lines.sorted_by({rasdel0, col::chet, col::kod});
}

}  // namespace zelmina::f110
