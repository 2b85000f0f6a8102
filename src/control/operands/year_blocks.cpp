// The blocks of the control of the budget reports between the years. A formula row's `ngod` says whose figure it
// takes: "1" this year's at the report date, "4" this year's three months earlier, "0" last year's December (the
// opening of this year), "3" last year's at the same date.

#include <QHash>

#include "control/last_year_side.h"
#include "control/operands/scope.h"

namespace zelmina::operands {
namespace {

// Made when asked: `ngod` is a constant of another file, which may not be made yet while this file's constants are.
OfFormula now() {
    return ngod.is("1");
}
OfFormula at_opening() {
    return ngod.is("0");
}
OfFormula a_year_ago() {
    return ngod.is("3");
}

OfRow in_month(int month) {
    return holds(u"month_n", month);
}

const OfRow not_computed = OfRow([](ConstRow row) { return !row.get(col::calc_mark).value_or(false); });

// A form's lines by their numbers.
// `of` are all the organisations whose rows count; the base ones get zeros where they have none.
Block lines(const QString& code, const QString& table, const Holders& of, const ColumnMap& columns) {
    return {.formulas = form(code), .table = table, .of = of, .columns = columns, .adding = Adding::summed};
}

// 0503296's court decisions by their lines. A formula row's condition may leave a row out, and a line whose rows
// are all left out counts as zero.
Block court_decisions_296(const Holders& of, const ColumnMap& columns) {
    Block block = lines("f_296.1", "g1_296", of, columns);
    block.adding = Adding::rows_summed;
    block.conditions = Conditions::in_gathering;
    return block;
}

Holders of_base_kind(const Holders& all, const QString& base) {
    Holders found;
    for (const Organisation* one : all) {
        if (one->plat_mark.trimmed() == base) found.push_back(one);
    }
    return found;
}

// Every organisation gets a zero for every formula row of its blocks.
Blocks with_zeros_for(Blocks blocks, const Holders& base) {
    for (Block& block : blocks) {
        if (!block.zeros_to) block.zeros_to = base;
    }
    return blocks;
}

Block accounts(const QString& code, const QString& table, const Holders& of, const ColumnMap& columns) {
    Block block = lines(code, table, of, columns);
    block.rules = {{.same = {nstr == account}}};
    block.rows = not_computed;
    return block;
}

// 0503168's lines stand in the section that the formula's constant names. This year's are found by their printed
// code (`str_voc`), last year's by their number (`str_num`), so that a formula row names last year's line as "10" or
// "010" alike.
enum class LineKey { printed, number };

Block property_168(const Holders& of, int column, LineKey key) {
    const Same on_line = key == LineKey::printed ? nstr == text(u"str_voc") : same_line;
    return {.formulas = form("f_168"),
            .table = "g_268",
            .of = of,
            .rules = {{.same = {on_line, suma == number(u"rasdel")}}},
            .columns = {c(column)}};
}

// 0503324's part 1 by the total line of the target funds' movement, which the form saves as a computed row.
Block target_funds_324(const Holders& of, int column) {
    const OfRow movement =
        OfRow([](ConstRow row) { return row[TextColumn(u"k_name")].trimmed() == u"Движение целевых средств"; });
    return {.formulas = form("f_324.1"),
            .table = "k1_324",
            .of = of,
            .rows = movement,
            .rules = {{.same = {},
                       .rows = {},
                       .also = [](const FormulaRow& formula, ConstRow) { return formula.nstr.trimmed() == u"Всего"; }}},
            .columns = {c(column)}};
}

// 0503169's part 1 by the account's synthetic digits, and by the kind of expense (the last three characters of the
// budget code) where the formula names one. The sections of an account and code are added up first, and a formula
// row's condition is tested on each such line before the lines that pass are added up.
Block debts_169(const QString& side, const Holders& of, ColumnMap columns) {
    const auto account_digits = [](int length) {
        return RowText([length](ConstRow row) { return row[col::kod].mid(1, length); });
    };
    const auto with_group = [](const FormulaRow& formula, ConstRow row) {
        return formula.kod.trimmed().isEmpty() || slice(row[TextColumn(u"kodbk")], 18, 3) == formula.kod.trimmed();
    };
    const OfRow of_part = OfRow([side](ConstRow row) {
        return row.get(IntColumn(u"rasdeln")) == 1 && row[TextColumn(u"dk")].trimmed() == side &&
               row.get(col::rasdel) != 2;
    });
    const std::function<Table(Table)> by_account_and_code = [of_part](Table rows) {
        return rows.filter(of_part && not_computed)
            .sum_by({col::org_id, col::month_n, col::kod, ColumnName(u"kodbk"), ColumnName(u"dk"), col::rasdel});
    };
    return {.formulas = kodf.has("f_169" + side) && !nstr.empty() && !nstr.has("Итого"),
            .table = "g_169",
            .of = of,
            .prepare = by_account_and_code,
            .rules = {{nstr.length(5), {nstr == account_digits(5)}, {}, with_group},
                      {nstr.length(3), {nstr == account_digits(3)}}},
            .columns = std::move(columns),
            .adding = Adding::rows_summed,
            .conditions = Conditions::in_gathering};
}

// A form that keeps the funds in temporary disposal apart, under a code of their own: the block of the base kind's
// figures and that of theirs, this year's at the report date. Without such funds the second one gives nothing.
Blocks of_both_kinds(const Scope& scope, Block block, const OfFormula& of_base, const OfFormula& of_temporary) {
    Block temporary = block;
    block.formulas = of_base && now();
    block.of = scope.base;
    temporary.formulas = of_temporary && now();
    temporary.of = scope.of_kind(Funding::temporary_disposal);
    temporary.zeros_to = temporary.of;
    return {block, temporary};
}

// 0503173's changes of the balance's currency by the balance's lines, and 0503178's cash by its accounts.
Blocks attachments_of_both_kinds(const Scope& scope) {
    Blocks blocks =
        of_both_kinds(scope, {.table = "g_173", .columns = ColumnMap{c(3)}.with({4, 5}), .adding = Adding::per_row},
                      form("f_173.1"), form("f_173t.1"));
    Blocks cash = of_both_kinds(scope,
                                {.table = "g_178",
                                 .rules = {{.same = {nstr == account}}},
                                 .columns = ColumnMap{c(3)}.with({4}),
                                 .adding = Adding::per_row},
                                form("f_178"), form("f_178t"));
    cash.back().zeros_for = kodf.has("f_178t") && !nstr.empty() && !nstr.is("Итого") && now();
    return blocks += cash;
}

// 0503125's turnovers of an account, with one correspondent account where the formula names it in `kod`.
Block settlements_125(const Holders& of) {
    Block block = lines("f_125", "m_125", of, ColumnMap{c(6)});
    block.columns.by_number[8] = c(7);
    block.rules = {{kod.empty(), {nstr == account}}, {!kod.empty(), {nstr == account, kod == text(u"korrch")}}};
    block.rows = not_computed;
    return block;
}

// 0503172's debts of sections 1 and 2, each under the code that ends with its number, and the analytics of section 3.
// This year's figure is the opening one, last year's the closing one, of which a computed total row is no part.
enum class DebtsColumns { opening, closing };

Blocks debts_172(const Holders& of, DebtsColumns columns) {
    const bool closing = columns == DebtsColumns::closing;
    Blocks blocks;
    for (const int section : {1, 2}) {
        Block block = lines("f_172." + QString::number(section), "g_172", of, {c(closing ? 3 : 2)});
        block.rules = {{.same = {nstr == account}}};
        block.rows = closing ? holds(u"rasdeln", section) && not_computed : holds(u"rasdeln", section);
        blocks.push_back(block);
    }
    Block analytics = lines("f_172.3", "g3_172", of, {c(closing ? 6 : 5)});
    analytics.rules = {{.same = {nstr == account}}};
    analytics.rows = closing ? holds(u"rasdeln", 3) && not_computed : not_computed;
    blocks.push_back(analytics);
    return blocks;
}

// Last year's cash of 0503178 (the base kind's, and under "f_178t" the funds in temporary disposal): at the opening
// of this year by the account, at the same date a year ago by the bank account.
Blocks last_years_cash_178(const Holders& base, const Holders& temporary, int month) {
    ColumnMap columns = ColumnMap{c(6)}.with({3, 5});
    Blocks blocks;
    for (const bool is_temporary : {false, true}) {
        const Holders& of = is_temporary ? temporary : base;
        const OfFormula code = is_temporary ? form("f_178t") : form("f_178");
        Block block{
            .formulas = code && !nstr.has("Итого"), .table = "g_178", .of = of, .columns = columns, .zeros_to = of};
        Block opening = block, year_ago = block;
        opening.formulas = opening.formulas && at_opening();
        opening.rows = in_month(12);
        opening.rules = {{.same = {nstr == account}}};
        year_ago.formulas = year_ago.formulas && a_year_ago();
        year_ago.rows = in_month(month);
        year_ago.rules = {{.same = {nstr == text(u"bchet")}}};
        if (is_temporary) {
            const OfFormula any_code = kodf.has("f_178t") && !nstr.empty() && !nstr.has("Итого");
            opening.zeros_for = any_code && at_opening();
            year_ago.zeros_for = any_code && a_year_ago();
        }
        blocks.push_back(opening);
        blocks.push_back(year_ago);
    }
    return blocks;
}

// Last year's execution report (0503117 or 0503127) at the same date: the formula's constant names its part, 1 the
// incomes, 2 the expenses, 3 the sources. Every formula row of the form gets its zero once, whatever its part.
Blocks last_years_execution(const Holders& of, const QString& report) {
    const OfFormula of_report = form("f_" + report) && !nstr.has("Итого") && a_year_ago();
    const Rule income_by_line{nstr.length(3), {nstr == code.last(3)}};
    const Rule income_by_code{!nstr.length(3) && !kod.empty(), {nstr.at(4, 3) == code.at(4, 3), kod == code.last(3)}};
    Block incomes{.formulas = of_report && section(1),
                  .table = (report == u"117" ? "mdoh_" : "kdoh_") + report,
                  .of = of,
                  .rules = {income_by_line, income_by_code},
                  .columns = {col::fact},
                  .zeros_for = of_report};
    Block expenses{.formulas = of_report && section(2),
                   .table = (report == u"117" ? "mras_" : "kras_") + report,
                   .of = of,
                   .rules = {{nstr.length(3), {nstr == text(u"vid")}}},
                   .columns = {col::fact},
                   .zeros_to = Holders()};
    Block sources = expenses;
    sources.formulas = of_report && section(3);
    sources.table = (report == u"117" ? "mist_" : "kist_") + report;
    sources.rules = {{nstr.length(3), {nstr == code.last(3)}}};
    return {incomes, expenses, sources};
}

// 0503123's cash flows by their lines, each row with the way its line is summed (`znak`) in this year's scheme,
// which a formula row's condition tests row by row. Last year's rows find their line of the scheme by its number,
// КОСГУ and name, since its internal key may have changed.
enum class SchemeKey { internal, printed };

Block cash_flows_123(const Scope& scope, const Holders& of, SchemeKey key, const ColumnMap& columns) {
    return {.formulas = form("f_123.1"),
            .table = "m_123",
            .of = of,
            .prepare =
                [&run = scope.run, key](Table rows) {
                    const Table& scheme = run.tables.whole(u"templ23");
                    const auto key_of = [key](ConstRow row) {
                        if (key == SchemeKey::internal)
                            return QString::number(row.get(IntColumn(u"str_num1")).value_or(0));
                        return QString::number(row.get(col::str_num).value_or(0)) +
                               row[TextColumn(u"str_kod")].trimmed() + row[col::k_name].left(90);
                    };
                    QHash<QString, QString> signs;
                    for (ConstRow line : scheme) {
                        if (const QString line_key = key_of(line); !signs.contains(line_key)) {
                            signs.insert(line_key, line[col::znak]);
                        }
                    }
                    rows = rows.without({col::znak});
                    rows.add_column(scheme.field(col::znak));
                    for (Row row : rows) row[col::znak] = signs.value(key_of(row));
                    return rows;
                },
            .columns = columns,
            .adding = Adding::rows_summed,
            .conditions = Conditions::in_gathering};
}

// The printed lines of 0503123's part 4: a line without a code is each of its rows without an article, one with a
// code the rows of that article together.
Block cash_flows_123_4(const Holders& of) {
    const Same on_line = nstr == text(u"str_voc");
    return {.formulas = form("f_123.4"),
            .table = "m2_123",
            .of = of,
            .rules = {{kod.empty(), {on_line}, text(u"eco_st").empty(), {}, true},
                      {!kod.empty(), {on_line, kod == text(u"eco_st")}}},
            .columns = {c(5)}};
}

// This year's sources of 0503117, each row an operand of its own.
Block sources_117(const Holders& of) {
    return {.formulas = form("f_117") && !nstr.has("Итого") && section(3),
            .table = "mist_117",
            .of = of,
            .rules = {{.same = {nstr == code.last(3)}}},
            .columns = {col::fact},
            .adding = Adding::per_row};
}

Block with_period(Block block, const OfFormula& period, const OfRow& rows = {}) {
    block.formulas = block.formulas && period;
    block.rows = block.rows && rows;
    return block;
}

}  // namespace

// 0503387 by its line codes: this year's executed figure, or the approved one where the formula's column names it
// (its column 4 until 2016, its column 5 since); last year's approved figure, or under column 6 the executed one.
Block executed_387(const Scope& scope, const Holders& of) {
    Block block = with_period(lines("f_387", "k_387m", of, ColumnMap{c(5)}), now());
    block.rules = {{.same = {nstr.number() == number(u"ctr")}}};
    block.columns.by_number[scope.run.context.year() < 2016 ? 4 : 5] = c(4);
    return block;
}

Block audited_387(const Holders& of) {
    Block block = with_period(lines("f_387", "k_387m", of, ColumnMap{c(4)}), at_opening(), in_month(12));
    block.rules = {{.same = {nstr.number() == number(u"ctr")}}};
    block.columns.by_number[6] = c(5);
    return block;
}

Blocks this_years_blocks(Scope& scope) {
    const Holders& base = scope.participants;
    const QString balance = scope.has_digit(u'3') ? "120" : "130";
    const ColumnMap opening = ColumnMap{c(3)}.with({4, 5});
    Blocks blocks{
        with_period(lines("f_121", "k_121", base, {c(4)}), now()),
        with_period(lines("f_" + balance, "k_" + balance, base, opening), now()),
        with_period(lines("s_" + balance, "g_" + balance, base, {c(4)}), now()),
        // The property and the target funds are the base kind's own, whatever the deposits' forms hold.
        with_period(property_168(scope.base, 4, LineKey::printed), now()),
        with_period(target_funds_324(scope.base, 5), now()),
        // 0503190, 0503296 and 0503123 are those of the organisations chosen themselves, not of the others of
        // their INN.
        with_period(lines("f_190", "k_190", scope.chosen, {c(17)}), now()),
        with_period(debts_169(u"д"_s, base, ColumnMap{c(2)}.with_range(3, 14)), now()),
        with_period(debts_169(u"к"_s, base, ColumnMap{c(2)}.with_range(3, 14)), now()),
        with_period(court_decisions_296(scope.chosen, ColumnMap{c(3)}.with_range(4, 8)), now()),
    };
    if (scope.has_digit(u'2')) {
        blocks.push_back(with_period(lines("f_140", "k_140", base, opening), now()));
        blocks.push_back(with_period(lines("s_140", "g_140", base, {c(4)}), now()));
    }
    blocks.push_back(executed_387(scope, base));
    blocks.push_back(with_period(settlements_125(base), now()));
    for (const Block& block : debts_172(base, DebtsColumns::opening)) blocks.push_back(with_period(block, now()));
    blocks += attachments_of_both_kinds(scope);
    blocks.push_back(
        with_period(cash_flows_123(scope, scope.chosen, SchemeKey::internal, ColumnMap{c(4)}.with({5})), now()));
    if (scope.has_digit(u'3')) blocks.push_back(with_period(sources_117(base), now()));
    return with_zeros_for(blocks, scope.base);
}

Blocks quarter_start_blocks(Scope& scope) {
    const Block block = court_decisions_296(scope.chosen, ColumnMap{c(3)}.with_range(4, 8));
    return with_zeros_for({with_period(block, ngod.is("4"))}, scope.base);
}

Blocks last_years_blocks(Scope& scope, const LastYearSide& last) {
    const Holders& base = last.map.last_years();
    const Holders base_kind = of_base_kind(base, scope.run.kinds.b_plat_mark());
    const QString balance = scope.has_digit(u'3') ? "120" : "130";
    const OfRow december = in_month(12), same_month = in_month(scope.run.month);
    // Column 18 of a balance and of its reference has no closing figure; 0503140's is its column 6 as any other.
    const ColumnMap closing_140 = ColumnMap{c(6)}.with({7, 8});
    ColumnMap closing = closing_140, off_balance{c(5)};
    closing.by_number[18] = off_balance.by_number[18] = {};

    ColumnMap turnovers{c(6)};
    turnovers.by_number[8] = c(7);

    Blocks blocks{
        with_period(lines("f_" + balance, "k_" + balance, base, closing), at_opening(), december),
        with_period(lines("s_" + balance, "g_" + balance, base, off_balance), at_opening(), december),
        with_period(property_168(base_kind, 11, LineKey::number), at_opening(), december),
        with_period(target_funds_324(base, 12), at_opening(), december),
        // 0503190's expenses at the end of the period are last year's of the same month.
        with_period(lines("f_190", "k_190", base, {c(20)}), at_opening(), same_month),
        // What last December left not executed is missing from a quarter whose 0503296 is not made, or made empty.
        with_period(court_decisions_296(base, {c(8)}), at_opening(), december),
        with_period(accounts("f_125", "m_125", base, turnovers), at_opening(), december),
        audited_387(base),
    };
    for (const QString& side : {u"д"_s, u"к"_s}) {
        const ColumnMap columns = ColumnMap{c(9)}.with({10, 11});
        blocks.push_back(with_period(debts_169(side, base_kind, columns), at_opening(), december));
        blocks.push_back(with_period(debts_169(side, base_kind, columns), a_year_ago(), same_month));
    }
    if (scope.has_digit(u'2')) {
        blocks.push_back(with_period(lines("f_140", "k_140", base, closing_140), at_opening(), december));
        blocks.push_back(with_period(lines("s_140", "g_140", base, off_balance), at_opening(), december));
    }
    blocks += last_years_cash_178(base_kind, last.of_kinds({scope.run.kinds.plat_mark(Funding::temporary_disposal)}),
                                  scope.run.month);
    for (const Block& block : debts_172(base, DebtsColumns::closing)) {
        blocks.push_back(with_period(block, at_opening(), december));
    }
    for (const Block& block : last_years_execution(base, balance == u"120" ? "117" : "127")) {
        blocks.push_back(with_period(block, a_year_ago(), same_month));
    }
    blocks.push_back(with_period(cash_flows_123(scope, base, SchemeKey::printed, {c(4)}), a_year_ago(), same_month));
    blocks.push_back(with_period(cash_flows_123_4(base), a_year_ago(), same_month));
    return with_zeros_for(blocks, base_kind);
}

}  // namespace zelmina::operands
