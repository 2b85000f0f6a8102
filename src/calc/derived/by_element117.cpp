/*
 * Makes the lines of an element's report from its rows, with all their totals. element_totals_117
 * follows the lines of `templ317` and totals them in the scheme's passes;
 * element_expense_totals_117 instead shortens the codes step by step and sums the rows that then
 * coincide. With a blank element both cover all elements and set the budget's saved 0503317 beside
 * them in the control columns. The sections build on saved results: the expenses read the
 * element's saved incomes, and the sources read both, so they have to be saved in that order.
 */
#include "calc/derived/by_element117.h"

#include <set>
#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/derived/totals_317.h"
#include "storage/year_folder.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {

using namespace col117sv;

namespace {

using totals_317::itog_of, totals_317::passes;

constexpr int income_total = 1000100;
// The expense lines that the structure of the code makes, under the numbers that 0503317 gives them.
constexpr int expenses_by_kind = 2000011, code_rows = 2000012;

const Columns own_amounts{col::plan, col::fact, col::saldo};
const Columns all_amounts{col::plan, col::fact, col::saldo, kontrol, kontrol1};
const Columns code_parts{col::ved, col::rasd, col::cst, col::vid, col::eco_st};
const QString no_article(10, u'0');

// The settlements' columns of 0503317: the rural and the urban ones, approved and executed.
Decimal approved_317(ConstRow row) {
    return row[col::c[14]] + row[col::c[15]];
}
Decimal executed_317(ConstRow row) {
    return row[col::c[27]] + row[col::c[28]];
}

// Later steps read these columns by name, so they are added where the given rows lack them;
// columns already there keep their values.
Table with_controls(Table rows) {
    for (const AmountColumn& column : {kontrol, kontrol1})
        if (!rows.has(column)) rows.add_column(amount_field(column));
    for (const auto& field : {integer_field(col::id), integer_field(col::rasdel)})
        if (!rows.has(field.name)) rows.add_column(field);
    return rows;
}

// The balance is not asked: it is the plan less the executed amount and cannot differ from 0 where
// both are 0. A row with control amounts alone is kept.
bool keeps_amount(ConstRow row) {
    return has_amounts(row, {col::plan, col::fact, kontrol, kontrol1});
}

// The saved 0503317 of the budget, table `k…_317` of the section, beside the codes.
Table saved_317(const YearFolder& folder, const ElementOrder& order) {
    // `at` throws for a section outside 1 to 3.
    const QString table = std::array{u"kdoh_317"_s, u"kras_317"_s, u"kist_317"_s}.at(order.rasdel - 1);
    return read_if_present(folder, table, {.organisations = {{order.org_id}}, .month = order.month})
        .filter([](ConstRow row) { return !approved_317(row).is_zero() || !executed_317(row).is_zero(); });
}

// What the element saved of a section for the organisation and month, by line.
Table saved_of_element(const YearFolder& folder, int rasdel, const ElementOrder& order) {
    return read_if_present(folder, element_table_117(rasdel), {.organisations = {{order.org_id}}, .month = order.month})
        .filter([&](ConstRow row) { return row[elb].trimmed() == order.element.trimmed(); });
}

// The total lines anew, by the passes of the scheme; a line that is no total keeps its amounts.
void total_lines(Table& lines) {
    // Totals that came with the rows are cleared first, so that the passes do not count them
    // again.
    for (Row line : lines) {
        if (line[col::calc_mark]) clear_amounts(line, all_amounts);
    }
    totals_317::total_in_passes(lines, own_amounts, {.into_totals_only = true});
    // Comes after the passes, so that a total's balance also follows from its own plan and
    // executed amount: 100 and 30 give 70.
    for (Row line : lines) line[col::saldo] = line[col::plan] - line[col::fact];
}

Table in_line_order(Table rows, int rasdel) {
    // For the sources this also removes the lines carried over from sections 1 and 2, which served
    // only to feed the totals.
    rows = rows.filter([&](ConstRow row) { return row[col::rasdel] == rasdel && keeps_amount(row); });
    return rows.sorted_by({col::rasdel, col::str_num});
}

// Without an element: the rows summed by code beside the saved 0503317 of the budget.
Table beside_317(const YearFolder& folder, const Table& grouped, const ElementOrder& order) {
    Table rows = grouped.structure();
    for (ConstRow saved : saved_317(folder, order)) {
        Row row = rows.append({{col::kod, saved[col::kod]},
                               {col::k_name, saved[col::k_name]},
                               {col::str_num, saved[col::str_num]},
                               {col::calc_mark, saved[col::calc_mark]},
                               {col::schem_str, QString::number(saved[col::str317])},
                               {kontrol, approved_317(saved)},
                               {kontrol1, executed_317(saved)}});
        row[col::org_id] = order.org_id;
    }
    rows.append(grouped);
    // A saved row and the rows of the elements with the same code become one, with the elements'
    // amounts beside the control amounts. A code that only one side has still keeps its row.
    rows = rows.sum_by({col::kod}, all_amounts);
    // A row may now join several elements, so it names none.
    rows.fill(elb, QString());
    rows.fill(col::rasdel, order.rasdel);
    return rows;
}

}  // namespace

QString element_table_117(int rasdel) {
    return std::array{u"svdoh_117"_s, u"svras_117"_s, u"svist_117"_s}.at(rasdel - 1);
}

Table element_totals_117(const YearFolder& folder, const Table& rows, const ElementOrder& order) {
    Table working = with_controls(rows);
    // Done before the grouping; otherwise rows without an organisation would form groups of their
    // own.
    for (Row row : working)
        if (row[col::org_id] == 0) row[col::org_id] = order.org_id;
    const Table grouped = working.sum_by({col::org_id, elb, col::kod}, own_amounts);

    Table result;
    if (order.element.trimmed().isEmpty()) {
        result = beside_317(folder, grouped, order);
    } else {
        const Table scheme = read_if_present(folder, u"templ317");
        Table lines = grouped.structure();
        for (int pass = 1; pass <= passes; ++pass) lines.add_column(integer_field(itog_of(pass)));
        const Lookup by_line(grouped, {col::str_num});
        // Appends one line of the result. With `row` it starts as a copy of that row and keeps its
        // amounts, without it the line is empty and takes the ordered element. Name, code and
        // number come from the scheme in both cases, and so do the pass columns that total_lines
        // works by.
        const auto add_line = [&](ConstRow line, std::optional<ConstRow> row, bool feeds) {
            Row added = row ? lines.append(*row) : lines.append();
            added.assign(line, {col::k_name, col::kod, col::str_num, col::rasdel, col::calc_mark});
            added[col::schem_str] = QString::number(line[col::str317]);
            added[col::org_id] = order.org_id;
            for (int pass = 1; pass <= passes; ++pass) added.set(itog_of(pass), line.get(itog_of(pass)).value_or(0));
            if (!row) added[elb] = order.element;
            if (line[col::calc_mark] && !feeds) clear_amounts(added, all_amounts);
            return added;
        };
        for (ConstRow line : scheme.filter(equals(col::rasdel, order.rasdel))) {
            const auto found = by_line.all({line[col::str_num]});
            // A total gets one empty line even where rows were found under its number, because its
            // amounts come from the passes. A detail line gets a line for each row found, or an
            // empty one; lines still without amounts are dropped at the end.
            if (found.empty() || line[col::calc_mark]) add_line(line, std::nullopt, false);
            if (!line[col::calc_mark])
                for (ConstRow row : found) add_line(line, row, false);
        }
        // The totals of the sections before that feed the sources come in with what the element saved for them.
        if (order.rasdel == 3) {
            Table saved = saved_of_element(folder, 1, order);
            saved.append(saved_of_element(folder, 2, order));
            saved = saved.sum_by({col::str_num}, own_amounts);
            const Lookup saved_lines(saved, {col::str_num});
            for (ConstRow line : scheme.filter([](ConstRow line) { return line[col::rasdel] < 3; })) {
                bool feeds = false;
                // Of the earlier sections, only totals with an entry in a pass from 10 on are
                // carried over.
                for (int pass = 10; pass <= passes; ++pass) feeds = feeds || line.get(itog_of(pass)).value_or(0) != 0;
                if (!line[col::calc_mark] || !feeds) continue;
                Row carried = add_line(line, std::nullopt, true);
                // No longer marked as a total, the line is neither cleared by total_lines nor
                // totalled into, and passes on the saved amounts as they are.
                carried[col::calc_mark] = false;
                clear_amounts(carried, all_amounts);
                if (const auto found = saved_lines.find({line[col::str_num]})) carried.assign(*found, own_amounts);
            }
        }
        total_lines(lines);
        result = lines;
    }
    for (Row row : result)
        if (row.get(col::id).value_or(0) == 0) row[col::id] = 0;
    return in_line_order(result, order.rasdel);
}

namespace {

// One way to shorten codes. `only` sees the row before `change` is made, and without it all rows
// take part.
struct Cut {
    std::function<void(Row)> change;
    RowTest only = {};
};

// The rows under the codes that the cut gives them, summed: total rows of the line.
Table cut_rows(const Table& from, const Cut& cut, int str_num) {
    Table rows = from.structure();
    for (ConstRow row : from) {
        if (cut.only && !cut.only(row)) continue;
        cut.change(rows.append(row));
    }
    // Rows whose codes have become equal fall together here: КОСГУ 211 and 213, both cut to 210,
    // give one row with the sum of their amounts.
    rows = rows.sum_by(Columns{col::org_id, col::month_n} + code_parts, own_amounts);
    rows.fill(col::calc_mark, true);
    rows.fill(col::schem_str, u"200"_s);
    rows.fill(col::str_num, str_num);
    return rows;
}

QString trimmed_of(ConstRow row, const TextColumn& column) {
    return row[column].trimmed();
}

// A code of 0503317 in the five parts of the expenses by element: administrator, section, article, kind, КОСГУ.
void set_code(Row row, QStringView padded) {
    const QString code = padded.trimmed().toString();
    row[col::ved] = slice(code, 1, 3);
    row[col::rasd] = slice(code, 4, 4);
    row[col::cst] = slice(code, 8, 10);
    row[col::vid] = slice(code, 18, 3);
    // A code of only 20 characters has nothing at 21, so its КОСГУ becomes "000".
    row[col::eco_st] = slice(code, 21, 3).trimmed().leftJustified(3, u'0');
}

}  // namespace

Table element_expense_totals_117(const YearFolder& folder, const Table& rows, const ElementOrder& order) {
    const Table working = with_controls(rows);
    // Every total is made anew from the details; totals among the given rows are left out and
    // cannot be counted twice.
    Table details = working.filter(is_detail);
    // An expense saved without its КОСГУ stands at the level of its kind.
    for (Row row : details)
        if (trimmed_of(row, col::eco_st).isEmpty()) row[col::eco_st] = u"000"_s;
    Table base = details.sum_by(Columns{col::org_id, col::month_n} + code_parts, own_amounts);
    base.fill(col::calc_mark, false);
    base.fill(col::str_num, code_rows);
    base.fill(col::schem_str, u"200"_s);

    const auto ends_in_zero = [](ConstRow row) { return trimmed_of(row, col::eco_st).endsWith(u'0'); };
    // A row of the level of its kind has no КОСГУ to total, and is its own kind's row.
    const auto nonzero_kosgu = [](ConstRow row) { return trimmed_of(row, col::eco_st) != u"000"; };
    // Nor has a КОСГУ that is a group itself (200, 300): it would count again as its own group.
    const auto below_group = [](ConstRow row) { return !trimmed_of(row, col::eco_st).endsWith(u"00"); };
    // Only the length of `keep` matters: "xx" with "0" turns 211 into 210, "x" with "00" turns it
    // into 200. The views are captured as they are, which holds for literals because they last as
    // long as the program.
    const auto kosgu = [](QStringView keep, QStringView zeros) {
        return [=](Row row) { row[col::eco_st] = slice(row[col::eco_st], 1, keep.size()) + zeros.toString(); };
    };
    std::set<QString> total_kinds;
    for (ConstRow kind : read_if_present(folder, u"vid_ras").filter([](ConstRow row) { return row[col::calc_mark]; }))
        total_kinds.insert(trimmed_of(kind, col::vid));

    // A КОСГУ that ends in 0 is left out, because it would be cut to itself, and the closing sum
    // by code would add that copy to the row it came from.
    Table levels = cut_rows(base, {kosgu(u"xx", u"0"), [&](ConstRow row) { return !ends_in_zero(row); }}, code_rows);
    levels.append(cut_rows(base, {kosgu(u"x", u"00"), below_group}, code_rows));
    const Table kinds = cut_rows(base, {[](Row row) { row[col::eco_st] = u"000"_s; }, nonzero_kosgu}, code_rows);
    levels.append(kinds);
    // Rows saved at the level of their kind were left out of `kinds`, but the groups of kinds
    // above have to count them too.
    Table of_kinds = kinds;
    of_kinds.append(base.filter([&](ConstRow row) { return !nonzero_kosgu(row); }));
    // A middle group is made only where `vid_ras` marks it as a total: 112 goes into 110 if 110 is
    // marked.
    levels.append(cut_rows(of_kinds,
                           {[](Row row) { row[col::vid] = slice(row[col::vid], 1, 2) + u"0"_s; },
                            [&](ConstRow row) { return total_kinds.contains(slice(row[col::vid], 1, 2) + u"0"_s); }},
                           code_rows));
    levels.append(
        cut_rows(of_kinds, {[](Row row) { row[col::vid] = slice(row[col::vid], 1, 1) + u"00"_s; }}, code_rows));
    Table sections = base;
    // Holds the rows and all levels made so far, so that each of them appears again for the whole
    // section, 0104 under 0100. The rows without an article are added after this copy; within it
    // they would enter the section's totals a second time.
    sections.append(levels);
    const auto to_section = [](Row row) { row[col::rasd] = slice(row[col::rasd], 1, 2) + u"00"_s; };
    const auto without_article = [&](Row row) {
        row[col::cst] = no_article;
        row[col::vid] = u"000"_s;
        row[col::eco_st] = u"000"_s;
    };
    levels.append(cut_rows(sections, {to_section}, code_rows));
    // Taken from the details and not from the levels, so that each amount counts once.
    levels.append(cut_rows(details, {without_article}, code_rows));
    levels.append(cut_rows(details, {[&](Row row) { to_section(row), without_article(row); }}, code_rows));

    // All expenses, under the code of the scheme's line of them.
    const Table scheme = read_if_present(folder, u"templ317").filter(equals(col::rasdel, 2));
    const auto total_line = scheme.find([](ConstRow line) { return line[col::calc_mark] && line[col::str317] == 200; });
    const int total_number = total_line ? int((*total_line)[col::str_num]) : 0;
    // Without such a line in the scheme the total is still made, with number 0, no name and a code
    // cut from an empty text.
    Table total = cut_rows(details, {[&](Row row) { set_code(row, total_line ? (*total_line)[col::kod] : QString()); }},
                           total_number);
    total.fill(col::eco_name, total_line ? (*total_line)[col::k_name] : QString());
    levels.append(total);

    // All sections by kind and КОСГУ.
    const auto all_sections = [&](Row row) {
        row[col::rasd] = u"9600"_s;
        row[col::cst] = no_article;
    };
    // The groups of КОСГУ for all sections follow the same rules as above: a КОСГУ that is already
    // the group itself is left out of it.
    Table by_kind = cut_rows(details, {all_sections}, expenses_by_kind);
    by_kind.append(cut_rows(details,
                            {[&](Row row) { all_sections(row), kosgu(u"xx", u"0")(row); },
                             [&](ConstRow row) { return !ends_in_zero(row); }},
                            expenses_by_kind));
    by_kind.append(cut_rows(details, {[&](Row row) { all_sections(row), kosgu(u"x", u"00")(row); }, below_group},
                            expenses_by_kind));
    by_kind.append(cut_rows(details, {[&](Row row) { all_sections(row), row[col::eco_st] = u"000"_s; }, nonzero_kosgu},
                            expenses_by_kind));
    levels.append(by_kind);
    // Built on `by_kind`, which already has the groups of КОСГУ, so one cut gives every level for
    // all kinds together. Rows with "000" are totals of a kind and would have no КОСГУ left to
    // stand under.
    levels.append(cut_rows(by_kind, {[](Row row) { row[col::vid] = u"000"_s; }, nonzero_kosgu}, expenses_by_kind));

    Table lines = base;
    lines.append(levels);
    if (order.element.trimmed().isEmpty()) {
        Table beside = lines.structure();
        for (ConstRow saved : saved_317(folder, order)) {
            Row row = beside.append({{col::eco_name, saved[col::k_name]},
                                     {col::str_num, saved[col::str_num]},
                                     {col::calc_mark, saved[col::calc_mark]},
                                     {col::schem_str, QString::number(saved[col::str317])},
                                     {kontrol, approved_317(saved)},
                                     {kontrol1, executed_317(saved)}});
            set_code(row, saved[col::kod]);
        }
        beside.append(lines);
        // Saved rows bring only control amounts and are joined here with the calculated row of the
        // same five parts; a code found only in 0503317 stays as a row of its own.
        lines = beside.sum_by(code_parts, all_amounts);
    }

    // Names: a КОСГУ's, else an expense kind's.
    const Lookup operations(read_if_present(folder, u"eco_cl"), trimmed(col::eco_st));
    const Lookup kind_names(read_if_present(folder, u"vid_ras"), trimmed(col::vid));
    // A row with "000" in both parts, or with a code that the classifier lacks, keeps the name it
    // has.
    for (Row row : lines) {
        if (trimmed_of(row, col::eco_st) != u"000") {
            if (const auto found = operations.find({trimmed_of(row, col::eco_st)}))
                row[col::eco_name] = (*found)[col::eco_name];
        } else if (trimmed_of(row, col::vid) != u"000") {
            if (const auto found = kind_names.find({trimmed_of(row, col::vid)}))
                row[col::eco_name] = (*found)[TextColumn(u"v_name")];
        }
    }

    // The result of execution: the element's saved incomes less its expenses, or in the view of all elements the
    // sum of the results that they saved.
    const auto result_line = scheme.find([](ConstRow line) { return line[col::str317] == 450; });
    Row result = lines.append();
    set_code(result, result_line ? (*result_line)[col::kod] : QString());
    result[col::schem_str] = u"450"_s;
    result[col::calc_mark] = true;
    if (order.whole) {
        // Read for the month without a limit to an organisation. Where nothing is saved, the
        // amounts are 0 and the line gets neither number nor name.
        const Table results =
            read_if_present(folder, element_table_117(2), {.month = order.month}).filter([](ConstRow row) {
                return row[col::schem_str].trimmed() == u"450";
            });
        for (const ColumnName& amount : own_amounts) result.set(amount, results.sum(amount));
        if (!results.empty()) result.assign(results.front(), {col::str_num, col::eco_name});
    } else {
        if (result_line) {
            result[col::str_num] = (*result_line)[col::str_num];
            result[col::eco_name] = (*result_line)[col::k_name];
        }
        // Only the one line with the total of incomes is taken, since the other saved lines would
        // repeat its amounts. Incomes of 500 and expenses of 420 give 80; without saved incomes
        // the result is the expenses with a minus.
        const Table incomes = saved_of_element(folder, 1, order).filter(equals(col::str_num, income_total));
        for (const ColumnName& amount : own_amounts) result.set(amount, incomes.sum(amount) - total.sum(amount));
    }

    // Joins what still shares a code. Organisation, month and section are not part of this key, so
    // they are set afterwards.
    lines = lines.sum_by(code_parts, all_amounts);
    if (!order.element.trimmed().isEmpty()) lines.fill(elb, order.element);
    lines.fill(col::org_id, order.org_id);
    lines.fill(col::month_n, order.month);
    lines.fill(col::rasdel, 2);
    return lines.sorted_by(Columns{col::schem_str, col::str_num} + code_parts);
}

}  // namespace zelmina
