#include "control/evaluation.h"

#include <QHash>
#include <span>

#include "control/result.h"

namespace zelmina {
namespace {

using OperandList = std::vector<const Operand*>;
// Some of a list's operands, in its order.
using Group = std::span<const Operand* const>;

// A row of the result, before its texts are made.
struct Line {
    enum Kind { operand, computed, sum, deviation, separator };

    Kind kind;
    const Operand* source;  // the operand, or the last one of the side
    Decimal value = 0;
    QString relation = {};                    // of a computed side
    const FormulaRow* compared_to = nullptr;  // the relation row of a sum
    std::optional<QString> code = {};         // of a separator, in place of "___"
    bool shows_constant = false;              // a separator, in place of 0
    bool negative_marked = false;             // a result below zero of a row marked "-" in `pr`

    int shown_constant() const { return source->constant == institution_marker ? 0 : source->constant; }
};

// The operands of one formula for one organisation, and the lines that follow from them (a range of the
// evaluator's outcome).
struct Comparison {
    Group operands;
    std::size_t first_line = 0, end_line = 0;
};

bool is_relation(const QString& signal) {
    return occurs(signal, u">=<=");
}

Decimal deviation_of(const Decimal& sum, const QString& relation, const Decimal& value) {
    const bool is_broken = relation == u"=" || (relation == u">=" && sum > value) || (relation == u"<=" && sum < value);
    return is_broken ? sum - value : 0;
}

// Column "0" marks a rate or another figure that alone gives a formula nothing to test.
bool has_values(Group operands) {
    return std::ranges::any_of(operands,
                               [](const Operand* one) { return !one->value.is_zero() && one->formula->ngr != u"0"; });
}

const Operand* later(const Operand* one, const Operand* other) {
    return one && one->formula->nin > other->formula->nin ? one : other;
}

const Organisation& all_organisations() {
    static const Organisation all = [] {
        Organisation total;
        total.inn = total.org_name = "  Всего";
        return total;
    }();
    return all;
}

// How a computed side is shown.
const FormulaRow& computed_label() {
    static const FormulaRow label = [] {
        FormulaRow row;
        row.kodf = row.nstr = "Итого";
        return row;
    }();
    return label;
}

// A line shows the formula row of its operand, with the labels of its kind.
FormulaRow labels_of(const Line& line, bool comments_stay_with_operands) {
    FormulaRow shown = *line.source->formula;
    if (line.kind != Line::operand) shown.ngod.clear();
    if (line.kind == Line::computed) {
        shown.kodf = shown.nstr = computed_label().nstr;
        shown.kod = shown.ngr = shown.sigr = QString();
    } else if (line.kind == Line::separator) {
        shown.kodf = "______";
        shown.ngod = "____";
        shown.nstr = "___________";
        shown.kod = line.code.value_or(u"___"_s);
        shown.ngr = "__";
        shown.sigr = shown.treb = QString();
    } else if (line.kind != Line::operand) {
        const FormulaRow& place = line.compared_to ? *line.compared_to : *line.source->formula;
        shown.ngr = place.ngr;
        if (line.kind == Line::deviation) {
            shown.kodf = deviation_kodf.toString();
            shown.nstr = place.nstr.trimmed() + " откл";
        } else if (line.compared_to) {
            shown.kodf = "рез.";
            shown.nstr = place.nstr.trimmed() + " рез.";
        }
    }
    if (line.kind != Line::operand) shown.signal = line.relation;
    const bool is_result = line.kind == Line::sum && line.compared_to;
    const bool has_comment = comments_stay_with_operands ? one_of(line.kind, Line::operand, Line::computed) ||
                                                               (line.kind == Line::sum && !is_result)
                                                         : !one_of(line.kind, Line::computed, Line::deviation);
    if (!has_comment) {
        shown.coment.clear();
        shown.datai = {};
    }
    return shown;
}

// Only a run between the years has a column of periods, and marks its separators there too.
QString period_of(const FormulaRow& shown, const std::map<QString, QString>& period_texts) {
    if (period_texts.empty()) return {};
    const auto period = period_texts.find(shown.ngod);
    return period == period_texts.end() ? shown.ngod : period->second;
}

void append_line(Table& rows, const Line& line, const EvaluationPolicy& policy) {
    using namespace control_col;
    const FormulaRow shown = labels_of(line, policy.comments_stay_with_operands);
    const std::map<QString, QString>& period_texts = policy.period_texts;
    rows.append({{nn, shown.nn},
                 {ngod, period_of(shown, period_texts)},
                 {nfo, shown.nfo},
                 {kodf, shown.kodf},
                 {nstr, shown.nstr},
                 {col::kod, shown.kod},
                 {ngr, shown.ngr},
                 {constant, line.kind == Line::separator && !line.shows_constant ? 0 : line.shown_constant()},
                 {sigr, shown.sigr},
                 {control_col::signal, shown.signal},
                 {suma, line.value},
                 {col::inn, line.source->holder->inn},
                 {col::org_id, line.source->org_id},
                 {korg, line.source->holder->org_name},
                 {coment, shown.coment},
                 {datai, shown.datai},
                 {treb, shown.treb}});
}

class Evaluator {
public:
    Evaluator(const FormulaRows& formulas, const EvaluationPolicy& policy) : policy_(policy) {
        for (const FormulaRow& row : formulas) {
            if (row.nstr.trimmed() == policy.relation_word) relations_.try_emplace({row.nn, row.nfo}, row.signal);
        }
    }

    void evaluate_number(OperandList operands) {
        if (is_dropped_by_conditions(operands)) return;
        const int number = operands.front()->formula->nn;
        negative_marked_ = false;
        if (!has_values(operands)) return;
        const bool has_computed_side =
            std::ranges::any_of(operands, [](const Operand* one) { return !one->formula->sigr.isEmpty(); });
        hides_relation_word_ = policy_.drops_relation_word && has_computed_side;

        const std::vector<Operand> totals = policy_.with_totals ? totals_of(operands) : std::vector<Operand>();
        for (const Operand& total : totals) operands.push_back(&total);

        std::map<QString, OperandList> formulas;
        for (const Operand* one : operands) formulas[one->formula->nfo].push_back(one);
        for (const auto& [label, own] : formulas) {
            if (!policy_.skips_empty_labels || has_values(own)) evaluate_formula(own);
        }
        if (negative_marked_) rows_.erase_if([&](ConstRow row) { return row[control_col::nn] == number; });
    }

    Table result() && { return std::move(rows_); }

private:
    bool is_dropped_by_conditions(const OperandList& operands) const {
        const auto guards = [&](const Operand* one) {
            if (!policy_.guarding_condition.isEmpty()) return one->formula->usl00.contains(policy_.guarding_condition);
            return one->condition != Operand::Condition::none && one->formula->usl00.contains(u"prizmy=1") &&
                   policy_.guarding_relations.contains(one->formula->signal);
        };
        const auto fails = [](const Operand* one) { return one->condition == Operand::Condition::fails; };
        return std::ranges::any_of(operands, fails) && std::ranges::any_of(operands, guards);
    }

    // By operand number: organisations that read a form's separating twin show the same formula row under its
    // code, and still add into one total.
    static std::vector<Operand> totals_of(const OperandList& operands) {
        std::vector<Operand> totals;
        QHash<int, std::size_t> places;
        for (const Operand* one : operands) {
            const int number = one->formula->nin;
            if (!places.contains(number)) {
                places[number] = totals.size();
                totals.push_back({.value = 0, .formula = one->formula, .holder = &all_organisations()});
            }
            Operand& total = totals[places[number]];
            const bool is_shared = QStringView(one->formula->nstr).trimmed() == u"0.0";
            total.value = is_shared ? one->value : total.value + one->value;
            total.constant = one->constant;
        }
        return totals;
    }

    void evaluate_formula(const OperandList& operands) {
        std::vector<Comparison> comparisons = by_organisation(operands);
        outcome_.clear();
        for (Comparison& comparison : comparisons) {
            comparison.first_line = outcome_.size();
            const std::vector<Group>& by_constant = split_by_constant(comparison.operands);
            if (sums_over_constants(by_constant)) {
                compare_over_constants(comparison, by_constant);
            } else {
                for (const Group group : by_constant) compare(group);
            }
            comparison.end_line = outcome_.size();
        }
        if (std::ranges::none_of(comparisons, [&](const Comparison& one) { return deviates(one); })) return;

        std::ranges::sort(comparisons, {}, [](const Comparison& one) { return one.operands[0]->holder->inn; });
        for (const Comparison& comparison : comparisons) {
            if (deviates(comparison) || !policy_.with_totals) list(comparison);
        }
    }

    // The operands of each organisation (by INN) together, in their order; the organisations in the order of their
    // first operands. Those of one organisation lie together in `grouped_`.
    std::vector<Comparison> by_organisation(const OperandList& operands) {
        QHash<QString, std::size_t> places;
        std::vector<std::size_t> place_of, counts;
        place_of.reserve(operands.size());
        for (const Operand* one : operands) {
            auto place = places.find(one->holder->inn);
            if (place == places.end()) {
                place = places.insert(one->holder->inn, counts.size());
                counts.push_back(0);
            }
            ++counts[*place];
            place_of.push_back(*place);
        }
        grouped_.resize(operands.size());
        std::vector<Comparison> comparisons(counts.size());
        std::vector<std::size_t> next(counts.size());
        for (std::size_t place = 0, first = 0; place < counts.size(); first += counts[place++]) {
            comparisons[place].operands = Group(grouped_).subspan(first, counts[place]);
            next[place] = first;
        }
        for (std::size_t i = 0; i < operands.size(); ++i) grouped_[next[place_of[i]]++] = operands[i];
        return comparisons;
    }

    // The operands of a comparison by the constant that splits them, in the constants' order; each group keeps the
    // order of the operands. The groups last until the next comparison is split.
    const std::vector<Group>& split_by_constant(Group operands) {
        constants_.clear();
        for (const Operand* one : operands) constants_.emplace_back(splitting_constant(*one), one);
        if (!std::ranges::is_sorted(constants_, {}, &std::pair<int, const Operand*>::first)) {
            std::ranges::stable_sort(constants_, {}, &std::pair<int, const Operand*>::first);
        }
        split_.clear();
        for (const auto& [constant, one] : constants_) split_.push_back(one);
        groups_.clear();
        for (std::size_t first = 0, at = 1; at <= split_.size(); ++at) {
            if (at < split_.size() && constants_[at].first == constants_[first].first) continue;
            groups_.push_back(Group(split_).subspan(first, at - first));
            first = at;
        }
        return groups_;
    }

    bool deviates(const Comparison& comparison) const {
        return std::any_of(outcome_.begin() + comparison.first_line, outcome_.begin() + comparison.end_line,
                           [](const Line& line) { return line.kind == Line::deviation; });
    }

    int splitting_constant(const Operand& operand) {
        if (one_of(operand.constant, 0, institution_marker) || !policy_.constant_splits) return 0;
        if (std::ranges::find(policy_.unsplit_constants, operand.constant) != policy_.unsplit_constants.end()) return 0;
        auto known = splits_.find(operand.formula);
        if (known == splits_.end()) {
            known = splits_.insert(operand.formula, policy_.constant_splits(operand.formula->kodf));
        }
        return *known ? operand.constant : 0;
    }

    bool is_hidden(const Operand& operand) const {
        return hides_relation_word_ && operand.formula->nstr.trimmed() == policy_.relation_word;
    }

    std::optional<Line> computed_side(Group group) const {
        const Operand* last = nullptr;
        Decimal sum, factor = 1, divisor = 1;
        for (const Operand* one : group) {
            const QString& sign = one->formula->sigr;
            if (sign.isEmpty()) continue;
            last = later(last, one);
            if (sign == u"+") sum += one->value;
            if (sign == u"-") sum -= one->value;
            if (sign == u"*" && !one->value.is_zero()) factor *= one->value;
            if (sign == u"/" && !one->value.is_zero()) divisor *= one->value;
        }
        if (!last) return std::nullopt;
        const Decimal value = mul_div(sum, factor, divisor);
        const auto stated = relations_.find({last->formula->nn, last->formula->nfo});
        return Line{Line::computed, last, policy_.rounds_computed_side ? value.rounded(2) : value,
                    stated == relations_.end() ? last->formula->signal : stated->second};
    }

    static std::optional<Line> summed_side(Group group) {
        Line line{Line::sum, nullptr};
        for (const Operand* one : group) {
            const QString& sign = one->formula->signal;
            if (!one_of(sign, u"+", u"-")) continue;
            line.source = later(line.source, one);
            line.value += sign == u"+" ? one->value : -one->value;
        }
        return line.source ? std::optional(line) : std::nullopt;
    }

    const Operand* stated_relation(Group group) const {
        const auto stated = std::ranges::find_if(
            group, [&](const Operand* one) { return is_relation(one->formula->signal) && !is_hidden(*one); });
        return stated == group.end() ? nullptr : *stated;
    }

    void compare(Group group) {
        const auto computed = computed_side(group);
        if (computed) outcome_.push_back(*computed);
        if (auto sum = summed_side(group)) settle(*sum, stated_relation(group), computed);
    }

    // What a sum lacks to its relation, and whether it had one.
    std::pair<Decimal, bool> difference_in(Group group) const {
        const auto sum = summed_side(group);
        if (!sum) return {0, false};
        if (const Operand* stated = stated_relation(group)) {
            return {deviation_of(sum->value, stated->formula->signal, stated->value), true};
        }
        const auto computed = computed_side(group);
        if (computed && is_relation(computed->relation)) {
            return {deviation_of(sum->value, computed->relation, computed->value), true};
        }
        return {policy_.lone_sum_must_be_zero ? sum->value : Decimal(0), false};
    }

    // Compares a sum with the operand that states its relation, or else with the computed side.
    void settle(Line sum, const Operand* stated, const std::optional<Line>& computed) {
        Decimal difference = policy_.lone_sum_must_be_zero ? sum.value : 0;
        if (stated) {
            sum.compared_to = stated->formula;
            difference = deviation_of(sum.value, stated->formula->signal, stated->value);
        } else if (computed && is_relation(computed->relation)) {
            sum.compared_to = &computed_label();
            difference = deviation_of(sum.value, computed->relation, computed->value);
        }
        sum.negative_marked = policy_.drops_negative_marked_results && sum.compared_to && sum.value < Decimal(0) &&
                              sum.source->formula->pr == u"-";
        if (!sum.value.is_zero()) outcome_.push_back(sum);
        if (!difference.is_zero()) outcome_.push_back({Line::deviation, sum.source, difference, {}, sum.compared_to});
    }

    // Whether a constant's sum has nothing to be compared with, on a form whose constants may be summed together.
    bool sums_over_constants(const std::vector<Group>& by_constant) const {
        if (policy_.again_after_deviation) {
            return by_constant.size() > 1 && std::ranges::any_of(by_constant, [&](const Group group) {
                       const auto [difference, is_compared] = difference_in(group);
                       const auto sum = summed_side(group);
                       return !difference.is_zero() &&
                              policy_.again_after_deviation(*sum->source->formula, is_compared);
                   });
        }
        if (!policy_.sums_over_constants_except) return false;
        return std::ranges::any_of(by_constant, [&](const Group group) {
            const auto sum = summed_side(group);
            if (!sum || stated_relation(group)) return false;
            const auto computed = computed_side(group);
            if (computed && is_relation(computed->relation)) return false;
            return !policy_.sums_over_constants_except->contains(sum->source->formula->kodf.mid(2, 3));
        });
    }

    // Each constant keeps its computed side; the sum is of them all, and so is the relation it is compared with.
    void compare_over_constants(const Comparison& comparison, const std::vector<Group>& by_constant) {
        std::optional<Line> first_stated;
        for (const Group group : by_constant) {
            const auto computed = computed_side(group);
            if (!computed) continue;
            outcome_.push_back(*computed);
            if (!first_stated && is_relation(computed->relation)) first_stated = computed;
        }
        // The groups one after the other.
        const Group all(by_constant.front().data(), by_constant.back().data() + by_constant.back().size());
        if (auto sum = summed_side(all)) settle(*sum, stated_relation(comparison.operands), first_stated);
    }

    void list(const Comparison& comparison) {
        std::vector<Line> lines;
        for (const Operand* one : comparison.operands) {
            if (!is_hidden(*one) && !is_blank(one->formula->nstr)) lines.push_back({Line::operand, one, one->value});
        }
        const bool is_total = comparison.operands[0]->holder == &all_organisations();
        for (auto line = outcome_.begin() + comparison.first_line; line != outcome_.begin() + comparison.end_line;
             ++line) {
            if (line->kind != Line::sum || !is_total || !policy_.totals_show_only_deviations) {
                lines.push_back(*line);
                // A result that is listed takes its number away, whichever of the formula's constants deviates.
                negative_marked_ = negative_marked_ || line->negative_marked;
            }
        }
        std::ranges::stable_sort(
            lines, {}, [](const Line& line) { return std::pair(line.source->formula->nin, line.shown_constant()); });
        Line separator{Line::separator, lines.back().source};
        if (policy_.separators_show_last_code) separator.code = labels_of(lines.back(), false).kod;
        if (policy_.separators_show_last_constant) {
            separator.code = QString();
            separator.shows_constant = true;
        }
        lines.push_back(separator);
        for (const Line& line : lines) append_line(rows_, line, policy_);
    }

    const EvaluationPolicy& policy_;
    std::map<std::pair<int, QString>, QString> relations_;  // of computed sides, by formula
    bool hides_relation_word_ = false;                      // in the formula number in hand
    bool negative_marked_ = false;                          // so is a result of it
    QHash<const FormulaRow*, bool> splits_;                 // whether the constant of its operands splits it

    // Kept from one formula to the next, so that they are not made anew for each.
    std::vector<Line> outcome_;                              // of the formula in hand, comparison by comparison
    OperandList grouped_;                                    // its operands by organisation
    std::vector<std::pair<int, const Operand*>> constants_;  // the comparison in hand's, by splitting constant
    OperandList split_;
    std::vector<Group> groups_;
    Table rows_ = empty_control_rows();
};

}  // namespace

Table evaluate(const std::deque<Operand>& operands, const FormulaRows& formulas, const EvaluationPolicy& policy) {
    // The operands come by organisation, and a formula number takes them from all over: copied together, those of
    // one number stay in the cache while it is evaluated, however many organisations there are.
    std::map<int, std::vector<Operand>> numbers;
    {
        QHash<int, std::size_t> counts;
        for (const Operand& operand : operands) ++counts[operand.formula->nn];
        for (const auto [number, count] : counts.asKeyValueRange()) numbers[number].reserve(count);
    }
    for (const Operand& operand : operands) numbers[operand.formula->nn].push_back(operand);
    Evaluator evaluator(formulas, policy);
    for (auto& [number, own] : numbers) {
        OperandList list;
        list.reserve(own.size());
        for (const Operand& operand : own) list.push_back(&operand);
        evaluator.evaluate_number(std::move(list));
        own = {};
    }
    return std::move(evaluator).result();
}

}  // namespace zelmina
