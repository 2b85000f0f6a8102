#pragma once

// A block says where the operands of one form, or one section of it, come from. gather() is the one routine that
// carries blocks out.

#include <deque>

#include "control/operands/terms.h"
#include "expr/expression.h"

namespace zelmina {

class ControlTables;

// The value of a formula row for one organisation.
struct Operand {
    enum class Condition { none, holds, fails };

    Decimal value;
    const FormulaRow* formula = nullptr;
    const Organisation* holder = nullptr;  // whose form it was read from
    int org_id = 0;                        // for whom it counts
    int constant = 0;
    Condition condition = Condition::none;  // what `usl00` says of it when `prizmy` is 0
};

// Operands point into the formula rows and the organisations from which they were gathered.
struct Operands {
    std::deque<Operand> all;
    std::deque<FormulaRow> relabelled;  // formula rows as a block wants them shown
};

namespace operands {

using Holders = std::vector<const Organisation*>;

// The amount column that a formula row's `ngr` names. An empty name gives zero.
struct ColumnMap {
    ColumnName otherwise = {};
    std::map<int, ColumnName> by_number = {};    // the number that `ngr` begins with
    std::map<QString, ColumnName> by_text = {};  // the whole of it; tried first

    ColumnName of(const FormulaRow& formula) const;

    // Adds columns that are named as they are printed: number 7 is `c7`.
    ColumnMap& with(std::initializer_list<int> numbers);
    ColumnMap& with_range(int first, int last);
    // Adds "13к", "14к" ... for the corrections, which stand in the columns from `first_column` on.
    ColumnMap& with_corrections(std::initializer_list<int> numbers, int first_column);
};
ColumnName c(int number);

// The rows of a form that a formula row stands for. When several rules of a block apply, they all count.
struct Rule {
    OfFormula when = {};
    std::vector<Same> same = {};  // none: every row. A row in which all of these are blank is never meant.
    OfRow rows = {};
    std::function<bool(const FormulaRow&, ConstRow)> also = {};

    bool per_row = false;                   // each row is a match of its own, whatever the block says
    std::optional<RowText> apart_by = {};   // a match for each value of this
    std::optional<ColumnMap> columns = {};  // in place of the block's
    bool zero_constant = false;
};

// What a match is, which a condition tests; and whether the matches of a formula row become one operand.
enum class Adding {
    summed,       // the rows of a rule together; then all that pass
    rows_summed,  // each row; then all that pass
    per_rule,     // the rows of a rule together; an operand each
    per_row,      // each row; an operand each
};

// Where `usl00` is tested. Gathering drops the matches that fail it; the evaluation may drop the whole formula.
enum class Conditions { nowhere, in_gathering, in_evaluation, in_both };

enum class Constant { of_formula, zero, zero_when_missing };

struct Block {
    OfFormula formulas;
    QString table;  // read only when there is a formula row to take
    bool due = true;
    Holders of = {};
    std::function<Table(Table)> prepare = {};  // of the month's rows of these organisations
    OfRow rows = {};
    std::vector<Rule> rules = {{.same = {same_line}}};
    ColumnMap columns = {};
    Adding adding = Adding::summed;
    bool heeds_abs = false;  // the comment "abs" takes each row's amount without its sign

    Conditions conditions = Conditions::nowhere;
    std::optional<ColumnMap> tested_columns = {};  // what a condition sees as `suma`, where that is not the value
    std::function<void(Names&)> add_names = {};    // for conditions

    Constant constant = Constant::of_formula;
    // Of Constant::zero_when_missing: the formula rows whose zero keeps their constant all the same.
    std::optional<OfFormula> zeros_keep_constant = {};

    // Who gets a zero for which formula rows when nothing matched. By default `of`, for `formulas`.
    std::optional<Holders> zeros_to = {};
    std::optional<OfFormula> zeros_for = {};
    // Of those, the formula rows that get their zero only when no formula row of the block found anything.
    std::optional<OfFormula> zeros_only_if_none = {};

    const Organisation* pooled_under = nullptr;  // the rows of all of `of` count as this one's
    QString shown_kodf = {}, shown_nstr = {};
};

using Blocks = std::vector<Block>;

// Appends the operands of the blocks in their order; within a block by organisation and formula row. It takes one
// pass over a form's rows for each rule, however many formula rows there are. `names` are for conditions.
void gather(const Blocks& blocks, const FormulaRows& formulas, ControlTables& tables, const Names& names,
            Operands& into);

}  // namespace operands
}  // namespace zelmina
