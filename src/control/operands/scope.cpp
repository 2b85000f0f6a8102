/*
 * Sorts the organisations of a control run into the lists that blocks take their holders from, and
 * tells which forms the formulas name and which saved tables hold figures. The lists keep
 * pointers, so the run's organisations must outlive the scope. An assumed organisation appears in
 * `institutions` only after `assume_state_assignment` has been called.
 */
#include "control/operands/scope.h"

#include <map>
#include <set>
#include <vector>

#include "table/amounts.h"

namespace zelmina::operands {

Scope::Scope(ControlRun& run, const FormulaRows& formulas) : run(run), formulas(formulas) {
    std::set<int> chosen;
    for (const Organisation& one : run.request.chosen) chosen.insert(one.id);
    for (const Organisation& one : run.participants) {
        const bool is_base = one.plat_mark == run.kinds.b_plat_mark();
        participants.push_back(&one);
        (is_base ? base : temporary).push_back(&one);
        // The local set of ids hides the member of the same name, hence `this->`.
        if (chosen.contains(one.id)) this->chosen.push_back(&one);
        if (is_base && chosen.contains(one.id)) chosen_base.push_back(&one);
    }
}

// Looks for a part of the code, so "f_730" is also found in "f_730.1".
bool Scope::names(QStringView part_of_kodf) const {
    return std::ranges::any_of(formulas, [&](const FormulaRow& row) { return row.kodf.contains(part_of_kodf); });
}

Holders Scope::of_kind(Funding kind) const {
    const QString plat_mark = run.kinds.plat_mark(kind).trimmed();
    Holders found;
    for (const Organisation* one : participants) {
        // Without the check for an empty mark, a kind that has none would collect every
        // organisation with a blank mark.
        if (!plat_mark.isEmpty() && one->plat_mark.trimmed() == plat_mark) found.push_back(one);
    }
    return found;
}

Holders Scope::institutions(Funding kind) const {
    const QString plat_mark = run.kinds.plat_mark(kind);
    std::set<QString> inns;
    for (const Organisation* one : participants) inns.insert(one->inn);

    Holders found;
    // Searches the whole directory, so an organisation outside the participants is found if it
    // shares an INN with one.
    for (const Organisation& one : run.directory.all()) {
        if (!plat_mark.isEmpty() && one.plat_mark == plat_mark && inns.contains(one.inn)) found.push_back(&one);
    }
    if (kind == Funding::state_assignment && assumed_) found.push_back(&*assumed_);
    return found;
}

void Scope::assume_state_assignment() {
    const QString plat_mark = run.kinds.plat_mark(Funding::state_assignment);
    if (run.request.idmy == 0 || run.directory.find(run.innmy, plat_mark)) return;
    assumed_.emplace();
    // One above the highest id, so it clashes with none in the directory, which must not be empty
    // here.
    assumed_->id = std::ranges::max(run.directory.all(), {}, &Organisation::id).id + 1;
    assumed_->inn = run.innmy;
    assumed_->plat_mark = plat_mark;
}

bool Scope::is_in_use(QStringView table, const Columns& amounts) const {
    std::vector<int> ids;
    for (const Organisation* one : base) {
        if (run.request.idmy != 0 || one->in_consolidation()) ids.push_back(one->id);
    }
    return run.tables.saved(table, ids).any([&](ConstRow row) { return has_amounts(row, amounts); });
}

Table with_fresh_totals(Table rows, const Columns& amounts) {
    std::map<int, std::vector<Decimal>> entered;
    for (ConstRow row : std::as_const(rows)) {
        // Calculated rows would be counted twice: entered 10 and 5 with a calculated 15 must give
        // 15, not 30.
        if (row.get(col::calc_mark).value_or(false)) continue;
        std::vector<Decimal>& sums = entered[row[col::org_id]];
        sums.resize(amounts.size());
        for (std::size_t i = 0; i < amounts.size(); ++i) sums[i] += row[AmountColumn(amounts[i])];
    }
    for (Row row : rows) {
        if (row[col::chet].trimmed() != u"Всего") continue;
        std::vector<Decimal> sums = entered[row[col::org_id]];
        // An organisation without entered rows has an empty list here; resizing it makes its
        // totals zero.
        sums.resize(amounts.size());
        for (std::size_t i = 0; i < amounts.size(); ++i) row[AmountColumn(amounts[i])] = sums[i];
    }
    return rows;
}

}  // namespace zelmina::operands
