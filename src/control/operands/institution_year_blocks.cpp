// The blocks of the control of the institutions' forms between the years. A formula row's `ngod` says whose
// figure it takes: "1" this year's in the report month, "0" last year's December (the opening of this year), "3"
// last year's in the report month. Last year's organisations are read under their own ids, which the map takes to
// this year's.

#include <set>

#include "control/last_year_side.h"
#include "control/operands/institution_forms.h"
#include "table/amounts.h"

namespace zelmina::operands {
namespace {

// `ngod` read as the number it begins with; an empty one is last year's December.
OfFormula period(int number) {
    // The number is captured by value, because the conditions made here live on after the call.
    return OfFormula([number](const FormulaRow& row) { return Decimal::leading(row.ngod).to_int() == number; });
}
const OfFormula now = period(1), at_opening = period(0), a_year_ago = period(3);

// Both ends are included: amounts_from(4, 9) gives the six columns c(4) to c(9). A first number
// above the last gives an empty list.
Columns amounts_from(int first, int last) {
    Columns amounts;
    for (int number = first; number <= last; ++number) amounts.push_back(c(number));
    return amounts;
}

OfRow in_month(int month) {
    return holds(u"month_n", month);
}

// Narrows a finished block to one period and, for last year, to one month's rows. It works on a
// copy and narrows what is already in it, so `zeros_for` has to be set before this call.
Block with_period(Block block, const OfFormula& when, const OfRow& rows = {}) {
    block.formulas = block.formulas && when;
    // Zeros are bound to the same period as figures; otherwise a block of the opening would also
    // claim zeros for rows of other periods. An unset condition stays unset.
    if (block.zeros_for) block.zeros_for = *block.zeros_for && when;
    block.rows = block.rows && rows;
    return block;
}

// The lines of 0503779 that a formula row may name: a bank account of the scheme, or an account of it under the
// kind's digit. Only they get zeros.
OfFormula scheme_accounts_779(const Table& scheme, Funding kind) {
    std::set<QString> keys;
    for (ConstRow line : scheme) {
        const QString bank = line.value(ColumnName(u"bchet")).to_string().trimmed();
        // Left untrimmed, because the slice below counts positions in the text as stored; trimming
        // serves only to tell an empty account.
        const QString chart = line.value(ColumnName(u"chet")).to_string();
        if (!bank.isEmpty()) keys.insert(bank);
        // The digit of the kind takes the place of what stands before the slice, so the same
        // scheme line gives a different key for each kind whose digit differs.
        if (!chart.trimmed().isEmpty()) keys.insert(digit_of(kind) + slice(chart, 2, 5));
    }
    // The keys are copied into the condition, which is used long after the scheme has been walked
    // through.
    return OfFormula([keys](const FormulaRow& row) { return keys.contains(row.nstr.trimmed()); });
}

// The lines of the scheme of 0503768 by number.
OfFormula scheme_lines_768(const Table& scheme) {
    std::set<int> lines;
    for (ConstRow line : scheme) lines.insert(line[col::str_num]);
    return OfFormula(
        [lines](const FormulaRow& row) { return lines.contains(Decimal::leading(row.nstr.trimmed()).to_int()); });
}

// Totals are found by the bank account's text, the other rows by the start of their account. The
// order of the two rules matters: last year's blocks drop the second with pop_back. They also
// dereference `zeros_for`, so it has to be set here in every case.
Block bank_accounts_779(const Holders& of, Funding kind, const OfFormula& in_scheme) {
    return {.formulas = placed(of_kind("f_779.", kind)),
            .table = "g_779",
            .of = of,
            .rows = any_amount({c(3), c(4), c(5), c(6)}),
            .rules = {{.same = {nstr == text(u"bchet")}, .rows = totals},
                      {.same = {nstr == account.at(1, 6)}, .rows = not_computed}},
            .columns = columns(3, {4, 5, 6}),
            .zeros_for = placed(of_kind("f_779.", kind)) && in_scheme};
}

// 0503772 names the kind of support by the first digit of its account, and its section by the code's last digit.
Block accounts_772(const Holders& of, Funding kind, bool third_section, const RowText& key, int column) {
    // The third section lies in a table of its own, so the two choices must not overlap: "f_772.3"
    // belongs to one, and codes that start with "f_772" without ".3" to the other.
    const OfFormula sections = third_section ? kodf.is("f_772.3") : kodf.starts("f_772") && !kodf.has(".3");
    // The formula "f_772.1" takes rows whose `rasdeln` is 1. Without this check the same account
    // in another section of the table would match too.
    const auto of_section = [](const FormulaRow& formula, ConstRow row) {
        return row.get(IntColumn(u"rasdeln")) == formula.kodf.trimmed().right(1).toInt();
    };
    // Lines with "Итого" are kept out, since rows are matched here by account and a total has no
    // single one.
    return {.formulas = sections && nstr.starts(digit_of(kind)) && !nstr.has("Итого"),
            .table = third_section ? "g3_772" : "g_772",
            .of = of,
            .rules = {{.same = {nstr == key}, .also = of_section}},
            .columns = {c(column)}};
}

// Takes one side of the debts, given by `side`, which is both part of the formula's code and the
// value of `dk` in the rows. The caller decides through `long_lines` which lines other than
// three-character ones may be matched.
Block debts_769(const Holders& of, Funding kind, const QString& side, const ColumnMap& amounts,
                const OfFormula& long_lines) {
    const OfRow rows = OfRow([side](ConstRow row) {
        return row[TextColumn(u"dk")].trimmed() == side && row.get(col::rasdel) == 0 &&
               row.get(IntColumn(u"rasdeln")) == 1;
    });
    // The length of `nstr` chooses the rule: "205" is compared with three characters of the row's
    // code, "20531" with five from the same position. The conditions exclude each other, so no
    // formula row falls under both.
    return {.formulas = placed(of_kind("f_769" + side + u'.', kind)),
            .table = "g_769",
            .of = of,
            .rows = rows,
            .rules = {{.when = nstr.length(3), .same = {nstr == code.at(2, 3)}},
                      {.when = !nstr.length(3) && long_lines, .same = {nstr == code.at(2, 5)}}},
            .columns = amounts,
            .conditions = Conditions::in_gathering};
}

// The plain case, where a formula row and a table row meet on the same line number. Callers change
// single fields of the result afterwards, such as the rules, the adding or the zeros.
Block numbered(const QString& code, const QString& table, const Holders& of, const ColumnMap& columns) {
    return {.formulas = placed(code),
            .table = table,
            .of = of,
            .rules = {{.same = {same_line}}},
            .columns = columns,
            .adding = Adding::per_row};
}

// Each institution's balance, or its separating balance where it has figures in it.
Blocks balances_730(Scope& scope, ControlTables& tables, const Holders& base, const Columns& filled,
                    const ColumnMap& columns, const OfRow& rows) {
    std::vector<int> ids;
    for (const Organisation* one : base) ids.push_back(one->id);
    std::set<int> separate;
    // The separating table is read only if some formula asks for this form. Otherwise the set
    // stays empty and every institution counts as usual.
    if (scope.names(u"f_730")) {
        for (ConstRow row : tables.saved(u"k_830", ids)) {
            // Rows alone are not enough: an institution whose k_830 has only empty figures keeps
            // its balance from k_730. The month condition is part of the test, so figures of
            // another month do not move it either.
            if (rows(row) && has_amounts(row, filled)) separate.insert(row[col::org_id]);
        }
    }
    Holders usual, separating;
    // Each institution lands in exactly one list, so its balance is not taken from both tables.
    for (const Organisation* one : base) (separate.contains(one->id) ? separating : usual).push_back(one);
    const auto block = [&](const QString& table, const Holders& of, const QString& shown) {
        return Block{.formulas = placed("f_730"),
                     .table = table,
                     .of = of,
                     .rows = rows,
                     .rules = {{.same = {nstr == text(u"str_kod")}}},
                     .columns = columns,
                     .adding = Adding::per_row,
                     .shown_kodf = shown};
    };
    return {block("k_730", usual, {}), block("k_830", separating, "f_830")};
}

// The same division as for the balances, but decided by g_830. An institution may therefore be
// separating here and usual there.
Blocks references_730(Scope& scope, ControlTables& tables, const Holders& base, const Columns& filled,
                      const ColumnMap& columns, const OfRow& rows) {
    std::vector<int> ids;
    for (const Organisation* one : base) ids.push_back(one->id);
    std::set<int> separate;
    if (scope.names(u"s_730")) {
        for (ConstRow row : tables.saved(u"g_830", ids)) {
            if (rows(row) && has_amounts(row, filled)) separate.insert(row[col::org_id]);
        }
    }
    Holders usual, separating;
    for (const Organisation* one : base) (separate.contains(one->id) ? separating : usual).push_back(one);
    Block block = numbered("s_730", "g_730", usual, columns), other = numbered("s_730", "g_830", separating, columns);
    // Both blocks get the condition that was used for the division, so they read the same rows
    // that were tested.
    block.rows = other.rows = rows;
    other.shown_kodf = "s_830";
    return {block, other};
}

// The sign of a line is that of this year's scheme, found by `keys`.
Block cash_flows_723(ControlTables& this_years, const Holders& base, std::vector<SchemeKey> keys) {
    Block block = numbered("f_723.1", "k_723", base, columns(4, {5}));
    // The scheme comes from the tables passed in, which are this year's even when `base` holds
    // last year's organisations.
    block.prepare = with_scheme_cell(this_years, "templ723", std::move(keys), "znak");
    block.conditions = Conditions::in_gathering;
    return block;
}

}  // namespace

Blocks institution_blocks_now(Scope& scope) {
    ControlTables& tables = scope.run.tables;
    // The base organisations: of the state assignment, or the organisation chosen where its INN has none.
    Holders base;
    for (const Organisation* one : scope.participants) {
        if (std::ranges::find(scope.run.strid, one->id) != scope.run.strid.end()) base.push_back(one);
    }
    Blocks blocks;
    for (const Funding kind : kinds_of_institutions) {
        // The scheme is loaded only when a formula names the form; without such a formula the
        // condition has nothing to decide.
        const OfFormula in_scheme =
            scope.names(u"f_779") ? scheme_accounts_779(tables.whole(u"templ779"), kind) : OfFormula();
        blocks.push_back(with_period(bank_accounts_779(scope.of_kind(kind), kind, in_scheme), now));
    }
    // 0503772 reads its period as text.
    for (const Funding kind : kinds_of_institutions) {
        // This year's figure stands in c(2), in the third section in c(5). The blocks of last year
        // read c(3) and c(6) instead.
        blocks.push_back(with_period(accounts_772(scope.of_kind(kind), kind, false, account, 2), ngod.is("1")));
        blocks.push_back(with_period(accounts_772(scope.of_kind(kind), kind, true, account, 5), ngod.is("1")));
    }
    for (const Funding kind : {Funding::own_income, Funding::state_assignment, Funding::other_purposes}) {
        Block changes{.formulas = placed(of_kind("f_773.", kind)),
                      .table = "g_773",
                      .of = scope.of_kind(kind),
                      .rules = {{.same = {nstr == text(u"str_kod")}}},
                      .columns = columns(3, {4, 5}),
                      .adding = Adding::per_row};
        blocks.push_back(with_period(changes, now));
    }
    ColumnMap debts{c(2)};
    debts.with_range(3, 14);
    for (const Funding kind : kinds_of_institutions) {
        for (const QString& side : {u"д"_s, u"к"_s}) {
            blocks.push_back(with_period(debts_769(scope.of_kind(kind), kind, side, debts, OfFormula()), now));
        }
    }
    for (Block& block : balances_730(scope, tables, base, {c(3), c(4), c(5)}, columns(3, {4, 5, 6}), {})) {
        blocks.push_back(with_period(block, now));
    }
    for (Block& block : references_730(scope, tables, base, {c(4), c(5), c(6)}, columns(4, {5, 6, 7}), {})) {
        blocks.push_back(with_period(block, now));
    }
    blocks.push_back(with_period(numbered("f_776", "g_776", base, columns(3, {4, 5})), now));
    blocks.push_back(with_period(numbered("f_790", "k_790", base, {c(17)}), now));
    blocks.push_back(with_period(cash_flows_723(tables, base, {{"str_num1", "str_num1"}}), now));
    for (const Funding kind : kinds_of_institutions) {
        Block assets = numbered(of_kind("f_768.", kind), "g_768", scope.of_kind(kind), {c(4)});
        // Set before with_period, which then limits the zeros to this year as well.
        if (scope.names(u"f_768")) assets.zeros_for = assets.formulas && scheme_lines_768(tables.whole(u"templ768"));
        blocks.push_back(with_period(assets, now));
    }
    return of_existing_kinds(std::move(blocks));
}

// Every table here is last year's, except the scheme that gives the cash flows their sign. Rows of
// December go with `ngod` "0", rows of the report month with "3"; a block that mixed the two would
// take the wrong month's figure.
Blocks institution_blocks_of_last_year(Scope& scope, const LastYearSide& last) {
    ControlTables& tables = last.tables;
    const OfRow december = in_month(12), same_month = in_month(scope.run.month);
    const auto of_kind_last_year = [&](Funding kind) { return last.of_kinds({scope.run.kinds.plat_mark(kind)}); };
    const Holders base = of_kind_last_year(Funding::state_assignment);
    Blocks blocks;

    const ColumnMap closing_debts = columns(9, {10, 11});
    for (const Funding kind : kinds_of_institutions) {
        for (const QString& side : {u"д"_s, u"к"_s}) {
            const Holders of = of_kind_last_year(kind);
            blocks.push_back(with_period(debts_769(of, kind, side, closing_debts, OfFormula()), at_opening, december));
            // In the report month the longer lines are limited to five characters, while the
            // December block above sets no such limit. Three-character lines are matched in both.
            blocks.push_back(
                with_period(debts_769(of, kind, side, closing_debts, nstr.length(5)), a_year_ago, same_month));
        }
    }
    const OfFormula opening_text = ngod.is("0");  // as this year's
    const RowText last_nine = code.last(9);
    for (const Funding kind : kinds_of_institutions) {
        const Holders of = of_kind_last_year(kind);
        blocks.push_back(with_period(accounts_772(of, kind, false, last_nine, 3), opening_text, december));
        // Section 3 has a table of its own, in this year's layout.
        blocks.push_back(with_period(accounts_772(of, kind, true, account, 6), opening_text, december));
    }
    for (const Funding kind : {Funding::temporary_disposal, Funding::state_assignment, Funding::other_purposes}) {
        const OfFormula in_scheme =
            scope.names(u"f_779") ? scheme_accounts_779(tables.whole(u"templ779"), kind) : OfFormula();
        Block accounts = bank_accounts_779(of_kind_last_year(kind), kind, in_scheme);
        // Copied before either block is narrowed, so that the conditions of one do not end up in
        // the other.
        Block year_ago = accounts;
        accounts.formulas = accounts.formulas && at_opening;
        // Wider than the block's figures: zeros go to every period but this year's. A row with
        // `ngod` "3" thus gets its zero from this block, which is why with_period is not used.
        accounts.zeros_for = *accounts.zeros_for && !now;
        accounts.rows = accounts.rows && december;
        // Of last year's report month only the totals of the bank accounts.
        year_ago.formulas = year_ago.formulas && a_year_ago;
        // Holds for no row, as the December block already covers the zeros of this period.
        year_ago.zeros_for = OfFormula([](const FormulaRow&) { return false; });
        year_ago.rows = year_ago.rows && same_month;
        // Removes the rule for rows that are not computed, which has to be the last one in
        // bank_accounts_779.
        year_ago.rules.pop_back();
        blocks += {accounts, year_ago};
    }
    for (const Funding kind : kinds_of_institutions) {
        // A formula row with a code takes part only when its own `suma` is not 0; one without a
        // code passes regardless.
        const auto with_amount = [](const FormulaRow& formula, ConstRow) {
            return formula.kod.trimmed().isEmpty() || formula.suma != 0;
        };
        Block plan{.formulas = placed(of_kind("f_737.", kind)) && a_year_ago,
                   .table = "k_737",
                   .of = of_kind_last_year(kind),
                   .rows = same_month && any_amount({c(5), c(6), c(7), c(9)}),
                   .rules = {{.when = kod.empty(), .same = {same_line}},
                             {.when = !kod.empty(), .same = {same_line, kod == text(u"str_kod")}, .also = with_amount}},
                   .columns = columns(5, {6, 7, 9}),
                   // A condition leaves out rows of the line, and what passes is summed.
                   .adding = Adding::rows_summed,
                   .conditions = Conditions::in_gathering,
                   .zeros_for = placed(of_kind("f_737.", kind)) && !now};
        blocks.push_back(plan);
    }
    blocks.push_back(with_period(numbered("f_776", "g_776", base, columns(3, {4, 5})), at_opening, december));
    blocks.push_back(with_period(numbered("f_790", "k_790", base, {c(20)}), at_opening, december));
    // Last year's lines keep their sign only where this year's scheme still has the line under the same number,
    // code and name.
    const std::vector<SchemeKey> same_line_as_now{
        {"str_num", "str_num"}, {"str_kod", "str_kod"}, {"k_name", "k_name", 80}};
    // This year's tables are passed on purpose: `tables` is last year's here, and its scheme would
    // give last year's sign.
    blocks.push_back(with_period(cash_flows_723(scope.run.tables, base, same_line_as_now), a_year_ago, same_month));
    Block disbursements = numbered("f_723.4", "k2_723", base, {c(7)});
    // The list is replaced, not extended. With the rule by line number left in, a formula row
    // would match the line's rows whatever their `eco_st`.
    disbursements.rules = {{.same = {same_line, kod == text(u"eco_st")}}};
    disbursements.adding = Adding::summed;
    blocks.push_back(with_period(disbursements, a_year_ago, same_month));
    // December is given to the function itself, not to with_period. Otherwise figures of some
    // other month in g_830 would make an institution separating, and its December row in g_730
    // would be lost.
    for (Block& block : references_730(scope, tables, base, amounts_from(4, 9), columns(8, {9, 10, 11}), december)) {
        blocks.push_back(with_period(block, at_opening));
    }
    // The test for figures covers c(4) to c(10), more than the columns compared, so a balance
    // filled only in c(4) still counts as separating.
    for (Block& block : balances_730(scope, tables, base, amounts_from(4, 10), columns(7, {8, 9, 10}), december)) {
        blocks.push_back(with_period(block, at_opening));
    }
    for (const Funding kind : kinds_of_institutions) {
        Block assets = numbered(of_kind("f_768.", kind), "g_768", of_kind_last_year(kind), {c(11)});
        if (scope.names(u"f_768")) assets.zeros_for = assets.formulas && scheme_lines_768(tables.whole(u"templ768"));
        blocks.push_back(with_period(assets, at_opening, december));
    }
    return of_existing_kinds(std::move(blocks));
}

}  // namespace zelmina::operands
