/*
 * Turns blocks, which describe how formula rows meet the rows of a saved form, into operands. For
 * each block that is due, the formulas it accepts are collected first, and only if there are some
 * is the table read. The formulas are then indexed by key, and the form rows of one organisation
 * after another are looked up in that index. Rows found are split into matches, tested and summed;
 * formulas without a match may get a zero. Operands point to formula rows and organisations, which
 * must therefore outlive them.
 */
#include "control/operands/block.h"

#include <QHash>
#include <unordered_map>

#include "control/operands/condition.h"
#include "control/run.h"

namespace zelmina::operands {
namespace {

using RowIndexes = std::vector<std::size_t>;

// Values that compare equal must hash alike, or a form row would miss the formula with the same
// number.
struct DecimalHash {
    std::size_t operator()(const Decimal& value) const { return value.hash(); }
};

// The parts of a key, joined; nothing when there are parts and all are blank.
template <class Side, class Subject>
std::optional<QString> key_of(const Rule& rule, Side Same::*side, const Subject& subject) {
    // A line break ends each part, so "12" and "3" do not give the same key as "1" and "23". With
    // all parts blank only the breaks remain, and the size equals the number of parts: "244" with
    // a blank makes 5 characters, not 2. A rule without parts gives an empty but valid key, which
    // joins every formula to every row.
    QString key;
    for (const Same& same : rule.same) key += (same.*side)(subject) + u'\n';
    if (!rule.same.empty() && key.size() == std::ssize(rule.same)) return std::nullopt;
    return key;
}

// The one number in which a rule's formula rows and form rows must agree, when that is all they must agree in: the
// number says as much as its text, and makes none. Nothing when the rule compares anything else.
template <class Side>
bool is_by_number(const Rule& rule, Side Same::*side) {
    return rule.same.size() == 1 && (rule.same.front().*side).is_number();
}

// A formula row that the block takes.
struct Taken {
    // `formula` is the row as given, used for matching, columns and conditions. `shown` is what
    // the operand points to, and may be a relabelled copy.
    const FormulaRow* formula = nullptr;
    const FormulaRow* shown = nullptr;
    bool gets_zero = false;
    std::optional<OperandCondition> condition = {};

    struct Hit {
        std::size_t rule;
        ColumnName column;
        RowIndexes rows = {};  // of the organisation in hand
    };
    std::vector<Hit> hits = {};  // one for each rule that applies to it
};

// An operand in the making, with the rows behind it.
struct Match {
    Operand operand;
    RowIndexes rows;
};

// Serves one block once: `take` first, then `run`. It keeps references to the block and to the
// result, so both must outlive it.
class Gatherer {
public:
    Gatherer(const Block& block, Operands& into) : block_(block), into_(into) {}

    bool take(const FormulaRows& formulas) {
        for (const FormulaRow& formula : formulas) {
            const bool gets_value = block_.formulas(formula);
            // Without a `zeros_for` of its own, the block gives zeros to the same formulas that
            // get values.
            const bool gets_zero = block_.zeros_for ? (*block_.zeros_for)(formula) : gets_value;
            if (!gets_value && !gets_zero) continue;
            Taken& taken = taken_.emplace_back(Taken{&formula, shown(formula), gets_zero});
            // A formula taken only for zeros gets no hits, so it never finds rows.
            for (std::size_t i = 0; gets_value && i < block_.rules.size(); ++i) {
                const Rule& rule = block_.rules[i];
                if (!rule.when(formula)) continue;
                // Columns of the rule replace those of the block altogether; a formula column
                // missing there is not looked up in the block's map.
                taken.hits.push_back({i, (rule.columns ? *rule.columns : block_.columns).of(formula)});
            }
        }
        return !taken_.empty();
    }

    // The order matters: conditions are built on the rows already read, and the index holds
    // pointers to the hits, which may no longer be added or moved once it is made.
    void run(ControlTables& tables, const Names& names) {
        read_rows(tables);
        index_formulas();
        parse_conditions(names);
        std::vector<std::vector<Match>> found(taken_.size());
        for (const auto& [id, share] : shares()) {
            find_hits(share.rows);
            bool found_any = false;
            // All formulas are matched before any operand is added, since the zeros of the first
            // formula may depend on whether the last one found rows.
            for (std::size_t i = 0; i < taken_.size(); ++i) {
                found[i] = matches(taken_[i], blank_of(taken_[i], share));
                found_any = found_any || !found[i].empty();
            }
            for (std::size_t i = 0; i < taken_.size(); ++i) {
                add_operands(taken_[i], share, std::move(found[i]), found_any);
            }
        }
    }

private:
    // What one organisation has in the form.
    struct Share {
        const Organisation* holder = nullptr;
        bool gets_zeros = false;
        RowIndexes rows;
    };
    using Seekers = std::vector<std::pair<const FormulaRow*, Taken::Hit*>>;

    // The formula rows that a rule seeks, by its key: their texts joined, or the one number that it compares.
    struct Index {
        // Both sides of a rule must use the same kind of key, so this is set only when both are
        // plain numbers.
        bool by_number = false;
        QHash<QString, Seekers> by_text = {};
        std::unordered_map<Decimal, Seekers, DecimalHash> by_value = {};

        bool empty() const { return by_text.empty() && by_value.empty(); }

        Seekers* of_formula(const Rule& rule, const FormulaRow& formula) {
            if (by_number) {
                const Decimal value = rule.same.front().of_formula.number_of(formula);
                // Zero counts as no key, as a blank text does; otherwise a formula without a
                // number would gather all rows without one.
                return value.is_zero() ? nullptr : &by_value[value];
            }
            const auto key = key_of(rule, &Same::of_formula, formula);
            return key ? &by_text[*key] : nullptr;
        }

        const Seekers* of_row(const Rule& rule, ConstRow row) const {
            if (by_number) {
                const Decimal value = rule.same.front().of_row.number_of(row);
                const auto found = value.is_zero() ? by_value.end() : by_value.find(value);
                return found == by_value.end() ? nullptr : &found->second;
            }
            const auto key = key_of(rule, &Same::of_row, row);
            const auto found = key ? by_text.find(*key) : by_text.end();
            return found == by_text.end() ? nullptr : &*found;
        }
    };

    const FormulaRow* shown(const FormulaRow& formula) {
        if (block_.shown_kodf.isEmpty() && block_.shown_nstr.isEmpty()) return &formula;
        // Operands keep the address of this copy, so `relabelled` must not move its elements as it
        // grows.
        FormulaRow& copy = into_.relabelled.emplace_back(formula);
        if (!block_.shown_kodf.isEmpty()) copy.kodf = block_.shown_kodf;
        if (!block_.shown_nstr.isEmpty()) copy.nstr = block_.shown_nstr;
        return &copy;
    }

    void read_rows(ControlTables& tables) {
        std::vector<int> ids;
        for (const Organisation* holder : block_.of) ids.push_back(holder->id);
        // A `prepare` step sees only the rows of the block's organisations, so totals it makes do
        // not take in others. Without one the whole saved table is used, and `shares` leaves out
        // foreign rows.
        rows_ = block_.prepare ? block_.prepare(tables.saved(block_.table, ids)) : tables.saved(block_.table);
    }

    void index_formulas() {
        indexes_.resize(block_.rules.size());
        for (std::size_t i = 0; i < block_.rules.size(); ++i) {
            const Rule& rule = block_.rules[i];
            indexes_[i].by_number = is_by_number(rule, &Same::of_formula) && is_by_number(rule, &Same::of_row);
        }
        for (Taken& taken : taken_) {
            for (Taken::Hit& hit : taken.hits) {
                Seekers* seekers = indexes_[hit.rule].of_formula(block_.rules[hit.rule], *taken.formula);
                if (seekers) seekers->push_back({taken.formula, &hit});
            }
        }
    }

    void parse_conditions(const Names& names) {
        if (block_.conditions == Conditions::nowhere) return;
        bool any = false;
        for (Taken& taken : taken_) {
            // A formula without `usl00` has no condition and lets all its matches through.
            if (taken.formula->usl00.isEmpty()) continue;
            taken.condition.emplace(*taken.formula, rows_);
            any = true;
        }
        // Work goes on in copies, so names that one block adds do not reach the next.
        // `evaluation_` is copied after `add_names`, and from there the two differ in `prizmy`: 1
        // while rows are gathered, 0 when the finished operand is tested.
        gathering_ = names;
        if (any && block_.add_names) block_.add_names(gathering_);
        evaluation_ = gathering_;
        gathering_.set("prizmy", 1);
        evaluation_.set("prizmy", 0);
    }

    // The map is ordered by id, so operands come out organisation by organisation in that order.
    // Its elements also stay in place as it grows, which the pointers in `by_id` rely on. With
    // `pooled_under` set, all holders lead to one share.
    std::map<int, Share> shares() const {
        std::map<int, Share> shares;
        const auto share_of = [&](const Organisation* holder) -> Share& {
            if (block_.pooled_under) holder = block_.pooled_under;
            return shares.try_emplace(holder->id, Share{holder, false, {}}).first->second;
        };
        QHash<int, Share*> by_id;
        for (const Organisation* holder : block_.of) by_id[holder->id] = &share_of(holder);
        // An organisation named only in `zeros_to` gets a share without rows: its form rows are
        // not looked up, but its zeros are made.
        for (const Organisation* holder : block_.zeros_to.value_or(block_.of)) share_of(holder).gets_zeros = true;
        for (ConstRow row : rows_) {
            Share* share = by_id.value(row[col::org_id]);
            if (share && block_.rows(row)) share->rows.push_back(row.index());
        }
        return shares;
    }

    void find_hits(const RowIndexes& rows) {
        for (std::size_t i = 0; i < block_.rules.size(); ++i) {
            const Rule& rule = block_.rules[i];
            const Index& index_of_rule = indexes_[i];
            if (index_of_rule.empty()) continue;
            for (const std::size_t index : rows) {
                const ConstRow row(rows_, index);
                const Seekers* found = index_of_rule.of_row(rule, row);
                // The key is looked up first, and the rule's own test of the row runs only for
                // rows that some formula seeks.
                if (!found || !rule.rows(row)) continue;
                for (const auto& [formula, hit] : *found) {
                    if (!rule.also || rule.also(*formula, row)) hit->rows.push_back(index);
                }
            }
        }
    }

    // The rows of each match that a rule's rows make.
    std::vector<RowIndexes> split(const Rule& rule, RowIndexes rows) const {
        std::vector<RowIndexes> parts;
        // `per_row` of the rule goes before its `apart_by`, and `apart_by` before the block's way
        // of adding. Groups come in the order of their texts. Without rows there are no parts, and
        // so no match, whichever branch is taken.
        if (rule.per_row || (!rule.apart_by && one_of(block_.adding, Adding::per_row, Adding::rows_summed))) {
            for (const std::size_t row : rows) parts.push_back({row});
        } else if (rule.apart_by) {
            std::map<QString, RowIndexes> groups;
            for (const std::size_t row : rows) groups[(*rule.apart_by)(rows_[row])].push_back(row);
            for (auto& [value, group] : groups) parts.push_back(std::move(group));
        } else if (!rows.empty()) {
            parts.push_back(std::move(rows));
        }
        return parts;
    }

    Decimal sum(const FormulaRow& formula, const ColumnName& column, const RowIndexes& rows) const {
        Decimal sum;
        if (column.empty()) return sum;
        // Signs are dropped row by row before adding: -5 and 3 give 8, not 2.
        const bool without_sign = block_.heeds_abs && formula.coment == u"abs";
        for (const std::size_t row : rows) {
            const Decimal amount = rows_[row][AmountColumn(column)];
            sum += without_sign ? abs(amount) : amount;
        }
        return sum;
    }

    bool passes(Taken& taken, const Match& match) {
        if (!taken.condition || block_.conditions == Conditions::in_evaluation) return true;
        Operand tested = match.operand;
        // The condition may look at other columns than those reported. The value is replaced in a
        // copy, so the match keeps its own amount.
        if (const auto& columns = block_.tested_columns) {
            tested.value = sum(*taken.formula, columns->of(*taken.formula), match.rows);
        }
        return taken.condition->holds(tested, match.rows, gathering_);
    }

    // Uses up the hits.
    std::vector<Match> matches(Taken& taken, const Operand& blank) {
        const bool is_summed = one_of(block_.adding, Adding::summed, Adding::rows_summed);
        std::vector<Match> matches;
        for (Taken::Hit& hit : taken.hits) {
            const Rule& rule = block_.rules[hit.rule];
            // Emptying the hits here readies them for the next organisation; rows left behind
            // would be counted again there.
            for (RowIndexes& rows : split(rule, std::exchange(hit.rows, {}))) {
                Match match{blank, std::move(rows)};
                match.operand.value = sum(*taken.formula, hit.column, match.rows);
                if (rule.zero_constant) match.operand.constant = 0;
                if (!passes(taken, match)) continue;
                // Each part passes its condition before it is added. With rows of 100 and -30 and
                // a condition of a positive value, `rows_summed` tests them singly and gives 100,
                // while `summed` tests 70 when one rule found both. The constant of the first
                // match stays and the others' are dropped, so it counts once.
                if (!is_summed || matches.empty()) {
                    matches.push_back(std::move(match));
                } else {
                    matches[0].operand.value += match.operand.value;
                    matches[0].rows.insert(matches[0].rows.end(), match.rows.begin(), match.rows.end());
                }
            }
        }
        return matches;
    }

    Operand blank_of(const Taken& taken, const Share& share) const {
        return {.value = 0,
                .formula = taken.shown,
                .holder = share.holder,
                .org_id = share.holder->id,
                .constant = block_.constant == Constant::zero ? 0 : taken.formula->suma};
    }

    // `found_any`: whether any formula row of the block found rows of this organisation.
    void add_operands(Taken& taken, const Share& share, std::vector<Match> found, bool found_any) {
        const auto& only_if_none = block_.zeros_only_if_none;
        // Such a formula gets its zero only if no formula of the block found rows of this
        // organisation.
        const bool waits_for_none = only_if_none && (*only_if_none)(*taken.formula);
        if (found.empty() && taken.gets_zero && share.gets_zeros && !(waits_for_none && found_any)) {
            Operand blank = blank_of(taken, share);
            const auto& keeps = block_.zeros_keep_constant;
            // A zero normally carries the formula's constant as well; here that is dropped too,
            // unless `zeros_keep_constant` accepts the formula.
            if (block_.constant == Constant::zero_when_missing && !(keeps && (*keeps)(*taken.formula))) {
                blank.constant = 0;
            }
            found.push_back({blank, {}});
        }
        for (auto& [operand, rows] : found) {
            // A failed condition at this stage marks the operand but does not remove it. Zeros are
            // tested as well, with no rows behind them. Blocks that test only in gathering leave
            // the mark at its default.
            if (taken.condition && block_.conditions != Conditions::in_gathering) {
                const bool holds = taken.condition->holds(operand, rows, evaluation_);
                operand.condition = holds ? Operand::Condition::holds : Operand::Condition::fails;
            }
            into_.all.push_back(operand);
        }
    }

    const Block& block_;
    Operands& into_;
    // A deque, because `take` goes on using a reference to its newest element and the elements
    // must not move.
    std::deque<Taken> taken_;
    Table rows_;
    std::vector<Index> indexes_;  // of each rule
    Names gathering_, evaluation_;
};

}  // namespace

ColumnName c(int number) {
    return ColumnName(u'c' + QString::number(number));
}

ColumnName ColumnMap::of(const FormulaRow& formula) const {
    // The full text goes first, then the number it begins with: "7к" without an entry of its own
    // is read as column 7. A text that matches neither way gives `otherwise`, and if that is
    // empty, the amount is zero.
    if (const auto named = by_text.find(formula.ngr); named != by_text.end()) return named->second;
    const auto numbered = by_number.find(Decimal::leading(formula.ngr).to_int());
    return numbered == by_number.end() ? otherwise : numbered->second;
}

ColumnMap& ColumnMap::with(std::initializer_list<int> numbers) {
    for (const int number : numbers) by_number[number] = c(number);
    return *this;
}

ColumnMap& ColumnMap::with_range(int first, int last) {
    // Both ends are included, and a number already mapped is overwritten.
    for (int number = first; number <= last; ++number) with({number});
    return *this;
}

ColumnMap& ColumnMap::with_corrections(std::initializer_list<int> numbers, int first_column) {
    // Numbers given need not be adjacent, but their columns are: {2, 5} with first column 10 maps
    // "2к" to `c10` and "5к" to `c11`. The plain "2" and "5" keep their own entries.
    for (const int number : numbers) by_text[QString::number(number) + u'к'] = c(first_column++);
    return *this;
}

// Blocks do not exclude one another: a formula accepted by two of them gets operands from both, in
// the order of the blocks. One that is not due adds nothing, not even zeros.
void gather(const Blocks& blocks, const FormulaRows& formulas, ControlTables& tables, const Names& names,
            Operands& into) {
    for (const Block& block : blocks) {
        Gatherer gatherer(block, into);
        if (block.due && gatherer.take(formulas)) gatherer.run(tables, names);
    }
}

}  // namespace zelmina::operands
