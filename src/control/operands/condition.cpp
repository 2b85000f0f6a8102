/*
 * Tests the condition of one formula row against its operands, one at a time. The constructor
 * parses the expression and prepares a table of a single row, holding the formula's own fields and
 * those form columns that the expression names. holds() then overwrites the operand's part of that
 * row and evaluates the expression on it. Since the row is reused, every field that depends on the
 * operand must be set anew in each call.
 */
#include "control/operands/condition.h"

#include "base/error.h"
#include "control/result.h"
#include "table/amounts.h"

namespace zelmina::operands {
namespace {

namespace cc = control_col;

template <class Work>
auto naming(const FormulaRow& formula, Work work) {
    try {
        return work();
    } catch (const Error& error) {
        throw Error(QString("Ошибка в условии формулы %1 (%2): %3").arg(formula.nn).arg(formula.nfo, error.message()));
    }
}

}  // namespace

OperandCondition::OperandCondition(const FormulaRow& formula, const Table& form_rows)
    : formula_(formula),
      form_rows_(form_rows),
      expression_(naming(formula, [&] { return Expression(formula.usl00); })),
      seen_(empty_control_rows().without({col::calc_mark})) {
    seen_.add_columns({integer_field(cc::nin), text_field(cc::pr, 1)});
    const Columns form_amounts = amount_columns(form_rows);
    for (const ColumnName& column : expression_.columns()) {
        // A name that the control rows already have keeps their meaning, even if the form has a
        // column of that name.
        if (seen_.has(column) || !form_rows.has(column)) continue;
        const bool is_amount = contains(form_amounts, column);
        (is_amount ? amounts_ : others_).push_back(column);
        seen_.add_column(is_amount ? amount_field(column) : form_rows.field(column));
    }
    seen_.append({{cc::nin, formula.nin},
                  {cc::nn, formula.nn},
                  {cc::nfo, formula.nfo},
                  {cc::kodf, formula.kodf},
                  {cc::nstr, formula.nstr},
                  {col::kod, formula.kod},
                  {cc::ngr, formula.ngr},
                  {cc::sigr, formula.sigr},
                  {cc::signal, formula.signal},
                  {cc::coment, formula.coment},
                  {cc::datai, formula.datai},
                  {cc::pr, formula.pr}});
}

bool OperandCondition::holds(const Operand& operand, std::span<const std::size_t> rows, const Names& names) {
    const Row seen = seen_[0];
    seen[cc::suma] = operand.value;
    seen[cc::constant] = operand.constant;
    seen[col::org_id] = operand.org_id;
    seen[col::inn] = operand.holder->inn;
    seen[cc::korg] = operand.holder->org_name;
    // Without this the sums of the operand before would be carried on.
    clear_amounts(seen, amounts_);
    for (const std::size_t row : rows) add_amounts(seen, form_rows_[row], amounts_);
    for (const ColumnName& column : others_) {
        // With no rows behind the operand the column gets its empty value, not the one left from
        // the last call.
        seen.set(column, rows.empty() ? seen_.field(column).empty_value() : form_rows_[rows.back()].value(column));
    }
    return naming(formula_, [&] { return expression_.holds(seen, names); });
}

}  // namespace zelmina::operands
