#pragma once

// Evaluates formulas over their operands, for each organisation (by INN) and each constant apart.
//
// The summed side is the signed sum S of the "+" and "-" rows. It is compared with the first row that carries a
// relation, or else with the computed side: (its signed sum) × (its "*" rows) ÷ (its "/" rows), where a factor or
// divisor of zero counts as 1. The relation is read from that row's side: ">=" says that it is at least S.

#include "control/operands/block.h"

namespace zelmina {

// What differs between the runs.
struct EvaluationPolicy {
    QString relation_word;  // the `nstr` of the formula row that carries the relation of the computed side
    // Whether the constant of this form's operands splits a formula into separate comparisons.
    std::function<bool(const QString& kodf)> constant_splits = {};
    // A formula number that has such a relation with "prizmy=1" in its condition is dropped, for everybody, when any
    // of its operands fails its condition.
    QStringList guarding_relations = {};
    // The same for a formula number one of whose rows has this text in its condition, whatever its relation.
    QString guarding_condition = {};
    // Constants that never split a formula: they only say where an operand was read.
    std::vector<int> unsplit_constants = {};

    bool with_totals = false;  // the sum over the organisations is one more; only blocks that deviate are listed
    // The total's block lists its deviation, and not its sum: the sums listed are the organisations' own.
    bool totals_show_only_deviations = false;
    bool lone_sum_must_be_zero = false;  // a summed side with nothing to be compared with
    bool skips_empty_labels = false;     // a formula without values is passed over even when its number has some
    bool rounds_computed_side = false;   // to kopecks, before it is compared
    bool drops_relation_word = false;    // a line of that name is no operand where the number has a computed side

    // The comment and date of a formula stay with its operands and its computed side, which shows its last operand's;
    // the result and the separator show none. Elsewhere a result shows its sum's and a separator its block's, and a
    // computed side none.
    bool comments_stay_with_operands = false;

    // A separator shows in its code column the code of the formula's last row, where it would show "___".
    bool separators_show_last_code = false;
    // A separator leaves its code column blank and shows the constant of its block's last row, where it would show
    // "___" and 0.
    bool separators_show_last_constant = false;

    // How the operands' periods (`ngod`) are shown: "0" as "01.01.2026". A period not listed is shown as it is.
    // Without any, the run is of the report month alone and leaves the column blank.
    std::map<QString, QString> period_texts = {};
    // A sum that has nothing to be compared with in its constant is summed again over all the constants of its
    // formula and compared with the formula's first relation, whatever its constant; not on these forms ("125").
    std::optional<QStringList> sums_over_constants_except = {};
    // A formula number that lists a negative result on a row marked "-" in `pr` is dropped, for everybody. The
    // result is listed when its organisation deviates in that formula, in whichever constant.
    bool drops_negative_marked_results = false;
    // A formula that deviates in one of its constants is compared once more over all of them, as above, when this
    // says so of the last summed operand of the deviating sum, and of whether that sum had a relation.
    std::function<bool(const FormulaRow& summed, bool is_compared)> again_after_deviation = {};
};

// The rows of ControlResult::rows for every formula that deviates, ordered by number, label and INN.
Table evaluate(const std::deque<Operand>& operands, const FormulaRows& formulas, const EvaluationPolicy& policy);

}  // namespace zelmina
