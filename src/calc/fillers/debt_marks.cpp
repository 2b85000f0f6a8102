#include "calc/fillers/debt_marks.h"

#include <unordered_set>

#include "calc/account_codes.h"
#include "calc/budget_codes.h"
#include "calc/obligation_columns.h"
#include "calc/postings/rule_matcher.h"

namespace zelmina {

namespace {

using namespace post;
using account_part::synthetic;

// A debt: one account, code and counterparty.
Key debt_of(ConstRow row) {
    return {synthetic(row[nd]), QString(expense_code(row) + row[col::eco_st]), row[n_org].trimmed()};
}

bool is_balance(ConstRow row) {
    return !row[prost].isEmpty();
}

// Of the rows that pass `kept`, those of the debts that `chosen` takes. A row that is not of a chosen debt stays out
// even when its account, code and counterparty each occur in one: its own balance and turnovers decide.
Table of_chosen_debts(const Table& rows, const std::function<bool(const Table&)>& chosen, const RowTest& kept) {
    std::unordered_set<Key, KeyHash> debts;
    for (const Table& debt : rows.group_by(debt_of)) {
        if (chosen(debt)) debts.insert(debt_of(debt.front()));
    }
    return rows.filter([&](ConstRow row) { return kept(row) && debts.contains(debt_of(row)); });
}

// "##": the change of a debt over the year, where a debt that is overpaid counts as none.
Table changes_of_debts(const Table& rows, const DebtMarks& how) {
    const AmountColumn& amount = how.amount;
    Table changes = rows.structure();
    for (const Table& debt : rows.group_by(debt_of)) {
        const Decimal at_start = debt.sum(amount, is_balance), at_end = debt.sum(amount);
        if (at_start > 0 || at_end > 0) {
            const Decimal owed_at_start = how.overpaid_balance_counts_as_none ? max(at_start, Decimal()) : at_start;
            changes.append(debt.front())[amount] = max(at_end, Decimal()) - owed_at_start;
            continue;
        }
        for (ConstRow row : debt) {
            if (is_balance(row)) changes.append(row)[amount] = -row[how.credit.value_or(amount)];
        }
    }
    return changes;
}

}  // namespace

Table weighed_by_marks(const Table& candidates, const DebtMarks& how) {
    const TextColumn& marks = how.marks;
    const AmountColumn& amount = how.amount;
    const auto is_owed = [&](ConstRow row) { return is_balance(row) && row[amount] > 0; };
    const auto turnover_of = [&](const Table& debt) { return debt.sum(amount, std::not_fn(is_balance)); };

    Table rows = candidates.filter([&](ConstRow row) {
        return !occurs(u"**", row[marks]) && !occurs(u"??", row[marks]) && !occurs(u"##", row[marks]);
    });
    for (const Table& own : candidates.group_by({col::org_id})) {
        const auto marked = [&](QStringView mark) {
            return own.filter([&](ConstRow row) { return occurs(mark, row[marks]); });
        };
        rows.append(of_chosen_debts(
            marked(u"**"), [&](const Table& debt) { return debt.any(is_owed) && turnover_of(debt) == 0; }, is_owed));
        rows.append(of_chosen_debts(
            marked(u"??"), [&](const Table& debt) { return turnover_of(debt) > 0; }, std::not_fn(is_balance)));
        rows.append(changes_of_debts(marked(u"##"), how));
    }
    return rows;
}

}  // namespace zelmina
