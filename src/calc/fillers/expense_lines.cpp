/*
 * Turns matched postings into the detail lines of an expense form. A filler passes
 * `expense_code_fields` and `take_expense_code` to the matching, which gives candidates with the
 * parts of their code, and then sums these by organisation and code. The table `vid_ras` decides
 * what a kind of expense means on the way: it names the lines and marks the kinds that only total
 * others. `expense_lines` also needs `run.qfk` to hold the codes of the form before it is called.
 */
#include "calc/fillers/expense_lines.h"

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/postings/code_checks.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

// The key is trimmed, so callers have to trim the kind they look up as well.
Lookup expense_kinds(const FillerRun& run) {
    return {run.table(u"vid_ras"), trimmed(col::vid)};
}

}  // namespace

Fields expense_code_fields() {
    return {text_field(col::ved, 3), text_field(col::rasd, 5), text_field(col::cst, 11), text_field(col::vid, 3),
            text_field(col::eco_st, 3)};
}

// Code and administrator may come from different sides: for a rule on the credit of a posting with
// codes on both sides, section, article and kind are the credit's, but the administrator is the
// debit's `adm`.
void take_expense_code(Row row, const RuleMatch& match) {
    const PostingSide& coded = match.side_with(&PostingSide::section);
    row.set(col::ved, match.posting[match.posting[post::rasdr].isEmpty() ? post::adm1 : post::adm]);
    row.set(col::rasd, match.posting[coded.section]);
    row.set(col::cst, match.posting[coded.article]);
    row.set(col::vid, match.posting[coded.kind]);
}

QStringList total_expense_kinds(const FillerRun& run) {
    QStringList totals;
    for (ConstRow kind : run.table(u"vid_ras")) {
        if (kind[col::calc_mark]) totals << kind[col::vid].trimmed();
    }
    return totals;
}

// Says nothing when no total kind is found; a kind is named once, however many candidates have it.
void report_total_kinds(const FillerRun& run, const Table& candidates, const QString& form, const QString& ending) {
    const QStringList totals = total_expense_kinds(run);
    QStringList found;
    for (const QString& kind : candidates.select({col::vid}).sum_by({col::vid}).values(col::vid)) {
        if (totals.contains(kind)) found << kind;
    }
    if (found.isEmpty()) return;
    const QString kinds = found.size() > 1 ? "итоговым видам расходов " : "итоговому виду расходов ";
    run.context.dialogs().inform(
        {.text = "При расчете ф." + form + " (расходы) данные по " + kinds + found.join(u',') + ending,
         .icon = Icon::warning});
}

Table expense_lines(const FillerRun& run, const Table& candidates, const Columns& amounts) {
    const Lookup codes(run.qfk, expense_key);
    const Lookup kinds = expense_kinds(run);
    // The filter runs on the summed lines, so a code is looked up once for each line and not for
    // each posting. A kind that is absent from `vid_ras` drops its line just as a total does.
    return summed_expense_lines(run, candidates, amounts).filter([&](ConstRow line) {
        const auto kind = kinds.find({line[col::vid].trimmed()});
        return codes.contains(expense_key(line)) && kind && !(*kind)[col::calc_mark];
    });
}

Table summed_expense_lines(const FillerRun& run, const Table& rows, const Columns& amounts) {
    const Columns key = Columns{col::org_id} + expense_code_parts;
    // Rows are tested before they are summed, so 100 and -100 under one code still give a line,
    // with zero.
    Table lines = rows.select(key + amounts).filter(holds_amounts(amounts)).sum_by(key, amounts);
    lines.add_columns({integer_field(col::month_n), integer_field(col::str_num), text_field(col::eco_name, 254)});
    lines.fill(col::month_n, run.month);
    // All detail lines share this number; organisation and code tell them apart.
    lines.fill(col::str_num, vvsras + 1);

    const Lookup kinds = expense_kinds(run);
    for (Row line : lines) {
        // A kind that is not in `vid_ras` leaves the name empty but keeps the line.
        if (const auto kind = kinds.find({line[col::vid].trimmed()})) line[col::eco_name] = (*kind)[col::v_name];
    }
    return lines;
}

}  // namespace zelmina
