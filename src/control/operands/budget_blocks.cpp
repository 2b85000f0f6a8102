// The table of blocks of the budget reports' run, with the blocks of the statements.

#include "control/operands/scope.h"
#include "table/lookup.h"

namespace zelmina::operands {
namespace {

// A form whose operands are its lines, by their numbers.
Block statement(const Scope& scope, const QString& code, const QString& table, bool due, const ColumnMap& columns) {
    // A monthly run makes the block not due, whatever the caller passes. No rules are given, so
    // the default, the same line, applies.
    return {.formulas = form(code),
            .table = table,
            .due = due && !scope.monthly(),
            .of = scope.base,
            .columns = columns,
            .adding = Adding::per_row,
            .conditions = Conditions::in_both};
}

Block balance(const Scope& scope, const QString& code, const QString& table, bool due) {
    return statement(scope, code, table, due, ColumnMap{c(3)}.with_range(4, 8));
}

// The formulas stay those of `f_130` even when the rows come from `k_230` and are shown as
// `f_230`. `block.due` is tested first, so that nothing is asked about `k_230` for a block that is
// not due.
Block balance_130(const Scope& scope) {
    Block block = balance(scope, "f_130", "k_130", scope.has_digit(u'0') || scope.has_digit(u'1'));
    if (block.due && scope.names(u"f_130") && scope.is_in_use(u"k_230", {c(5), c(8)})) {
        block.table = "k_230";
        block.shown_kodf = "f_230";
    }
    return block;
}

Block balance_140(const Scope& scope) {
    Block block = balance(scope, "f_140", "k_140", scope.has_digit(u'2'));
    block.constant = Constant::zero;
    return block;
}

// One digit picks form and table together: with 3, `s_120` is read from `g_120`, otherwise `s_130`
// from `g_130`. Rows are read for the participants, but zeros go to the base; if `zeros_to` were
// left unset, participants without a match would get zeros too.
Block off_balance(const Scope& scope) {
    const QString balance = scope.has_digit(u'3') ? "120" : "130";
    return {.formulas = form("s_" + balance),
            .table = "g_" + balance,
            .due = !scope.monthly(),
            .of = scope.participants,
            .columns = ColumnMap{c(4)}.with({5}),
            .zeros_to = scope.base};
}

Block results_121(const Scope& scope) {
    Block block = statement(scope, "f_121", "k_121", true, ColumnMap{c(4)}.with({5, 6}));
    // This narrows the zeros as well, which follow `formulas` where `zeros_for` is not set: a
    // formula row with "Итого" in its `nstr` gets nothing from this block.
    block.formulas = block.formulas && !nstr.has("Итого");
    return block;
}

Block sources_124(const Scope& scope) {
    // Column 5, executed in all, is the sum of columns 6 and 7.
    Block block = statement(scope, "f_124", "mist_124", scope.has_digit(u'2'), ColumnMap{c(5)}.with({4, 6, 7}));
    // Takes back what statement() has set: `usl00` is tested neither in gathering nor in the
    // evaluation.
    block.conditions = Conditions::nowhere;
    block.constant = Constant::zero;
    return block;
}

Blocks cash_flows_123(const Scope& scope) {
    Block flows = statement(scope, "f_123.1", "m_123", true, ColumnMap{c(4)}.with({5}));
    flows.rules = {{.same = {same_line, kod == text(u"str_kod").at(1, 3)}}};
    // The closure holds the run by reference, so the block must be gathered while the run is
    // alive.
    flows.prepare = [&run = scope.run](Table rows) {
        const ColumnName str_num1(u"str_num1");
        const Table& scheme = run.tables.whole(u"templ23");
        // The saved `znak` is dropped first, so that the one from the scheme stands alone under
        // that name. The left join keeps rows whose `str_num1` the scheme does not have.
        return join(rows.without({col::znak}), {str_num1}, Lookup(scheme.distinct({str_num1}), {str_num1}), {col::znak},
                    Join::left);
    };

    const Same on_line = nstr == text(u"str_voc");
    const OfFormula is_vid = coment.has("(ВР)");
    // The rules exclude each other, so no row counts twice: `kod` "244" is compared with `eco_st`,
    // or with `vid` where the comment has "(ВР)"; "0104" is compared with `rasd`; an empty `kod`
    // takes all detail rows of the line. A `kod` of two characters finds nothing.
    return {flows,
            {.formulas = form("f_123.4"),
             .table = "m2_123",
             .due = flows.due,
             .of = scope.base,
             .rules = {{kod.length(3) && !is_vid, {on_line, kod == text(u"eco_st")}},
                       {kod.empty(), {on_line}, details},
                       {kod.length(3) && is_vid, {on_line, kod == text(u"vid")}},
                       {kod.length(4), {on_line, kod == text(u"rasd")}}},
             .columns = {c(5)},
             .adding = Adding::per_rule,
             .conditions = Conditions::in_both},
            {.formulas = form("f_123.3"), .table = "m3_123", .due = flows.due, .of = scope.base, .columns = {c(5)}}};
}

// Whether the month has 0503387 or the expenses that it is made from.
bool has_execution_data(const Scope& scope) {
    ControlRun& run = scope.run;
    std::vector<int> ids;
    for (const Organisation& one : run.directory.all()) {
        // With `idmy` 0 the whole directory passes this test, otherwise those with the INN
        // `innmy`. The `plat_mark` is required in both cases.
        const bool is_meant = run.request.idmy == 0 || one.inn == run.innmy;
        if (is_meant && one.plat_mark == run.kinds.b_plat_mark()) ids.push_back(one.id);
    }
    // The search ends at the first table with data. Rows of `k_387m` count only with an amount in
    // column 4 or 5; in the other two any saved row is enough.
    return run.tables.saved(u"k_387m", ids).any(any_amount({c(4), c(5)})) ||
           !run.tables.saved(u"kras_127", run.strid0).empty() || !run.tables.saved(u"mras_117", run.strid0).empty();
}

// Without data `of` is empty and no row can match, but `zeros_to` still names the base, so the
// formula rows get zeros, on which `usl00` is not tested.
Block reference_387(const Scope& scope, bool is_present) {
    return {.formulas = form("f_387"),
            .table = "k_387m",
            .of = is_present ? scope.base : Holders(),
            .rules = {{.same = {nstr == text(u"ctr")}}},
            .columns = {c(4), {{25, c(5)}, {6, ColumnName(u"f4")}, {26, ColumnName(u"f5")}}},
            .conditions = is_present ? Conditions::in_both : Conditions::nowhere,
            .constant = Constant::zero,
            .zeros_to = scope.base};
}

// 0503184: an income group by the last three characters of its codes, a line of the scheme by its number, and
// "Строки", the codes of the section that the constant names (1 incomes, 3 sources) together.
Block cash_receipts_184(const Scope& scope) {
    // The constant serves to choose the section for "Строки" and then leaves the operand as zero.
    // An `nstr` of "130" takes the rows whose code ends in 130.
    return {.formulas = form("f_184"),
            .table = "mdoh_184",
            .due = !scope.monthly(),
            .of = scope.chosen_base,
            .rules = {{.same = {nstr == code.last(3)}},
                      {nstr.length(7), {same_line}, totals},
                      {nstr.is("Строки"), {suma == number(u"rasdel")}, details}},
            .columns = {c(4)},
            .constant = Constant::zero};
}

// 0503324: the line "Всего" of a part, its grand total; the lines of a part's articles, under the part's number as the
// constant; and part 1's income groups, by characters 4 to 6 of the income code.
Blocks target_funds_324(const Scope& scope) {
    // These are pointers into the request's own list, which must stay in place as long as the
    // operands are used.
    Holders chosen;
    for (const Organisation& one : scope.run.request.chosen) chosen.push_back(&one);
    // Part 1 is due in a monthly run too, the other parts are not. Zeros go to formula rows whose
    // `nstr` has five characters, the length of "Всего".
    const auto grand_total = [&](int part, const OfRow& line, const ColumnMap& columns) {
        const OfFormula of_part = form(QString("f_324.%1").arg(part));
        return Block{.formulas = of_part,
                     .table = QString("k%1_324").arg(part),
                     .due = part == 1 || !scope.monthly(),
                     .of = scope.base,
                     .rules = {{nstr.is("Всего"), {}, totals && line}},
                     .columns = columns,
                     .zeros_for = of_part && nstr.length(5)};
    };
    // `nstr` is not tested here: form and constant alone select the formula rows, and all detail
    // rows of the part are added up.
    const auto section_total = [&](int part, const ColumnMap& columns) {
        return Block{.formulas = kodf.is(QString("f_324.%1").arg(part)) && section(part),
                     .table = QString("k%1_324").arg(part),
                     .due = !scope.monthly(),
                     .of = chosen,
                     .rules = {{.rows = details}},
                     .columns = columns,
                     .constant = Constant::zero,
                     .shown_nstr = QString("Итого раздел %1").arg(part)};
    };
    // Any other column of part 1 is read as zero.
    const ColumnMap movement = ColumnMap{}.with_range(5, 13);
    // The income groups pass an empty `zeros_to`, so a group that finds no row gets no operand.
    // Leaving it unset would give zeros to all of `chosen`.
    return {grand_total(1, text(u"k_name").is("Движение целевых средств"), movement),
            {.formulas = form("f_324.1") && section(0) && nstr.length(3),
             .table = "k1_324",
             .due = !scope.monthly(),
             .of = chosen,
             .rules = {{{}, {nstr == code.at(4, 3)}, details}},
             .columns = ColumnMap{c(7)}.with({8, 11}),
             .zeros_to = Holders()},
            // Part 2's grand total is the line without a chapter.
            grand_total(2, text(u"adm").empty(), {c(4)}),
            section_total(1, movement),
            section_total(2, {c(4)}),
            section_total(3, {c(4)})};
}

}  // namespace

Blocks budget_report_blocks(Scope& scope) {
    scope.assume_state_assignment();
    // The tables are read only when a formula names one of the two forms; the answer then serves
    // both builders that need it.
    const bool has_data = (scope.names(u"f_387") || scope.names(u"f_737")) && has_execution_data(scope);

    // The order of this list is the order of the operands, since gather() appends them block by
    // block.
    Blocks blocks{results_121(scope),     balance_130(scope), expenses_127(scope), balance_140(scope),
                  settlements_125(scope), sources_127(scope), sources_117(scope)};
    blocks += institution_settlements(scope);
    blocks += {sources_124(scope), balance(scope, "f_120", "k_120", scope.has_digit(u'3')), income_127(scope),
               reference_387(scope, has_data), income_117(scope)};
    blocks += cash_flows_123(scope);
    blocks += {expenses_117(scope)};
    blocks += attachments(scope);
    blocks += institution_reports(scope, has_data);
    blocks += obligations_128(scope);
    blocks += {cash_receipts_184(scope), debts_169(scope)};
    blocks += target_funds_324(scope);
    blocks += {off_balance(scope), annual_income_117(scope)};
    return blocks += closing_110(scope);
}

}  // namespace zelmina::operands
