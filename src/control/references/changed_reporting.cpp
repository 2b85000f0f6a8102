/*
 * Sets the debts of two years side by side when they were reported on different forms. The INNs of
 * the scope are turned into ids separately in each year's directory, and the rows of both forms
 * are read into one table, each source filling its own column. Summing by kind of debt and account
 * then brings the years onto one row, where the differences are taken. If either year gives no
 * row, an error replaces the table.
 */
#include "control/references/changed_reporting.h"

#include <QSet>

#include "app/context.h"
#include "app/lookups.h"
#include "app/organisations.h"
#include "base/error.h"
#include "base/text.h"
#include "calc/columns.h"
#include "calc/debt_terms.h"
#include "control/references/debts_by_code.h"

namespace zelmina {
namespace {

using namespace reference_col;
using debt_col::dk, debt_col::rasdeln;

// The first column is compared with the second, the third with the fourth. This list also decides
// which columns are created, tested for zero and summed.
const Columns amounts{debt_col::c2, last_december, debt_col::c12, last_same_month};

// The organisations of the scope's INNs in a directory: those of the budget's kind, or those of an institution.
std::vector<int> of_inns(const Organisations& directory, const QSet<QString>& inns, const QStringList& kinds) {
    // An INN may give several ids, one for each directory entry with a suitable mark.
    std::vector<int> ids;
    for (const Organisation& one : directory.all()) {
        if (inns.contains(one.inn.trimmed()) && kinds.contains(one.plat_mark.trimmed())) ids.push_back(one.id);
    }
    return ids;
}

// Without one of the forms every debt of the other would stand as a deviation: the organisations did not change
// their form, and the user is told so.
QString nothing_to_compare(bool to_budget, bool consolidated, bool of_last_year) {
    const QString budget = consolidated ? u"0503369"_s : u"0503169"_s;
    const QString now = to_budget ? budget : u"0503769"_s, then = to_budget ? u"0503769"_s : budget;
    const QString whose = to_budget ? u"организаций"_s : u"учреждений"_s;
    if (of_last_year && to_budget) {
        return u"В базе прошлого года нет ф.%1 выбранных организаций: их ф.%2 сравнивать не с чем. Контроль нужен "
               u"организации, которая в прошлом году отчитывалась по ф.%1."_s.arg(then, now);
    }
    if (of_last_year) {
        return u"В базе прошлого года нет ф.%1 выбранных учреждений: их ф.%2 сравнивать не с чем. Контроль нужен "
               u"учреждению, которое в прошлом году отчитывалось по ф.%1."_s.arg(then, now);
    }
    return u"За месяц нет ф.%1 выбранных %2: сравнивать с ф.%3 прошлого года нечего."_s.arg(now, whose, then);
}

}  // namespace

QString budget_debt_form(const ReferenceSituation& situation, const ReferenceScope& scope) {
    // alone() is tested first, so front() is not reached for a scope of several organisations.
    const bool itself = scope.alone() && scope.organisations().front().inn.trimmed() == situation.budget_code;
    return itself && situation.above_institutions() ? u"369"_s : u"169"_s;
}

Table debts_of_changed_form(const Context& context, const ReferenceRun& run, ChangedForm direction) {
    const ReferenceScope& scope = run.scope;
    const YearFolder& last =
        last_years_folder(context, u"Не установлен путь к базе данных прошлого года"_s, u"Возврат"_s);
    const bool consolidated = budget_debt_form(run.situation, scope) == u"369";
    const SupportKinds kinds(context.folder());
    const QStringList budget{kinds.b_plat_mark()};
    const QStringList institution{kinds.plat_mark(Funding::capital_investment),
                                  kinds.plat_mark(Funding::state_assignment), kinds.plat_mark(Funding::own_income),
                                  kinds.plat_mark(Funding::other_purposes)};
    // Both years and both forms take the same INNs.
    QSet<QString> inns;
    for (const Organisation& one : scope.organisations()) inns.insert(one.inn.trimmed());
    const bool to_budget = direction == ChangedForm::to_budget;
    // Ids are looked up in the directory of the folder they will be used with; only the INNs are
    // carried from one year to the other.
    const std::vector<int> this_year = of_inns(Organisations(context.folder()), inns, to_budget ? budget : institution);
    const std::vector<int> last_year = of_inns(Organisations(last), inns, to_budget ? institution : budget);

    const QSet<QString> accounts = accounts_of_0503169(context);
    Table rows{text_field(dk, 1), text_field(col::chet, 50)};
    for (const ColumnName& column : amounts) rows.add_column(amount_field(column));
    for (const AmountColumn& column : {otkl2, otkl1}) rows.add_column(amount_field(column));
    rows.add_column(logical_field(col::calc_mark));
    // Rows are counted as they are read, before those of zeros are dropped, so a form filled with
    // zeros still counts as present.
    std::size_t of_last_year = 0, of_this_year = 0;
    // Copies one column of a form, `from`, into one column of the comparison, `into`, leaving the
    // other amounts of the row empty until the rows are summed.
    const auto take = [&](const YearFolder& folder, QStringView table, const std::vector<int>& ids, int month,
                          const AmountColumn& from, const AmountColumn& into) {
        for (ConstRow debt : read_if_present(folder, table, {.organisations = ids, .month = month})) {
            if (debt[col::calc_mark] || debt[rasdeln] != 1 || !accounts.contains(slice(debt[col::kod], 2, 5))) continue;
            rows.append({{dk, debt[dk].trimmed()}, {col::chet, debt[col::kod].trimmed()}, {into, debt[from]}});
            // The year is told by the address of the folder, so last year's rows must be read
            // through `last` itself; a copy of it would be counted as this year.
            ++(&folder == &last ? of_last_year : of_this_year);
        }
    };
    const int month = scope.month();
    const QString budget_table = consolidated ? u"g_369"_s : u"g_169"_s;
    if (to_budget) {
        take(last, u"g_769", last_year, 12, debt_col::c9, last_december);
        // For the consolidated budget neither year's column of the same month is read, in either
        // direction, so c12, c90 and their difference stay zero.
        if (!consolidated) take(last, u"g_769", last_year, month, debt_col::c9, last_same_month);
        take(context.folder(), budget_table, this_year, month, debt_col::c2, debt_col::c2);
        if (!consolidated) take(context.folder(), budget_table, this_year, month, debt_col::c12, debt_col::c12);
    } else {
        take(context.folder(), u"g_769", this_year, month, debt_col::c2, debt_col::c2);
        if (!consolidated) take(context.folder(), u"g_769", this_year, month, debt_col::c12, debt_col::c12);
        // The consolidated 0503369 keeps the end of the period in its fourth column.
        take(last, budget_table, last_year, 12, consolidated ? debt_col::c4 : debt_col::c9, last_december);
        if (!consolidated) take(last, budget_table, last_year, month, debt_col::c9, last_same_month);
    }
    // When both years are empty, the message speaks of last year.
    if (of_last_year == 0 || of_this_year == 0)
        throw Error(nothing_to_compare(to_budget, consolidated, of_last_year == 0));
    rows.erase_if([](ConstRow row) {
        return std::ranges::all_of(amounts,
                                   [&](const ColumnName& column) { return row.value(column).as<Decimal>() == 0; });
    });
    Table result = rows.sum_by({dk, col::chet}, amounts);
    // Totals are summed before they are appended, so they do not include themselves. In the sort,
    // false precedes true, which puts "ВСЕГО" after the accounts of its kind of debt.
    Table totals = result.sum_by({dk}, amounts);
    totals.fill(col::chet, u"ВСЕГО"_s);
    totals.fill(col::calc_mark, true);
    result.append(totals);
    result = result.sorted_by([](ConstRow row) { return Key{row[dk], row[col::calc_mark], row[col::chet]}; });
    for (Row row : result) {
        // Taken last, so the totals get differences too: 500 at the start of this year against 480
        // last December gives 20.
        row[otkl2] = row[debt_col::c2] - row[last_december];
        row[otkl1] = row[debt_col::c12] - row[last_same_month];
    }
    return result;
}

}  // namespace zelmina
