/*
 * Lays an organisation's saved 0503117 incomes on the income lines of the `templ317` scheme.
 * `reported_incomes` first brings the codes to their reporting codes and sums them;
 * `incomes_on_0503317_lines` then finds each line's amounts by code, runs the totals and works out
 * the balance. The order matters: the totals need the amounts in place, and the balance needs the
 * totals.
 */
#include "calc/derived/r117317.h"

#include "app/code_rules.h"
#include "app/context.h"
#include "calc/columns.h"
#include "calc/derived/totals_317.h"
#include "storage/year_folder.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using totals_317::itog_of, totals_317::passes;

// The organisation's incomes under the reporting codes of the classifier, summed by code.
Table reported_incomes(const Context& context, int org_id, int month) {
    Table rows =
        context.folder().read(u"mdoh_117", {.organisations = {{org_id}}, .month = month, .where = [](ConstRow row) {
                                                return row[col::plan] != 0 || row[col::fact] != 0;
                                            }});
    // The first three characters become 000, so the same income under different administrators
    // falls into one sum.
    for (Row row : rows) row[col::kod] = u"000"_s + row[col::kod].mid(3);
    rows = rows.sum_by({col::kod}, {col::plan, col::fact});
    // A consolidation lays one member after another: the state of the classifier is not each one's news.
    rows = nsi_kod(context, rows, {.kind = CodeKind::income, .month = month, .tells_of_classifier = false});
    for (Row row : rows) {
        // A row without a reporting code keeps its own code. Several codes may share one reporting
        // code, hence the second sum below.
        if (row[col::calc_mark] || is_blank(row[col::kod]) || is_blank(row[col::kkod_ot])) continue;
        row[col::kod] = u"000"_s + row[col::kkod_ot].mid(3);
    }
    return rows.sum_by({col::kod}, {col::plan, col::fact});
}

}  // namespace

Table incomes_on_0503317_lines(const Context& context, int org_id, int month) {
    context.dialogs().notice("Итоги расчитаны по схеме 0503317.");
    const Table scheme = context.folder().read(
        u"templ317", {.where = [](ConstRow line) { return line[col::rasdel] == 1 && line[col::show_flag]; }});
    Table lines{text_field(col::kod, 20),   text_field(col::k_name, 254),  integer_field(col::str_num),
                integer_field(col::str317), logical_field(col::calc_mark), amount_field(col::plan),
                amount_field(col::fact),    amount_field(col::saldo)};
    for (int pass = 1; pass <= passes; ++pass) lines.add_column(integer_field(itog_of(pass)));
    for (ConstRow line : scheme) {
        Row added = lines.append(line);
        // The total columns are set one by one so that a scheme line without a value gets 0.
        for (int pass = 1; pass <= passes; ++pass) added.set(itog_of(pass), line.get(itog_of(pass)).value_or(0));
    }

    // The key is characters 4 to 20 of the code: the first three play no part in the match on
    // either side.
    const Lookup incomes(reported_incomes(context, org_id, month),
                         [](ConstRow row) { return Key{slice(row[col::kod], 4, 17)}; });
    for (Row line : lines) {
        line[col::plan] = 0;
        line[col::fact] = 0;
        if (const auto income = incomes.find({slice(line[col::kod], 4, 17)})) {
            line[col::plan] = (*income)[col::plan];
            line[col::fact] = (*income)[col::fact];
            // With the mark cleared, the line holds the reported amounts as its own and is not
            // treated as a total.
            line[col::calc_mark] = false;
        }
    }

    // Only the lines that hold something add up: a line that only empty ones name keeps what it has.
    totals_317::total_in_passes(lines, {col::plan, col::fact}, {.skips_empty = true});

    // This waits for the totals, since a line empty before them may hold an amount after.
    lines.erase_if([](ConstRow line) {
        return is_blank(line[col::kod]) && line[col::str317] == 999 && line[col::plan] == 0 && line[col::fact] == 0;
    });
    // Totals get their balance from their own sums too: a plan of 500 and a fact of 450 leave 50.
    for (Row line : lines) line[col::saldo] = line[col::plan] - line[col::fact];
    return lines.sorted_by({col::str_num});
}

}  // namespace zelmina
