// The blocks of the month that come last: the debts of 0503769, 0503295, the closing of 0503710 or of its
// separating 0503810, 0503790, 0503762, 0503766 and the obligations of 0503775.

#include "control/operands/institution_forms.h"
#include "control/run.h"

namespace zelmina::operands {
namespace {

const TextColumn kodbk_column{u"kodbk"};

// A row without a section number belongs to no part, since an empty value equals no number.
OfRow in_part(int part) {
    return OfRow([part](ConstRow row) { return row.get(IntColumn(u"rasdeln")) == part; });
}

// Compares three characters of kodbk, the 18th to the 20th, with the trimmed kod. The rule that
// uses it takes the entries of an account except those with the ending named.
bool ending_differs(const FormulaRow& formula, ConstRow row) {
    return slice(row[kodbk_column], 18, 3) != formula.kod.trimmed();
}

bool ending_is_kod(const FormulaRow& formula, ConstRow row) {
    return slice(row[kodbk_column], 18, 3) == formula.kod.trimmed();
}

// The formula row's suma serves as the number of the subsection here: a suma of 2 takes the rows
// whose rasdell is 2.
bool of_subsection(const FormulaRow& formula, ConstRow row) {
    return row.get(IntColumn(u"rasdell")) == formula.suma;
}

// The total line of a part is read under the code "Всего".
Table with_total_code(Table rows) {
    for (Row row : rows) {
        // "Всего" has five letters, so with a zero constant it falls under the five-character rule
        // of debts_769 that compares the whole code. Without the shorter code the total line would
        // not be found there.
        if (row[col::kod].trimmed() == u"Всего задолженности") row[col::kod] = "Всего";
    }
    return rows;
}

// 0503769 by the length of the formula row's line: an account's synthetic part, its analytic part, the whole
// account, or the total.
Block debts_769(Scope& scope, Funding kind, const QString& side) {
    const QString form_code = of_kind(u"f_769"_s + side + u'.', kind);
    const OfFormula zero = section(0), constant = !zero, total = nstr.is("Всего");
    ColumnMap amounts{c(2)};
    amounts.with({3, 4, 6, 8, 9, 10, 11, 12, 13, 14});
    // Columns 5 and 7 are left out of the numbers above because their ngr is read as text: "5д"
    // takes column 5, while a plain "5" takes column 55, and likewise for 7.
    amounts.by_text = {{u"5д"_s, c(5)}, {u"7д"_s, c(7)}, {u"5"_s, c(55)}, {u"7"_s, c(77)}};
    // For the code "130221730" a line "302" meets the synthetic part and "30221" the analytic
    // part. A zero constant takes the synthetic part from the whole of part 1, another constant
    // from one subsection. The analytic rules must shut out the total, because "Всего" is five
    // characters long too. A total with a constant compares no code: it adds up the lines of the
    // subsection that are not computed, narrowed by the ending when kod is given.
    std::vector<Rule> rules{
        {.when = nstr.length(3) && zero, .same = {nstr == code.at(2, 3)}},
        {.when = nstr.length(3) && constant, .same = {nstr == code.at(2, 3)}, .also = of_subsection},
        {.when = nstr.length(5) && !total && kod.empty(), .same = {nstr == code.at(2, 5)}},
        {.when = nstr.length(5) && !total && kod.length(3) && !pr.empty(),
         .same = {nstr == code.at(2, 5)},
         .also = ending_differs},
        {.when = nstr.length(5) && zero, .same = {nstr == code}},
        {.when = total && constant && kod.empty(), .same = {}, .rows = not_computed, .also = of_subsection},
        {.when = total && constant && !kod.empty(),
         .same = {},
         .rows = not_computed,
         .also = [](const FormulaRow& formula,
                    ConstRow row) { return of_subsection(formula, row) && ending_is_kod(formula, row); }},
    };
    // Whole accounts of nine characters are looked up on the creditor side only.
    if (side == u"к") rules.push_back({.when = nstr.length(9) && zero && kod.empty(), .same = {nstr == code}});
    return {.formulas = kodf.is(form_code) && !nstr.empty() && !nstr.is("Итого"),
            .table = "g_769",
            .of = scope.of_kind(kind),
            .prepare = with_total_code,
            .rows = in_part(1) && of_side(side),
            .rules = std::move(rules),
            .columns = amounts,
            .adding = Adding::per_rule,
            .conditions = Conditions::in_both,
            .add_names = threshold_of(scope.run.tables, "templ769", 2)};
}

// Section 2 of 0503769, the overdue debts, is a table of its own.
Block overdue_769(Scope& scope, Funding kind, const QString& side) {
    // The section follows the kind's digit in the code. Both blocks compare the code exactly, so a
    // formula row of section 2 is not taken by debts_769 as well.
    const QString form_code = of_kind(u"f_769"_s + side + u'.', kind) + ".2";
    // Any line that is not five characters long is compared with the whole code. Computed lines
    // are left out, so totals saved in the table are not read.
    return {.formulas = kodf.is(form_code) && !nstr.empty() && !nstr.is("Итого"),
            .table = "g2_769",
            .of = scope.of_kind(kind),
            .rows = in_part(2) && of_side(side) && not_computed,
            .rules = {{.when = nstr.length(5), .same = {nstr == code.at(2, 5)}},
                      {.when = !nstr.length(5), .same = {nstr == code}}},
            .columns = {c(2)},
            .adding = Adding::per_rule,
            .conditions = Conditions::in_both,
            .add_names = threshold_of(scope.run.tables, "templ769", 2)};
}

Blocks results_295(const Holders& base) {
    // The part is recognised by a piece of the code, not by the whole code as in the debts above.
    const OfFormula part_1 = kodf.has("295.1") && !nstr.empty(), reference = kodf.has("295.2") && !nstr.empty();
    return {{.formulas = part_1,
             .table = "g1_295",
             .of = base,
             .rules = {{.same = {nstr == text(u"k_name")}, .rows = totals}, {.same = {same_line}}},
             .columns = columns(8, {3, 4, 5, 6, 7}),
             .adding = Adding::per_rule,
             .constant = Constant::zero},
            {.formulas = reference,
             .table = "g2_295",
             .of = base,
             .rules = {{.same = {nstr == text(u"st")}, .rows = totals}},
             .columns = {c(3)},
             .adding = Adding::per_rule,
             .constant = Constant::zero}};
}

// 0503710 or 0503810, whichever the institution keeps.
Blocks closing_710(Scope& scope, const Holders& base) {
    // The digit of the kind gives way to a 0, so "430221730" becomes "030221730" and formula lines
    // can be written without regard to the kind.
    const RowText without_kind([](ConstRow row) { return u'0' + slice(row[col::chet], 2, 8).trimmed(); });
    // The same for the group alone: "430221730" becomes "0302".
    const RowText group_without_kind([](ConstRow row) { return u'0' + slice(row[col::chet], 2, 3); });
    // A line with "Итого" in it is left to the one rule that compares the account as it stands;
    // the other three rules do not apply to it.
    const OfFormula line = !nstr.has("Итого");
    const auto part_1 = [&](const QString& table, const Holders& of, const QString& shown) {
        return Block{.formulas = kodf.is("f_710") && !nstr.empty(),
                     .table = table,
                     .of = of,
                     .rules = {{.when = line, .same = {nstr == without_kind}},
                               {.same = {nstr == account}},
                               {.when = line && nstr.has("*"), .same = {nstr.at(1, 8) == account.at(1, 8)}},
                               {.when = line, .same = {nstr == group_without_kind}}},
                     .columns = columns(2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
                     .adding = Adding::per_rule,
                     .shown_kodf = shown};
    };
    const auto of_code = [](const FormulaRow& formula, ConstRow row) {
        const QString wanted = formula.kod.trimmed(), kosgu = row[TextColumn(u"eco_st")].trimmed();
        if (wanted.isEmpty()) return true;
        // With a star only the first two characters count: "22*" takes both 221 and 226, while
        // "221" takes 221 alone.
        return wanted.contains(u'*') ? wanted.left(2) == kosgu.left(2) : wanted == kosgu;
    };
    const auto part_2 = [&](const QString& table, const Holders& of, const QString& shown) {
        // This is wider than the formulas of the block: rows without a star and the "Итого" rows
        // read nothing here, but zeros_for covers them.
        const OfFormula taken = kodf.is("f_710.2") && !nstr.empty();
        return Block{.formulas = taken && nstr.has("*") && !nstr.has("Итого"),
                     .table = table,
                     .of = of,
                     .rules = {{.same = {nstr.at(1, 8) == account.at(1, 8)}, .also = of_code}},
                     .columns = columns(4, {5}),
                     .adding = Adding::per_rule,
                     .zeros_for = taken,
                     .shown_kodf = shown};
    };
    // Where scope.names says no, the separating table is not read at all and the list stays empty,
    // which leaves all of base to the usual form. The two parts are settled apart, so an
    // institution may have part 1 on one form and part 2 on the other.
    const Holders separate =
        scope.names(u"f_710") ? reporting_on_separate(scope, base, u"klik_710", {c(2), c(3), c(4), c(5)}) : Holders();
    const Holders separate_2 =
        scope.names(u"f_710.2") ? reporting_on_separate(scope, base, u"klik_7103", {c(4), c(5)}) : Holders();
    // Each pair divides base without overlap, so no institution is counted from both forms. The
    // blocks from the separating tables carry their own form code in shown_kodf.
    return {part_1("k_710", without(base, separate), {}), part_1("klik_710", separate, "f_810"),
            part_2("k_7103", without(base, separate_2), {}), part_2("klik_7103", separate_2, "f_8103")};
}

Block obligations_775(Scope& scope, Funding kind, int section) {
    const QString form_code = of_kind("f_775.", kind) + u'.' + QString::number(section);
    const OfFormula taken = kodf.is(form_code) && !nstr.empty();
    // Section 4 reads its "Итого" rows too. In the other sections such rows read nothing, although
    // zeros_for still covers them.
    Block block{.formulas = section == 4 ? taken : taken && !nstr.is("Итого"),
                .table = u"g%1_775"_s.arg(section),
                .of = scope.of_kind(kind),
                .rows = not_account_total,
                .rules = {{.same = {nstr == account}}},
                .columns = {c(2)},
                .adding = Adding::per_rule,
                .zeros_for = taken};
    if (section <= 2) {
        block.conditions = Conditions::in_both;
        block.add_names = threshold_of(scope.run.tables, "templ775", section);
    } else {
        // A total line that was saved before its lines changed would be stale.
        const Columns recounted = section == 3 ? Columns{c(3), c(4)} : Columns{c(2), c(3)};
        block.prepare = [recounted](Table rows) { return with_fresh_totals(std::move(rows), recounted); };
        // Replaces the single column 2 set above: without a number in ngr, sections 3 and 4 read
        // column 4.
        block.columns = columns(4, {3, 2});
    }
    return block;
}

}  // namespace

// Some of these blocks may have no institutions, since nothing is dropped here; MonthBlocks::all
// passes them through of_existing_kinds with the rest.
Blocks late_institution_forms(Scope& scope) {
    const Holders base = scope.of_kind(Funding::state_assignment);
    Blocks blocks;
    for (const Funding kind : kinds_of_institutions) {
        blocks += {debts_769(scope, kind, u"д"_s), debts_769(scope, kind, u"к"_s), overdue_769(scope, kind, u"д"_s),
                   overdue_769(scope, kind, u"к"_s)};
    }
    blocks += results_295(base);
    blocks += closing_710(scope, base);
    blocks += {{.formulas = kodf.is("f_790") && !nstr.empty(),
                .table = "k_790",
                .of = base,
                .rules = {{.same = {same_line}}},
                .columns = columns(16, {17, 18, 19, 20, 21, 22}),
                .adding = Adding::per_rule},
               {.formulas = kodf.is("f_762") && !nstr.empty(),
                .table = "g_762",
                .of = base,
                .rules = {{.same = {nstr == code}}},
                .columns = {c(5)},
                .adding = Adding::per_rule}};
    // Only these two kinds have a block for 0503766, and its lines are matched by st_name.
    for (const Funding kind : {Funding::other_purposes, Funding::capital_investment}) {
        const QString form_code = of_kind("f_766.", kind);
        blocks.push_back({.formulas = kodf.is(form_code) && !nstr.empty(),
                          .table = "g_766",
                          .of = scope.of_kind(kind),
                          .rules = {{.same = {nstr == text(u"st_name")}}},
                          .columns = columns(5, {4}),
                          .adding = Adding::per_row,
                          .conditions = Conditions::in_evaluation,
                          .zeros_for = placed(form_code)});
    }
    // The section is the outer loop, so every kind of one section is read before the next section
    // begins.
    for (const int section : {1, 2, 3, 4}) {
        for (const Funding kind : kinds_of_institutions) blocks.push_back(obligations_775(scope, kind, section));
    }
    return blocks;
}

}  // namespace zelmina::operands
