#include "control/references/currency_changes.h"

#include <QHash>
#include <QSet>

#include "app/codes.h"
#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "calc/columns.h"

namespace zelmina {
namespace {

using namespace reference_col;

// The organisations of both sides: the budget's kind, and the kinds of an institution that report 0503773. One
// organisation chosen is compared with itself under its other kinds; with several, each side takes every organisation
// of its kinds, so that the budget's form meets all its institutions' whether they are chosen or not.
struct Sides {
    std::vector<int> budget, institutions;
    QHash<int, QString> name_of;
};

// Which organisations a side takes: those of the scope's INN when one organisation runs, or all of the directory.
enum class Reach { scope, directory };

// The detail of a line sets every organisation of the budget's kind against the institutions of a state task
// alone, whatever was chosen: the subsidies for other purposes and the own income stay out of it.
Sides sides_of(const Context& context, const ReferenceScope& scope, Reach reach = Reach::scope) {
    const Organisations directory(context.folder());
    const SupportKinds kinds(context.folder());
    const QString budget = kinds.b_plat_mark();
    QStringList institution{kinds.plat_mark(Funding::state_assignment)};
    if (reach == Reach::scope)
        institution << kinds.plat_mark(Funding::own_income) << kinds.plat_mark(Funding::other_purposes);
    const bool alone = reach == Reach::scope && scope.alone();
    const QString inn = alone ? scope.organisations().front().inn.trimmed() : QString();
    Sides sides;
    for (const Organisation& one : directory.all()) {
        const QString kind = one.plat_mark.trimmed();
        if (alone && one.inn.trimmed() != inn) continue;
        if (kind == budget)
            sides.budget.push_back(one.id);
        else if (institution.contains(kind))
            sides.institutions.push_back(one.id);
        else
            continue;
        sides.name_of.insert(one.id, one.org_name.trimmed());
    }
    return sides;
}

// Both forms' rows of the month, with the line codes of the first form printed as the second has them.
Table both_forms(const Context& context, const ReferenceScope& scope, const Sides& sides, bool consolidated) {
    Table rows{integer_field(col::org_id), text_field(col::chet, 9), text_field(line_code, 10),
               amount_field(of_173),       amount_field(of_773),     logical_field(col::calc_mark)};
    for (ConstRow row : read_if_present(context.folder(), consolidated ? u"g_373" : u"g_173",
                                        {.organisations = sides.budget, .month = scope.month()})) {
        rows.append({{col::org_id, row[col::org_id]},
                     {col::chet, row[col::chet]},
                     {line_code, str_templ(row[col::str_num])},
                     {of_173, row[col::c[5]]},
                     {col::calc_mark, row[col::calc_mark]}});
    }
    for (ConstRow row :
         read_if_present(context.folder(), u"g_773", {.organisations = sides.institutions, .month = scope.month()})) {
        rows.append({{col::org_id, row[col::org_id]},
                     {col::chet, row[col::chet]},
                     {line_code, row[col::str_kod].trimmed()},
                     {of_773, row[col::c[5]]},
                     {col::calc_mark, row[col::calc_mark]}});
    }
    return rows;
}

// A line that either form totals is a total of the check too, which the sum of a column leaves out.
void mark_totals(Table& lines, const Table& rows) {
    QSet<QString> totals;
    for (ConstRow row : rows)
        if (row[col::calc_mark]) totals.insert(row[line_code]);
    lines.add_column(logical_field(col::calc_mark));
    for (Row line : lines) line[col::calc_mark] = totals.contains(line[line_code]);
}

}  // namespace

bool reads_0503373(const ReferenceSituation& situation, const ReferenceScope& scope) {
    return scope.alone() && situation.above_institutions() &&
           scope.organisations().front().inn.trimmed() == situation.budget_code;
}

Table currency_changes(const Context& context, const ReferenceScope& scope, bool consolidated) {
    const Table rows = both_forms(context, scope, sides_of(context, scope), consolidated);
    Table lines = rows.sum_by({line_code}, {of_173, of_773}).select({col::chet, line_code, of_173, of_773});
    lines.add_column(amount_field(otkl));
    for (Row line : lines) line[otkl] = abs(line[of_173]) - abs(line[of_773]);
    mark_totals(lines, rows);
    return lines;
}

Table currency_changes_by_organisation(const Context& context, const ReferenceScope& scope, const QString& line) {
    const Sides sides = sides_of(context, scope, Reach::directory);
    Table rows =
        both_forms(context, scope, sides, false).filter([&](ConstRow row) { return row[line_code] == line.trimmed(); });
    rows.add_column(text_field(col::org_name, 254));
    for (Row row : rows) {
        row[col::org_name] = sides.name_of.value(row[col::org_id]);
        row[of_173] = abs(row[of_173]);
        row[of_773] = abs(row[of_773]);
    }
    Table result = rows.sum_by({col::org_name, line_code}, {of_173, of_773})
                       .select({col::org_name, col::chet, line_code, of_173, of_773});
    result.add_column(amount_field(otkl));
    for (Row row : result) row[otkl] = row[of_173] - row[of_773];
    mark_totals(result, rows);
    return result;
}

}  // namespace zelmina
