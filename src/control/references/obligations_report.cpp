/*
 * Sets the budget execution report beside 0503128 by stacking the rows of both in one working
 * table: a row of the first form fills plan, limit and fact, a row of 0503128 fills columns 4, 5
 * and 10, and the two meet when compared_by brings them together by key. expense_rows supplies
 * section 2 and source_rows section 3; compared joins them, orders them and rewrites the codes for
 * display. Both public tables run through compared and differ only in the key. Which first form is
 * read follows from of_budget, which obligations_comparison settles beforehand.
 */
#include "control/references/obligations_report.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/postings/rule_matcher.h"
#include "table/field.h"

namespace zelmina {
namespace {

using namespace reference_col;

// Values of str_num in the first form's expense table: a row with the first is dropped whatever
// its mark, while the second is the one number whose marked rows are kept.
constexpr int execution_result = 4500000, total_expenses = 2000000;

// An expense code as both forms are keyed by: its five parts, without separators.
QString joined_code(ConstRow row) {
    return row[col::ved].trimmed() + row[col::rasd].trimmed() + row[col::cst].trimmed() + row[col::vid].trimmed() +
           row[col::eco_st].trimmed();
}

// The administrator, the section, the target article, the kind of expense and the КОСГУ, a blank between them.
QString shown_expense_code(const QString& code) {
    if (code.isEmpty()) return u"Всего расходов"_s;
    QStringList parts;
    int at = 0;
    // Together 23 characters. Past the end of a shorter code mid gives nothing, so "0010102" comes
    // out as "001 0102", the blanks of the absent parts being trimmed off.
    for (const int length : {3, 4, 10, 3, 3}) {
        parts << code.mid(at, length);
        at += length;
    }
    return parts.join(u' ').trimmed();
}

// The endings of the source codes that the account rules give 0503128, the outflows counted with the inflows.
QSet<QString> source_endings(const YearFolder& folder) {
    const Table rules = read_if_present(folder, u"ndnk");
    // With no endings every source of the first form would be skipped in source_rows, and all of
    // 0503128's sources would look like deviations, so an empty table stops the check.
    if (rules.empty()) throw Error(u"Справочник ndnk (правила счетов) пуст: источники ф.0503128 не сравнить."_s);
    QSet<QString> endings;
    for (ConstRow rule : whole_account_rules(rules, u"1283")) {
        const QString ending = rule[post::bch].trimmed().right(3);
        // With rules ending in 640 and 710 the set is {640, 810}: a source ending in 710 then
        // finds no match.
        endings.insert(ending == u"710" ? u"810"_s : ending);
    }
    return endings;
}

Table compared_rows() {
    Table rows{integer_field(col::org_id), integer_field(col::rasdel), text_field(col::kod, 60)};
    for (const ComparedPair& pair : obligation_pairs) {
        rows.add_column(amount_field(pair.first));
        rows.add_column(amount_field(pair.second));
    }
    rows.add_column(logical_field(col::calc_mark));
    return rows;
}

Table expense_rows(const Context& context, const ReferenceScope& scope, const ObligationsComparison& comparison) {
    const YearFolder& folder = context.folder();
    Table rows = compared_rows();
    for (ConstRow row : read_if_present(folder, comparison.of_budget ? u"mras_117" : u"kras_127", scope.rows())) {
        if (row[col::plan] == 0 && row[col::fact] == 0) continue;
        const int line = row[col::str_num];
        // Of the marked rows only those numbered total_expenses stay, with or without a code; the
        // branch after the second table decides which of their amounts are used.
        if (line == execution_result || (row[col::calc_mark] && line != total_expenses)) continue;
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, joined_code(row)},
                     {col::plan, row[col::plan]},
                     {col::limit, comparison.of_budget ? Decimal() : row[col::limit]},
                     {col::fact, row[col::fact]},
                     {col::calc_mark, row[col::calc_mark]}});
    }
    // Totals are left out, so a plan that stands only on marked rows gives 0 here and leads to the
    // second branch below.
    const Decimal plans = rows.sum(col::plan, [](ConstRow row) { return !row[col::calc_mark]; });
    const Decimal limits = rows.sum(col::limit, [](ConstRow row) { return !row[col::calc_mark]; });
    for (ConstRow row : read_if_present(folder, u"kras_128", scope.rows())) {
        if (row[col::c[4]] == 0 && row[col::c[10]] == 0) continue;
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, joined_code(row)},
                     {col::c[4], row[col::c[4]]},
                     {col::c[5], comparison.of_budget ? Decimal() : row[col::c[5]]},
                     {col::c[10], row[col::c[10]]},
                     {col::calc_mark, row[col::calc_mark]}});
    }
    // Where the lines carry plans or limits, the lines are compared and the totals only as a whole; where they carry
    // none, the plans stand on the totals, whose execution is then left to the lines.
    if (plans != 0 || limits != 0) {
        rows.erase_if([](ConstRow row) { return row[col::calc_mark] && !row[col::kod].isEmpty(); });
    } else {
        for (Row row : rows) {
            if (!row[col::calc_mark] || row[col::kod].isEmpty()) continue;
            // Both executions are cleared since the lines already carry them: a coded total with
            // plan 1000 and execution 500 over lines of 300 and 200 goes on as plan 1000,
            // execution 0.
            row[col::fact] = Decimal();
            row[col::c[10]] = Decimal();
        }
    }
    // The section is part of both keys, so it has to be set before the expenses are joined with
    // the sources.
    for (Row row : rows) row[col::rasdel] = 2;
    return rows;
}

Table source_rows(const Context& context, const ReferenceScope& scope, const ObligationsComparison& comparison) {
    const YearFolder& folder = context.folder();
    const QSet<QString> endings = source_endings(folder);
    Table rows = compared_rows();
    for (ConstRow row : read_if_present(folder, comparison.of_budget ? u"mist_117" : u"kist_127", scope.rows())) {
        if (row[col::calc_mark] || (row[col::plan] == 0 && row[col::fact] == 0)) continue;
        // The test is put to the first form alone; rows of 0503128 are taken below whatever their
        // ending.
        if (!endings.contains(row[col::kod].trimmed().right(3))) continue;
        // 0503128 keeps the sources' amounts without their sign.
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, row[col::kod].trimmed()},
                     {col::plan, abs(row[col::plan])},
                     {col::fact, abs(row[col::fact])}});
    }
    for (ConstRow row : read_if_present(folder, u"kist_128", scope.rows())) {
        if (row[col::calc_mark] || (row[col::c[4]] == 0 && row[col::c[10]] == 0)) continue;
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, row[col::kod].trimmed()},
                     {col::c[4], row[col::c[4]]},
                     {col::c[10], row[col::c[10]]}});
    }
    for (Row row : rows) row[col::rasdel] = 3;
    return rows;
}

Table compared(const Context& context, const ReferenceScope& scope, const ObligationsComparison& comparison,
               Columns key) {
    Table rows = expense_rows(context, scope, comparison);
    rows.append(source_rows(context, scope, comparison));
    Columns shown = key;
    for (const ComparedPair& pair : obligation_pairs)
        shown.insert(shown.end(), {pair.first, pair.second, pair.deviation});
    shown.push_back(col::calc_mark);
    // The codes are put in order as the forms key them, so that each part opens with its total, and only then
    // written as the grid shows them.
    Table result = compared_by(rows, key, obligation_pairs).select(shown);
    for (Row row : result) {
        if (row[col::rasdel] == 2) {
            row[col::kod] = shown_expense_code(row[col::kod]);
        } else if (row[col::kod].isEmpty()) {
            row[col::kod] = u"Всего ИФДБ"_s;
        }
    }
    return result;
}

}  // namespace

ObligationsComparison obligations_comparison(const ReferenceSituation& situation, const ReferenceScope& scope) {
    // With several organisations the INN stays empty, so a financial body then compares 0503127
    // even if its own budget is among them.
    const QString alone = scope.alone() ? scope.organisations().front().inn.trimmed() : QString();
    return {.of_budget =
                situation.type == OrganisationType::budgets || (situation.type == OrganisationType::financial_body &&
                                                                !alone.isEmpty() && alone == situation.budget_code)};
}

Table obligations_by_organisation(const Context& context, const ReferenceScope& scope,
                                  const ObligationsComparison& comparison) {
    return compared(context, scope, comparison, {col::org_id, col::rasdel, col::kod});
}

// With org_id out of the key, deviations of +100 and -100 in one code at two organisations cancel
// and the code is not listed, though the table above shows both.
Table obligations_summary(const Context& context, const ReferenceScope& scope,
                          const ObligationsComparison& comparison) {
    return compared(context, scope, comparison, {col::rasdel, col::kod});
}

}  // namespace zelmina
