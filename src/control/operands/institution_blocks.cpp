// The operands that the budget's controls take from the forms of institutions (instruction 33n) of the same INN.
// A form code ends in the digit of the kind of support: "f_737.4".

#include "control/operands/institution_forms.h"

namespace zelmina::operands {
namespace {

// The forms that each run reads alike; it then changes what it reads otherwise.
struct InstitutionForms {
    const Scope& scope;
    // The word handed to form() beside the code: institution_settlements and institution_reports
    // pass "Итого", budget_institutions passes "Всего".
    QString relation_word;

    // Only a code with a dot gets the kind's digit; "f_730" stays as it is, and there the kind
    // merely chooses the institutions. The block starts with exactly one rule, so callers may
    // change rules[0] or add more.
    Block of_kind(const QString& code, Funding kind, const QString& table, const ColumnMap& columns, Rule rule) const {
        return {.formulas = form(code.contains(u'.') ? code + digit_of(kind) : code, relation_word),
                .table = table,
                .of = scope.institutions(kind),
                .rows = details,
                .rules = {std::move(rule)},
                .columns = columns};
    }

    // There is no default column: an ngr of 4 reads column 6 and an ngr of 5 reads column 7.
    Block settlements_725(Funding kind) const {
        return of_kind("f_725.", kind, "m_725", {{}, {{4, c(6)}, {5, c(7)}}}, {.same = {nstr == text(u"f_chet")}});
    }
    Block plan_737(Funding kind) const {
        return of_kind("f_737.", kind, "k_737", ColumnMap().with({4, 9}),
                       {!kod.empty(), {same_line, kod == text(u"str_kod")}});
    }
    Block debts_769(Funding kind, const QString& side) const {
        return of_kind("f_769" + side + u'.', kind, "g_769", ColumnMap().with_range(2, 14),
                       {{}, {nstr == code.at(2, 5)}, text(u"dk").is(side)});
    }
    // The line codes are compared as numbers, so leading zeros make no difference.
    Block balance_730() const {
        return of_kind("f_730", Funding::state_assignment, "k_730", ColumnMap().with_range(3, 10),
                       {.same = {nstr.number() == number(u"str_kod")}});
    }
};

}  // namespace

Blocks institution_settlements(const Scope& scope) {
    // Only a kod that begins with "-" restricts the entries here; unlike in correspondent_fits, a
    // plain kod lets every entry through.
    const auto has_other_correspondent = [](const FormulaRow& formula, ConstRow row) {
        return !formula.kod.startsWith(u'-') || !occurs(formula.kod.mid(1, 6), row[TextColumn(u"korrch")]);
    };
    Blocks blocks;
    for (const Funding kind : kinds_of_institutions) {
        blocks.push_back(InstitutionForms{scope, "Итого"}.settlements_725(kind));
        blocks.back().rules[0].also = has_other_correspondent;
    }
    return of_existing_kinds(std::move(blocks));
}

Blocks institution_reports(const Scope& scope, bool has_execution_data) {
    if (scope.monthly()) return {};
    const InstitutionForms forms{scope, "Итого"};
    const OfRow creditors = text(u"dk").is("к");
    Blocks blocks{forms.balance_730()};
    for (const Funding kind : kinds_of_institutions) {
        Block plan = forms.plan_737(kind), debit = forms.debts_769(kind, "д"), credit = forms.debts_769(kind, "к");
        if (has_execution_data) {
            plan.tested_columns = ColumnMap().with({4});
        } else {
            // Without the condition, formula rows with an empty kod reach the rule too, and zeros
            // go only to rows whose pr is "s".
            plan.rules[0].when = {};
            plan.zeros_for = plan.formulas && pr.is("s");
        }
        credit.rules.push_back({.same = {nstr == code.at(2, 3)}, .rows = creditors, .apart_by = text(u"rasdell")});
        credit.rules.push_back({.same = {nstr == code}, .rows = creditors});
        // Lines other than details can now be matched as well. The block has no filter by side, so
        // each rule must carry its own test of dk, as the two added above do with creditors.
        debit.rows = credit.rows = {};
        plan.conditions = debit.conditions = credit.conditions = Conditions::in_gathering;
        blocks += {plan, debit, credit};
    }
    return of_existing_kinds(std::move(blocks));
}

Blocks budget_institutions(const Scope& scope) {
    const InstitutionForms forms{scope, "Всего"};
    // Medical insurance is not among kinds_of_institutions, so its plan is added by hand.
    Blocks blocks{forms.balance_730(), forms.plan_737(Funding::medical_insurance)};
    for (const Funding kind : kinds_of_institutions) {
        blocks +=
            {forms.settlements_725(kind), forms.plan_737(kind), forms.debts_769(kind, "д"), forms.debts_769(kind, "к")};
    }
    // Blocks without institutions must go before the loop, because back() on an empty list is
    // undefined.
    blocks = of_existing_kinds(std::move(blocks));
    for (Block& block : blocks) {
        block.pooled_under = block.of.back();
        // A guard on an institution's figure drops its formula like a guard on any other form's.
        block.conditions = Conditions::in_evaluation;
    }
    return blocks;
}

}  // namespace zelmina::operands
