// The table of blocks of the consolidated report's run. All operands count for the budget code's own organisation.

#include "app/codes.h"
#include "control/operands/scope.h"

namespace zelmina::operands {
namespace {

// In these formulas the relation of a computed side stands in a row "Всего".
OfFormula operand_of(const QString& code) {
    return form(code, "Всего");
}

// A form whose operands are its lines; one that is not saved gives zeros.
Block lines(const Scope& scope, const QString& code, const QString& table, bool due, const ColumnMap& columns) {
    // A line that is found keeps the formula's constant; the zero for a missing one has the
    // constant 0.
    return {.formulas = operand_of(code),
            .table = table,
            .due = due,
            .of = scope.base,
            .columns = columns,
            .adding = Adding::per_row,
            .conditions = Conditions::in_both,
            .constant = Constant::zero_when_missing};
}

// A form whose operands are sums of its rows.
Block sums(const Scope& scope, const OfFormula& formulas, const QString& table, bool due, const ColumnMap& columns,
           std::vector<Rule> rules) {
    // Gathering keeps matches that fail `usl00`; only the evaluation tests it. With the default
    // adding, the rows of a rule are added up before the rules are.
    return {.formulas = formulas,
            .table = table,
            .due = due,
            .of = scope.base,
            .rules = std::move(rules),
            .columns = columns,
            .conditions = Conditions::in_evaluation};
}

// The table of consolidated settlements that goes with a form.
Block settlements_table(const Scope& scope, const QString& number, bool due, int usual_column, const OfRow& rows = {}) {
    return {.formulas = operand_of("t_" + number) && !nstr.has("Всего"),
            .table = "kons_" + number,
            .due = due,
            .of = scope.base,
            .rules = {{{}, {nstr.number() == code.number()}, rows}},
            .columns = ColumnMap{c(usual_column)}.with({5, 8, 9, 10, 12}),
            .adding = Adding::per_row,
            .conditions = Conditions::in_evaluation,
            .zeros_to = Holders()};
}

// Whoever has saved the rows, they count as the own organisation's.
void read_from_everybody(const Scope& scope, Block& block) {
    // `zeros_to` has to be set along with `of`, or every organisation of the directory would be
    // due a zero. The base must not be empty, as its first organisation takes the rows.
    block.of.clear();
    for (const Organisation& one : scope.run.directory.all()) block.of.push_back(&one);
    block.pooled_under = scope.base[0];
    block.zeros_to = scope.base;
}

Blocks settlements(const Scope& scope) {
    const RowText f_chet = text(u"f_chet"), korrch = text(u"korrch");
    // Splits the formula rows between the two blocks: constants from 5 on go to `members`, except
    // the institution marker, which stays with `own` like the smaller ones.
    const OfFormula of_members([](const FormulaRow& row) { return row.suma >= 5 && row.suma != institution_marker; });
    const OfFormula formulas = any_line_of("f_125") && !nstr.has("Всего");
    Block own{.formulas = formulas && !of_members,
              .table = "m_125",
              .of = scope.base,
              .rows = details,
              .rules = {{section(3) && kod.empty(), {nstr == f_chet}},
                        {section(3) && !kod.empty(), {nstr == f_chet, kod == korrch.at(7, 3)}}},
              .columns = {{}, {{7, c(6)}, {8, c(7)}}},
              .conditions = Conditions::in_both};
    // The copy takes over table, columns and conditions; formulas, rules and holders are then
    // replaced. Columns not listed in the map give zero, and `ngr` 7 and 8 read columns 6 and 7.
    Block members = own;
    members.formulas = formulas && of_members;
    members.rules.clear();
    read_from_everybody(scope, members);
    // The own organisation is left out again, so that `members` adds up the rows of the others
    // alone. This must follow read_from_everybody(), which fills the list.
    std::erase_if(members.of, [&](const Organisation* one) { return one->id == scope.base[0]->id; });

    // An `nstr` with an asterisk is compared by its first eight characters: "12055156*" finds
    // 120551561 and 120551562. Without one the whole account must agree.
    for (const bool is_open : {false, true}) {
        const OfFormula shape = is_open ? nstr.has("*") : !nstr.has("*");
        const Same on_account = is_open ? nstr.at(1, 8) == f_chet.at(1, 8) : nstr == f_chet;
        own.rules.push_back({shape && section(1), {on_account, kod.at(4, 3) == code.at(4, 3)}});
        own.rules.push_back({shape && section(2), {on_account}});
        // Here the rows are not added up: each is a match of its own.
        own.rules.push_back(
            {.when = shape && (section(0) || section(institution_marker)), .same = {on_account}, .per_row = true});
        members.rules.push_back({shape, {on_account, suma == number(u"vidb"), kod == code.at(4, 4)}});
    }
    // Done when both lists of rules are complete, since `apart_by` must reach every rule: rows
    // with different `korrch` are kept as separate matches. Zeros are for formula rows of `f_125`
    // itself.
    for (Block* block : {&own, &members}) {
        block->zeros_for = block->formulas && kodf.is("f_125");
        for (Rule& rule : block->rules) rule.apart_by = korrch;
    }
    return {own, members};
}

// A part of 0503317: 1 income, 2 expenses, 3 sources of financing.
Block execution_317(const Scope& scope, int rasdel) {
    // In the code 00001040020400500211 the subsection is "0104" and the ending "211". For
    // expenses, `nstr` "0104" adds up the subsection, with `kod` "211" only its rows with that
    // ending; `nstr` "211" with `kod` "01" takes the ending within the chapter's first two digits.
    const RowText ending = code.at(18, 3), subsection = code.at(4, 4), str317 = number(u"str317");
    const std::map<int, std::pair<QString, std::vector<Rule>>> parts{
        {1,
         {"kdoh_317",
          {{kod.empty(), {nstr == code}},
           {{}, {nstr == ending}, details},
           {!kod.empty(), {nstr.at(4, 3) == code.at(4, 3), kod == ending}, details},
           {kod.empty(), {nstr == code.at(4, 3)}, details},
           {nstr.length(8) && !kod.empty(), {nstr == code.at(1, 8), kod == code.at(12, 2)}, details}}}},
        {2,
         {"kras_317",
          {{{}, {nstr == code}, totals},
           {nstr.length(4) && kod.empty(), {nstr == subsection}, details},
           {nstr.length(4) && !kod.empty(), {nstr == subsection, kod == ending}, details},
           {nstr.length(3) && kod.empty(), {nstr == ending}, details},
           {nstr.length(3) && kod.length(2), {nstr == ending, kod == code.at(4, 2)}, details}}}},
        {3,
         {"kist_317",
          {{.same = {nstr == code, kod.number() == str317}},
           {kod.empty(), {nstr == ending}, details},
           {!kod.empty(), {nstr == ending, kod == subsection}, details},
           {.same = {nstr.number() == str317, kod == code}}}}},
    };
    // `at` throws for a part other than 1, 2 or 3. Both names refer into the local map, so the
    // block has to copy the rules before the function returns.
    const auto& [table, rules] = parts.at(rasdel);
    // The whole text of `ngr` is tried before its number, so "13" reads column 13 but "13к" column
    // 54; "14к" and "15к" follow in 55 and 56, and "26к" begins at 59.
    Block block = lines(scope, "f_317", table, true,
                        ColumnMap{c(6)}
                            .with({7, 10, 13, 14, 15, 19, 20, 23, 26, 27, 28})
                            .with_corrections({13, 14, 15}, 54)
                            .with_corrections({26, 27, 28}, 59));
    // The three parts share the formula rows of `f_317`; the section gives each part its own.
    block.formulas = block.formulas && section(rasdel);
    block.rules = rules;
    // The rows are tested against `usl00` one by one, and only those that pass enter the sum.
    block.adding = Adding::rows_summed;
    block.heeds_abs = rasdel != 1;
    // An operand by a section or by a kind of expenses that finds no line is zero in its own part.
    if (rasdel == 2) block.zeros_keep_constant = nstr.length(4) || (nstr.length(3) && (kod.empty() || kod.length(2)));
    return block;
}

// The consolidated 0503117 by budget level, which was reported until 2015.
Blocks execution_by_level(const Scope& scope) {
    const int year = scope.run.context.year();
    // The line numbers are captured by value, as the filter outlives this call. `ngr` 5 reads
    // `fact`, another number `plan`; a formula row that finds nothing gets no operand.
    const auto part = [&](int rasdel, const QString& table, std::vector<int> line_numbers, std::vector<Same> same) {
        return Block{.formulas = operand_of("f_117СВ") && !nstr.has("Всего") && section(rasdel),
                     .table = table,
                     .due = year < 2016,
                     .of = scope.base,
                     .rows = OfRow([=](ConstRow row) { return std::ranges::count(line_numbers, row[col::str_num]); }),
                     .rules = {{.same = std::move(same)}},
                     .columns = {col::plan, {{5, col::fact}}},
                     .conditions = Conditions::in_evaluation,
                     .zeros_to = Holders()};
    };
    // The expenses are those of lines 20000100 and 27900450: the total of all expenses would count them again.
    return {part(1, "svdoh_117", {vvsdoh45}, {nstr == code}),
            part(2, "svras_117", {20000100, 27900450}, {nstr == expense_code}),
            part(3, "svist_117", {5200010, vvsis520, vvsis700(year), vvsis710(year), vvsis720(year)},
                 {nstr == code, kod.number() == number(u"schem_str")})};
}

// The balance 0503320 with its table of consolidated settlements, and 0503190 on capital construction.
Blocks balance_320(const Scope& scope) {
    const bool annual = scope.annual();
    Block balance =
        lines(scope, "f_320", "k_320", annual,
              ColumnMap{c(5)}.with({6, 9, 12, 13, 14, 18, 19, 22, 25, 26, 27}).with_corrections({25, 26, 27}, 67));
    // Of the lines not found, only those with the `nstr` "const" give a zero.
    balance.zeros_for = balance.formulas && nstr.is("const");
    return {balance, settlements_table(scope, "320", annual, 8, details),
            lines(scope, "f_190", "k_190", annual, ColumnMap{c(16)}.with_range(17, 22))};
}

// The financial results 0503321 and their table of consolidated settlements.
Blocks results_321(const Scope& scope) {
    const bool annual = scope.annual();
    Block results = lines(scope, "f_321", "k_321", annual,
                          ColumnMap{c(7)}.with({6, 10, 13, 14, 15}).with_corrections({13, 14, 15}, 56));
    // Unlike the other forms built by lines(), this one does not drop operands in gathering when
    // `usl00` fails.
    results.conditions = Conditions::in_evaluation;
    return {results, settlements_table(scope, "321", annual, 8)};
}

// The cash flows 0503323 and their analytics.
Blocks cash_flows_323(const Scope& scope) {
    const bool due = scope.run.is_due(u"323");
    Block flows = lines(scope, "f_323.1", "k_323", due,
                        ColumnMap{c(7)}.with({6, 10, 13, 14, 15}).with_corrections({13, 14, 15}, 56));
    // The line alone is not enough here: `kod` must also equal `str_kod`.
    flows.rules = {{.same = {same_line, kod == text(u"str_kod")}}};
    const Same on_line = nstr == text(u"str_voc");
    // The comment decides which column `kod` is compared with, `vid` for "ВР" and `eco_st`
    // otherwise, so one formula row follows one rule.
    return {flows, sums(scope, operand_of("f_323.4"), "k2_323", due,
                        ColumnMap{c(7)}.with({8, 11, 14, 15, 16}).with_corrections({14, 15, 16}, 54),
                        {{!coment.has("ВР"), {on_line, kod == text(u"eco_st")}},
                         {coment.has("ВР"), {on_line, kod == text(u"vid")}}})};
}

Block reference_387(const Scope& scope) {
    Block reference = lines(scope, "f_387", "k_387", true,
                            ColumnMap{c(5)}.with({6, 7, 8, 13, 14, 33, 34}).with_range(19, 28).with_range(39, 44));
    // Replaces the default rule: this table keeps its line in `ctr`.
    reference.rules = {{.same = {nstr == text(u"ctr")}}};
    return reference;
}

Block assets_368(const Scope& scope) {
    // A formula row without `ngr` is left out altogether and gets no zero either.
    Block assets = sums(scope, operand_of("f_368") && !ngr.empty(), "g_468", scope.annual(),
                        ColumnMap{c(3)}.with_range(4, 26), {{.same = {nstr == printed_line}}});
    assets.conditions = Conditions::in_both;
    return assets;
}

Block debt_372(const Scope& scope) {
    // Characters 7 and 8 of the form's code name the part: "f_372.1" gives "1", which must agree
    // with `rasdeln`.
    return sums(scope, any_line_of("f_372"), "g_372", scope.annual(), ColumnMap{c(3)}.with({2}),
                {{.same = {nstr == account.at(1, 5), kodf.at(7, 2) == text(u"rasdeln")}}});
}

Block investments_371(const Scope& scope) {
    // Two ways to find a row: a total row by its whole account, and, except for "Всего", a row by
    // characters 2 to 9 of its account. What both find is added together.
    return sums(scope, any_line_of("f_371"), "g_371", scope.annual(), {c(2)},
                {{{}, {nstr == account}, totals}, {!nstr.is("Всего"), {nstr == account.at(2, 8)}}});
}

Block dividends_374(const Scope& scope) {
    Block dividends = sums(scope, any_line_of("f_374"), "g_374", scope.annual(), ColumnMap{c(4)}.with({6, 7, 8}), {});
    read_from_everybody(scope, dividends);
    // Besides the section, either characters 4 to 20 of the code or the first five letters of the
    // name must agree. The test for blank matters: "Всего" has almost nothing from character 4 on,
    // and a shorter `nstr` would otherwise match every row without a code.
    dividends.rules = {{.same = {suma == number(u"rasdel")}, .also = [](const FormulaRow& formula, ConstRow row) {
                            const QString named_code = slice(formula.nstr, 4, 17);
                            return (!is_blank(named_code) && named_code == slice(row[col::kod], 4, 17)) ||
                                   slice(formula.nstr, 1, 5) == slice(row[col::k_name], 1, 5);
                        }}};
    return dividends;
}

Block execution_364(const Scope& scope) {
    // A formula row "Всего" has no rule here, so it finds nothing and gets a zero.
    return sums(scope, any_line_of("f_364"), "g_364", !scope.monthly(), ColumnMap{c(5)}.with({3}),
                {{!nstr.is("Всего"), {same_line}, totals}});
}

// The two parts of 0503373, on the changes of the balance: each row that a formula row finds is an operand.
Rule by_line_and_kind() {
    return {nstr.length(3), {same_line, kod == text(u"tip")}};
}

Block by_each_row(Block block) {
    // Both settings replace those that sums() leaves, so the block must be finished before it is
    // passed in.
    block.adding = Adding::per_row;
    block.constant = Constant::zero;
    return block;
}

Block changes_373(const Scope& scope) {
    // The two rules exclude each other by the length of `nstr`. "const" meets neither and is left
    // with a zero.
    return by_each_row(
        sums(scope, kodf.is("f_373.1") && nstr.length(3, 254), "g_373", scope.run.is_due(u"373"),
             ColumnMap{c(4)}.with_range(1, 9),
             {{!nstr.length(3) && !nstr.is("const"), {nstr == account, kod == text(u"tip")}}, by_line_and_kind()}));
}

Block changes_by_kind_373(const Scope& scope) {
    const RowText tip = text(u"tip");
    // Without a `kod`, an `nstr` of nine characters is an account and needs a row with an empty
    // `tip`; one of another length must also meet "итого" in the account.
    return by_each_row(
        sums(scope, operand_of("f_373.2") || (kodf.is("f_373.2") && !kod.empty()), "g2_373", scope.annual(), {c(2)},
             {by_line_and_kind(),
              {kod.empty() && nstr.length(9), {nstr == account}, tip.empty()},
              {kod.empty() && !nstr.length(9), {nstr == account}, tip.empty() && account.has("итого")},
              {!kod.empty(), {nstr.at(1, 9) == account.at(1, 9), kod.number() == number(u"str_num"), kod == tip}}}));
}

Block debts_369(const Scope& scope) {
    const ColumnName f_1250(u"f_1250"), f_125(u"f_125");
    const Same on_side = kodf.last(1) == text(u"dk"), on_account = nstr == code.at(2, 5);
    // On the debit side a three-character `kod` is always compared: with characters 4 to 6 of the
    // code in section 1, with 15 to 17 elsewhere. On the credit side section 1 goes by the account
    // alone.
    const OfFormula debit = kodf.is("f_369д"), narrowed = nstr.length(5) && kod.length(3);
    const OfFormula by_ending = narrowed && !section(1);
    // Rows with no amount in these six columns are passed over. "2к" and "4к" read `f_1250` and
    // `f_125`, because the whole text comes before the number.
    return {.formulas = operand_of("f_369д") || operand_of("f_369к"),
            .table = "g_369",
            .due = scope.run.is_due(u"369"),
            .of = scope.base,
            .rows = details && any_amount({c(2), c(3), c(4), c(5), f_1250, f_125}),
            .rules = {{nstr.length(3), {on_side, nstr == code.at(2, 3)}},
                      {nstr.length(5) && (kod.empty() || (!debit && !by_ending)), {on_side, on_account}},
                      {by_ending, {on_side, on_account, kod == code.at(15, 3)}},
                      {narrowed && section(1) && debit, {on_side, on_account, kod == code.at(4, 3)}}},
            .columns = ColumnMap{c(2), {}, {{"2к", f_1250}, {"4к", f_125}}}.with({3, 4, 5}),
            .adding = Adding::per_rule,
            .conditions = Conditions::in_both,
            .zeros_for = any_line_of("f_369")};
}

// Without rows of this form its formulas get no operands, not even zeros.
Block target_funds(const Scope& scope) {
    ControlRun& run = scope.run;
    // Whether detail rows exist must be settled here, because a block that is due would hand out
    // zeros. The table is asked last, after the cheaper tests.
    const bool due = !scope.monthly() && scope.names(u"f_324.1") && run.tables.saved(u"k1_324", run.strid).any(details);
    // Each rule brings its own columns. "Всего" reads 5, 9 and 10 and takes 8 and 11 as zero; an
    // income group reads 7, 8 and 11 and takes 9 and 10 as zero.
    Block block =
        sums(scope, any_line_of("f_324.1"), "k1_324", due, {},
             {{.when = nstr.is("Всего") && !ngr.empty(), .columns = ColumnMap{c(5), {{8, {}}, {11, {}}}}.with({9, 10})},
              {.when = nstr.length(3),
               .same = {nstr == code.at(4, 3)},
               .columns = ColumnMap{c(7), {{9, {}}, {10, {}}}}.with({8, 11})}});
    // Keeps the table's total rows out of the sums, where they would count the details twice.
    block.rows = details;
    block.constant = Constant::zero;
    return block;
}

}  // namespace

// In the order in which the evaluation reads the operands: where a formula has relations on several forms, that of the
// form read first decides.
Blocks consolidated_report_blocks(Scope& scope) {
    // The parts of `f_317` stand apart in this list: income first, sources after the closing of
    // accounts, expenses towards the end. Moving one changes which form is read first.
    Blocks blocks{execution_317(scope, 1)};
    blocks += budget_institutions(scope);
    blocks += {consolidated_closing_310(scope)};
    blocks += execution_by_level(scope);
    blocks += {execution_317(scope, 3)};
    blocks += balance_320(scope);
    blocks += {assets_368(scope), debt_372(scope), changes_by_kind_373(scope), reference_387(scope)};
    blocks += settlements(scope);
    blocks += results_321(scope);
    blocks += {execution_317(scope, 2), settlements_table(scope, "317", true, 5),
               investments_371(scope),  dividends_374(scope),
               execution_364(scope),    debts_369(scope)};
    blocks += cash_flows_323(scope);
    return blocks += {changes_373(scope), target_funds(scope)};
}

}  // namespace zelmina::operands
