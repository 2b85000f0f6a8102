#pragma once

#include "control/operands/block.h"

namespace zelmina::operands {

// The `usl00` of a formula row. It sees the operand (`suma`, `const`, `nstr`, `kod`, `inn` ...) and the other columns
// of the form's rows behind it: amounts summed, the rest from the last row. Its errors name the formula.
class OperandCondition {
public:
    // `form_rows` must outlive it.
    OperandCondition(const FormulaRow& formula, const Table& form_rows);

    bool holds(const Operand& operand, std::span<const std::size_t> rows, const Names& names);

private:
    const FormulaRow& formula_;
    const Table& form_rows_;
    Expression expression_;
    Columns amounts_, others_;  // of the form, that it names
    Table seen_;
};

}  // namespace zelmina::operands
