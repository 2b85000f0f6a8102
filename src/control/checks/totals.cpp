// A form whose lines were changed after its totals were computed would be controlled on stale totals.

#include <algorithm>

#include "app/codes.h"
#include "control/checks/each_check.h"

namespace zelmina::checks {
namespace {

// Filled and unpacked by position, in the calls at the end and in `mdkst1`, so the order of the
// fields matters.
struct ExecutionForm {
    QString income, expenses, sources;  // its tables
    Columns amounts;                    // those that the totals add up
    Columns reported;                   // an amount in one of these calls for the section of sources
};

// A total line, and the sections whose lines it adds (1) or subtracts (-1).
struct Total {
    // Where the total line itself is stored; its sections may also come from other tables, as for
    // `vvs999`.
    QString table;
    int line;
    std::vector<std::pair<QString, int>> sections;
    QString named;  // the tables that the message names
    int gap;        // blanks between the organisations of the message
};

// Grouping by the id with no amounts leaves one entry for an organisation, however many lines it
// has in `rows`.
std::vector<Organisation> owners_of(const ControlRun& run, const Table& rows) {
    std::vector<Organisation> owners;
    for (const int id : rows.sum_by({col::org_id}, {}).values(col::org_id)) owners.push_back(run.directory.at(id));
    return owners;
}

QString list_of(const std::vector<Organisation>& organisations, int gap) {
    QStringList names;
    for (const Organisation& one : organisations) names << one.org_name.trimmed() + u'/' + one.plat_mark;
    return "по организациям: " + names.join(u',' + QString(gap, u' '));
}

// Those with an amount in income or expenses but no row in sources. The presence of a sources row
// is what counts, so one holding only zeros is enough.
std::vector<Organisation> without_sources(ControlRun& run, const ExecutionForm& form) {
    Table reported = own_rows(run, form.income).filter(holds_amounts(form.reported)).select({col::org_id});
    reported.append(own_rows(run, form.expenses).filter(holds_amounts(form.reported)));
    const std::vector<int> ids = own_rows(run, form.sources).values(col::org_id);
    const std::set<int> with_sources(ids.begin(), ids.end());
    return owners_of(run, reported.filter([&](ConstRow row) { return !with_sources.contains(row[col::org_id]); }));
}

// For each organisation, adds up the signed sections and subtracts the stored total line; whatever
// is not zero is stale. With income 100 and expenses 130, the line `vvsras45` must hold -30: 100 -
// 130 - (-30) = 0. If it still holds -20, -10 remains and the organisation is listed. A total line
// that is absent counts as zero, so its organisation is listed once its sections do not cancel
// out.
std::vector<Organisation> with_stale(ControlRun& run, const Total& total, const Columns& amounts) {
    Tally balance({integer_field(col::org_id)}, amounts);
    const auto add = [&](const Table& rows, int sign) {
        Terms terms;
        for (const ColumnName& name : amounts) {
            const AmountColumn amount(name);
            // Captured by value, because `amount` is gone by the time `balance.add` calls the
            // term.
            terms.emplace_back(amount, [=](ConstRow row) { return sign > 0 ? row[amount] : -row[amount]; });
        }
        balance.add(rows, terms);
    };
    for (const auto& [table, sign] : total.sections) add(details(run, table).sum_by({col::org_id}, amounts), sign);
    // The stored total goes in with the opposite sign, so that a fresh one brings the balance to
    // zero.
    add(own_rows(run, total.table).filter([&](ConstRow row) {
        return row[col::calc_mark] && row[col::str_num] == total.line;
    }),
        -1);

    std::vector<Organisation> stale = owners_of(run, balance.sums().filter(holds_amounts(amounts)));
    // The ids gave the order so far; the message lists by name, and equal names keep their order.
    std::ranges::stable_sort(
        stale, [](const QString& left, const QString& right) { return compare_text(left, right) < 0; },
        &Organisation::org_name);
    return stale;
}

// Looks for missing sources first, since two of the totals are stored in that table. If any are
// missing, the answer to that report is the result, and no total is compared in this run.
bool mdkst1(ControlRun& run, const ExecutionForm& form) {
    const auto& [income, expenses, sources, amounts, reported] = form;
    remove_ownerless_rows(run, {income, expenses, sources});

    if (const std::vector<Organisation> lacking = without_sources(run, form); !lacking.empty()) {
        // The organisations are named only when `idmy` is 0. The month is padded to two digits, so
        // 3 is shown as 03.
        const QString whose = run.request.idmy == 0 ? list_of(lacking, 1) : QString();
        return run.report(
            {u"В отчете %1 нет данных за %2 месяц "_s.arg(sources).arg(run.month, 2, 10, QChar(u'0')) + whose});
    }

    // Each section's own total comes first, then those that combine sections. `vvs999` adds income
    // and sources and takes off expenses: 100 + 30 - 130 gives 0.
    const Total totals[]{
        {income, vvsdoh45, {{income, 1}}, income, 1},
        {expenses, vvsras, {{expenses, 1}}, expenses, 10},
        {expenses, vvsras45, {{income, 1}, {expenses, -1}}, income + ", " + expenses, 9},
        {sources, vvsist45, {{sources, 1}}, sources, 9},
        {sources, vvs999, {{income, 1}, {expenses, -1}, {sources, 1}}, sources, 9},
    };
    // Stops at the first total whose report returns false; the later ones are then neither
    // computed nor reported.
    return std::ranges::all_of(totals, [&](const Total& total) {
        const std::vector<Organisation> stale = with_stale(run, total, form.amounts);
        return stale.empty() ||
               run.report({"Не просчитаны итоги в отчетах " + total.named + u' ' + list_of(stale, total.gap)});
    });
}

// The scheme may close the plan of a total line; then the plan is not totalled throughout, and is not compared.
bool totals_127_have_plan(ControlRun& run) {
    const Table& scheme = run.tables.whole(u"templ27");
    return std::ranges::all_of(std::array{vvsdoh45, vvsras, vvsras45, vvsist45, vvs999}, [&](int line) {
        // A line that the scheme lacks gives an empty mask, which counts as having no plan.
        return scheme.first(col::maska, equals(col::str_num, line)).value_or(QString()).startsWith(u'9');
    });
}

}  // namespace

bool totals_127_are_fresh(ControlRun& run) {
    // Without a plan throughout, the column leaves both lists: it is not totalled, and a plan
    // alone no longer calls for sources.
    const Columns plan = totals_127_have_plan(run) ? Columns{col::plan} : Columns{};
    return mdkst1(run, {"kdoh_127", "kras_127", "kist_127",
                        plan + Columns{col::k_fact, col::b_fact, col::n_fact, col::fact}, plan + Columns{col::fact}});
}

bool totals_124_are_fresh(ControlRun& run) {
    return mdkst1(run, {"mdoh_124", "mras_124", "mist_124", {c(4), c(5)}, {c(4), c(5)}});
}

bool totals_117_are_fresh(ControlRun& run) {
    return mdkst1(run, {"mdoh_117", "mras_117", "mist_117", {col::plan, col::fact}, {col::plan, col::fact}});
}

}  // namespace zelmina::checks
