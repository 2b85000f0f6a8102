#include "control/references/regional_appendix.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisation_types.h"
#include "base/error.h"
#include "base/text.h"
#include "table/field.h"

namespace zelmina {
namespace {

constexpr int execution_result = 4500000;

// The four parts, each in a fixed width, without separators: "0104 9900000110 244 211". The total of the expenses
// has none, and so comes first.
QString code_of(ConstRow row) {
    return slice(row[col::rasd], 1, 5) + slice(row[col::cst], 1, 11) + slice(row[col::vid], 1, 4) +
           slice(row[col::eco_st], 1, 3);
}

// The КОСГУ on whose computed lines the appendix shows plans or limits.
QSet<QString> planned_kosgu(const YearFolder& folder) {
    const Table classifier = read_if_present(folder, u"eco_cl");
    if (classifier.empty()) throw Error(u"Справочник КОСГУ расходов (eco_cl) пуст: Приложение 7 не сравнить."_s);
    QSet<QString> kosgu;
    for (ConstRow row : classifier) {
        if (row.get(FlagColumn(u"s_plan")).value_or(false) || row.get(FlagColumn(u"s_limit")).value_or(false))
            kosgu.insert(row[col::eco_st].trimmed());
    }
    return kosgu;
}

// Without the appendix every code of 0503127 would show as a deviation; the user is told why there is none.
QString no_appendix(const Context& context) {
    const QString none = u"Приложение 7 за месяц не заполнено: ф.0503127 сравнивать не с чем."_s;
    if (context.budget_level() == BudgetLevel::region) return none;
    return none + u" Приложение 7 составляет главный распорядитель средств областного бюджета."_s;
}

constexpr FlagColumn sectioned{u"has_rasd"};  // the line has a section

Table compared(const Context& context, const ReferenceScope& scope, const Columns& key) {
    const YearFolder& folder = context.folder();
    const QSet<QString> planned = planned_kosgu(folder);
    Table rows{integer_field(col::org_id), text_field(col::kod, 30), logical_field(col::calc_mark),
               logical_field(sectioned)};
    for (const ComparedPair& pair : appendix_pairs) {
        rows.add_column(amount_field(pair.first));
        rows.add_column(amount_field(pair.second));
    }
    for (ConstRow row : read_if_present(folder, u"kras_127", scope.rows())) {
        if (row[col::str_num] == execution_result) continue;
        if (row[col::plan] == 0 && row[col::limit] == 0 && row[col::fact] == 0) continue;
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, code_of(row)},
                     {col::calc_mark, row[col::calc_mark]},
                     {sectioned, !is_blank(row[col::rasd])},
                     {col::plan, row[col::plan]},
                     {col::limit, row[col::limit]},
                     {col::fact, row[col::fact]}});
    }
    const auto detail = [](ConstRow row) { return !row[col::calc_mark]; };
    const Decimal plans = rows.sum(col::plan, detail), limits = rows.sum(col::limit, detail);
    const Table appendix = read_if_present(folder, u"pril4", scope.rows());
    if (appendix.empty()) throw Error(no_appendix(context));
    for (ConstRow row : appendix) {
        if (row[col::c[7]] == 0 && row[col::c[8]] == 0 && row[col::c[9]] == 0) continue;
        if (row[col::calc_mark] && !is_blank(row[col::rasd]) && !planned.contains(row[col::eco_st].trimmed())) continue;
        // Without plans (limits) on its lines, 0503127 has them on its totals only; so has the appendix then.
        const bool line = !row[col::calc_mark];
        rows.append({{col::org_id, row[col::org_id]},
                     {col::kod, code_of(row)},
                     {col::calc_mark, row[col::calc_mark]},
                     {sectioned, !is_blank(row[col::rasd])},
                     {col::c[7], line && plans == 0 ? Decimal() : row[col::c[7]]},
                     {col::c[8], line && limits == 0 ? Decimal() : row[col::c[8]]},
                     {col::c[9], row[col::c[9]]}});
    }
    if (plans != 0 && limits != 0) {
        // With both on the lines, the lines are compared, and the totals of sections count on neither side: left
        // out, they add nothing to the code that they share with a line and make no total of it.
        rows.erase_if([](ConstRow row) { return row[col::calc_mark] && row[sectioned]; });
    }
    Columns shown = key;
    for (const ComparedPair& pair : appendix_pairs)
        shown.insert(shown.end(), {pair.first, pair.second, pair.deviation});
    shown.push_back(col::calc_mark);
    Table result = compared_by(rows, key, appendix_pairs).select(shown);
    // Named only once the codes are in order, so that the total stays before the lines it sums.
    for (Row row : result) {
        if (is_blank(row[col::kod])) row[col::kod] = u"Всего расходов"_s;
    }
    return result;
}

}  // namespace

Table appendix_by_organisation(const Context& context, const ReferenceScope& scope) {
    return compared(context, scope, {col::org_id, col::kod});
}

Table appendix_summary(const Context& context, const ReferenceScope& scope) {
    return compared(context, scope, {col::kod});
}

}  // namespace zelmina
