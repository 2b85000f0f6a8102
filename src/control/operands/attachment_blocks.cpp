// The operands of the attachments to the explanatory note. None of them is reported monthly.

#include "control/operands/scope.h"
#include "table/amounts.h"

namespace zelmina::operands {
namespace {

// Overwrites `due` in all the blocks given, so blocks with different terms must be marked before
// they are joined.
Blocks due_when(bool due, Blocks blocks) {
    for (Block& block : blocks) block.due = due;
    return blocks;
}

// A form that the funds in temporary disposal keep apart, under a form code of their own.
// When no participant has such funds, their operands are zeros all the same.
Blocks with_temporary_funds(const Scope& scope, const OfFormula& of_base, const OfFormula& of_temporary, Block block) {
    // The given block is a pattern: its `formulas`, `of` and `zeros_for` are replaced in both
    // copies, which is why callers leave `formulas` empty. A formula with a blank `nstr` or with
    // "Итого" can still find rows, but gets no zero when it finds none.
    const OfFormula is_operand = !nstr.empty() && !nstr.is("Итого");
    Block temporary = block;
    block.formulas = of_base;
    block.of = scope.base;
    block.zeros_for = of_base && is_operand;
    temporary.formulas = of_temporary;
    temporary.of = scope.temporary;
    temporary.zeros_for = of_temporary && is_operand;
    // Zeros go to the block's own organisations by default, and here there are none. The last
    // participant stands in for them, which needs a list of participants that is not empty.
    if (scope.temporary.empty()) temporary.zeros_to = Holders{scope.participants.back()};
    return {block, temporary};
}

Blocks balance_changes_173(const Scope& scope) {
    // An account that contains "итого" is compared whole; others are cut to their first 9
    // characters, so one formula line gathers all accounts that begin alike.
    const RowText group([](ConstRow row) {
        const QString chet = row[col::chet];
        return chet.contains(u"итого") ? chet : chet.left(9);
    });
    Blocks blocks = with_temporary_funds(scope, kodf.has("f_173.1"), kodf.has("f_173t.1"),
                                         {.formulas = {},
                                          .table = "g_173",
                                          .rules = {{.same = {nstr == account}}, {.same = {nstr == printed_line}}},
                                          .columns = ColumnMap{c(4)}.with_range(1, 9),
                                          .adding = Adding::per_row,
                                          .conditions = Conditions::in_gathering,
                                          .constant = Constant::zero});
    // With `per_rule`, all rows that a rule finds make one operand with their sum, unlike the
    // first section, where each row makes its own. The group rule also needs the section, held in
    // `suma`, to equal `rasdel`.
    return blocks += with_temporary_funds(
               scope, kodf.has("f_173.2"), kodf.has("f_173t.2"),
               {.formulas = {},
                .table = "g2_173",
                .rules = {{!nstr.empty(), {nstr == group, suma == number(u"rasdel")}}, {.same = {same_line}}},
                .columns = {c(2)},
                .adding = Adding::per_rule,
                .constant = Constant::zero});
}

// A formula of section 0 is matched by account alone, whatever the row's `rasdel`. For any other
// section, `suma` must equal `rasdel` as well: with 2 in `suma`, a row of section 3 is not found.
Blocks cash_balances_178(const Scope& scope) {
    return with_temporary_funds(scope, form("f_178"), form("f_178t"),
                                {.formulas = {},
                                 .table = "g_178",
                                 .rules = {{.same = {nstr == text(u"bchet")}},
                                           {section(0), {nstr == account}},
                                           {!section(0), {nstr == account, suma == number(u"rasdel")}}},
                                 .columns = ColumnMap{c(3)}.with({4, 5, 6}),
                                 .adding = Adding::per_row});
}

Blocks quarterly_attachments(const Scope& scope) {
    // These forms have lines called "Итого", and their constants mean nothing.
    const auto plain = [&](const OfFormula& formulas, const QString& table, const ColumnMap& columns,
                           std::vector<Rule> rules, const OfRow& rows = {}) {
        // Rows may belong to all of `scope.base`, while zeros are made for `scope.chosen_base`. An
        // organisation outside the latter shows up only when it has matching rows.
        return Block{.formulas = formulas,
                     .table = table,
                     .of = scope.base,
                     .rows = rows,
                     .rules = std::move(rules),
                     .columns = columns,
                     .constant = Constant::zero,
                     .zeros_to = scope.chosen_base};
    };
    // Used as the only test of a rule without `same`: such a rule pairs each of its formulas with
    // each row, and this then keeps the pairs where `nstr` is a part of the row's code.
    const auto occurs_in_code = [](const FormulaRow& formula, ConstRow row) {
        return occurs(nstr(formula), code(row));
    };
    // Lines of 172.4 are read from `g4_172` below, so they are taken out of the general 172 block;
    // otherwise both blocks could make operands for them.
    const OfFormula of_guarantees = any_line_of("172.4");
    // In 171 and 172 a short `nstr` is compared with the beginning of the account on detail rows,
    // five characters long or, in 171, also six. A full `nstr` reads the saved total row. Rules
    // are not alternatives: when two of them find rows, both make operands.
    return {
        {.formulas = form("f_164"),
         .table = "g_164",
         .of = scope.base,
         .rows = totals,
         .columns = ColumnMap{c(5)}.with({3, 7}),
         .conditions = Conditions::in_both,
         .constant = Constant::zero},
        {.formulas = form("f_168"),
         .table = "g_268",
         .of = scope.base,
         .rules = {{.same = {nstr == text(u"str_voc"), suma == number(u"rasdel")}}},
         .columns = ColumnMap{c(4)}.with_range(5, 11),
         .conditions = Conditions::in_both},
        plain(any_line_of("172") && !of_guarantees, "g_172", ColumnMap{c(2)}.with({3}),
              {{{}, {nstr == account.at(1, 5)}, details},
               {{}, {nstr == account, kodf.last(1) == text(u"rasdeln")}, totals}},
              !holds(u"rasdeln", 3)),
        // Section 4 of 0503172, the guarantees: "Строки" are its lines together, "Всего" its saved total line.
        plain(of_guarantees, "g4_172", ColumnMap{c(3)}.with({4}),
              {{nstr.is("Строки"), {}, details}, {{}, {nstr == text(u"c2")}, totals}}),
        plain(any_line_of("171"), "g_171", {c(2)},
              {{{}, {nstr == account.at(1, 5)}, details},
               {{}, {nstr == account.at(1, 6)}, details},
               {{}, {nstr == account}, totals}}),
        plain(any_line_of("162"), "g_162", ColumnMap{c(5)}.with({7}), {{.also = occurs_in_code}}),
        plain(any_line_of("296.1"), "g1_296", ColumnMap{c(8)}.with_range(3, 7),
              {{{}, {nstr == text(u"k_name")}, totals}, {.same = {same_line}}}),
        plain(any_line_of("296.2"), "g2_296", {c(3)}, {{{}, {nstr == text(u"st")}, totals}}),
        plain(any_line_of("f_161"), "g_161", ColumnMap{c(3)}.with({4}), {{.same = {same_line}}}),
    };
}

Blocks annual_attachments(const Scope& scope) {
    // The line "Всего" of sections 3 and 4 may be saved without columns 3 and 4, or before a line was typed: those
    // two are read as the sums of the detail lines, and column 2 as it was saved.
    const std::function<Table(Table)> fresh_totals = [](Table rows) {
        return with_fresh_totals(std::move(rows), {c(3), c(4)});
    };
    // Parts 1 and 2 read column 2 as it was saved and test conditions while rows are gathered.
    // Parts 3 and 4 read columns 2 to 4 after the totals are renewed, with column 4 as the
    // default, and their conditions are not tested at all.
    const auto obligations = [&](int part) {
        const bool is_unfulfilled = part <= 2;
        // In parts 1 to 3 a line "Итого" meets no rule, so it can get a zero but no amount from
        // the form. Part 4 has no such limit, and the line is looked up like any other.
        const OfFormula read = part == 4 ? OfFormula() : !nstr.is("Итого");
        return Block{.formulas = any_line_of(QString("f_175.%1").arg(part)),
                     .table = QString("g%1_175").arg(part),
                     .of = scope.chosen_base,
                     .prepare = is_unfulfilled ? nullptr : fresh_totals,
                     .rows = not_account_total,
                     .rules = {{read, {nstr == account}}},
                     .columns = is_unfulfilled ? ColumnMap{c(2)} : ColumnMap{c(4)}.with({2, 3}),
                     .conditions = is_unfulfilled ? Conditions::in_gathering : Conditions::nowhere};
    };
    // For f_174 the first three characters of the code are left out: 17 characters from the fourth
    // on must agree, together with the section in `suma`. For f_190 only labels of three
    // characters are looked up, against `str_num`.
    return {{.formulas = any_line_of("f_174"),
             .table = "g_174",
             .of = scope.chosen_base,
             .rules = {{.same = {suma == number(u"rasdel"), nstr.at(4, 17) == code.at(4, 17)}}},
             .columns = ColumnMap{c(4)}.with({6, 7, 8})},
            obligations(1),
            obligations(2),
            obligations(3),
            obligations(4),
            {.formulas = kodf.is("f_190") && !nstr.empty(),
             .table = "k_190",
             .of = scope.chosen_base,
             .rules = {{nstr.length(3), {nstr == text(u"str_num")}}},
             .columns = ColumnMap{c(16)}.with_range(17, 22)}};
}

// The lines of 0503169 that hold amounts, and each detail line outside account 401 once more under the code "Всего".
Table with_side_totals(Table rows) {
    // `c55` and `c77` count as amounts too: a row with nothing but these must stay, because the
    // columns "5" and "7" of the formulas are read from them.
    Columns amounts{c(55), c(77)};
    for (int number = 2; number <= 14; ++number) amounts.push_back(c(number));
    rows = rows.filter(holds(u"rasdeln", 1) && any_amount(amounts));
    // The detail rows are copied to a table of their own before the code is overwritten, so the
    // originals keep their accounts. A formula line "Всего" finds the copies through the rule that
    // compares `nstr` with the whole code.
    Table debts = rows.filter(details && !code.at(2, 1).is("4"));
    debts.fill(col::kod, "Всего");
    rows.append(debts);
    return rows;
}

}  // namespace

Blocks attachments(const Scope& scope) {
    Blocks blocks = quarterly_attachments(scope);
    blocks += balance_changes_173(scope);
    blocks += cash_balances_178(scope);
    // This has to come before the annual blocks are added: it sets `due` on every block in the
    // list, and would otherwise make the annual ones due in each report that is not monthly.
    blocks = due_when(!scope.monthly(), std::move(blocks));
    return blocks += due_when(scope.annual(), annual_attachments(scope));
}

Block debts_169(const Scope& scope) {
    // Here `kod` of the form is the account, and `kodbk` the code of the budget classification.
    const RowText bk = text(u"kodbk");
    // The first character of the account is skipped. For an account "120531000" the group is "205"
    // and the longer form "20531", which is why the rules ask for an `nstr` of three or five
    // characters.
    const Same in_group = nstr == code.at(2, 3), on_account = nstr == code.at(2, 5);
    const Same in_section = suma == number(u"rasdell");
    const OfFormula group = nstr.length(3), whole = nstr.length(5), any_section = section(0);
    // Each rule whose first test passes is used, not just the first such rule. Asterisks in `kod`
    // shorten the comparison with `kodbk`: "2**" compares character 18 alone, "24*" characters 18
    // and 19. The test of the second character keeps "2**" out of the rule for "24*", whose
    // comparison would look for a literal asterisk.
    std::vector<Rule> rules{
        {group && kod.empty() && any_section, {in_group}, details},
        {whole && kod.empty() && any_section, {on_account}, details},
        {group && kod.empty() && !any_section && !coment.has("ВР"), {in_group, in_section}, details},
        {whole && kod.empty() && !any_section, {on_account, in_section}, details},
        {whole && kod.length(3) && (any_section || kodf.is("f_169к")), {on_account, kod == bk.at(18, 3)}, details},
        {whole && kod.length(3) && section(1), {on_account, kod == bk.at(4, 3)}, details},
        {kod.empty(), {nstr == code}},
        {!kod.empty() && section(1), {nstr == code, kod == bk.at(18, 3)}},
        {whole && !kod.empty(), {on_account, kod.at(4, 14) == bk.at(4, 14)}, details},
        {group && kod.length(3) && kod.has("**") && any_section, {in_group, kod.at(1, 1) == bk.at(18, 1)}, details},
        {group && kod.length(3) && kod.has("*") && !kod.at(2, 1).is("*") && any_section,
         {in_group, kod.at(1, 2) == bk.at(18, 2)},
         details},
        {whole && kod.length(5) && section(2), {on_account, kod == bk.at(13, 5)}, details},
        {whole && kod.length(5) && section(1), {on_account, kod == bk.at(4, 5)}, details},
    };
    // Common to all rules: the last letter of `kodf`, "д" or "к", must equal the row's `dk`.
    // Without it, debts of both sides would meet in one operand.
    for (Rule& rule : rules) rule.same.push_back(kodf.last(1) == text(u"dk"));

    // The limit comes from section 2 of the scheme, or is 0 when that has none. Gathering calls
    // this only if a formula taken by the block has a condition. The run is held by reference and
    // must outlive the block.
    const auto add_threshold = [&run = scope.run](Names& names) {
        const Table& scheme = run.tables.whole(u"templ69");
        names.set("vvlim", scheme.first(AmountColumn(u"limit"), holds(u"rasdeln", 2)).value_or(0));
    };
    // Texts are looked up before numbers, so "5" reads `c55` and "5д" reads `c5`, though both
    // begin with the same number. Amounts come from all participants, but zeros go only to
    // `scope.base`. `zeros_for` is a test of its own: a formula that only it accepts gets zeros
    // and no amounts.
    return {
        .formulas = form("f_169д") || form("f_169к"),
        .table = "g_169",
        .due = !scope.monthly(),
        .of = scope.participants,
        .prepare = with_side_totals,
        .rules = rules,
        .columns =
            ColumnMap{c(2), {}, {{"5д", c(5)}, {"7д", c(7)}, {"5", c(55)}, {"7", c(77)}}}.with({3, 4, 6}).with_range(
                8, 14),
        .conditions = Conditions::in_both,
        .add_names = add_threshold,
        .zeros_to = scope.base,
        .zeros_for = any_line_of("f_169") && !nstr.is("Итого")};
}

}  // namespace zelmina::operands
