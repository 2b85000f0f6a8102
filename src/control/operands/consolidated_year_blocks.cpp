// The blocks of the consolidated report's control between the years. A formula row's `ngod` says whose figure it
// takes: "1" this year's consolidated report of the report month, "0" last year's December one. Only the budget
// code's own organisation takes part, and every operand counts for it under this year's id, whichever year it was
// read from.
//
// A formula row that finds nothing on its form gets a zero: a relation that found no figure would pass against
// any amount.

#include <set>

#include "base/text.h"
#include "control/last_year_side.h"
#include "control/operands/scope.h"
#include "table/amounts.h"

namespace zelmina::operands {
namespace {

// Made when needed: the terms they are made of are themselves of another file's start-up.
OfFormula now() {
    return ngod.is("1");
}
OfFormula at_year_end() {
    return ngod.is("0");
}
const OfRow december = holds(u"month_n", 12);

// The formula rows of these codes that name a place on the form.
OfFormula on(std::initializer_list<const char16_t*> codes) {
    OfFormula any(std::function<bool(const FormulaRow&)>([](const FormulaRow&) { return false; }));
    for (const char16_t* one : codes) any = any || kodf.is(QString::fromUtf16(one));
    return any && !nstr.empty() && !nstr.has("Итого");
}

// Every code that holds `part`: "f_372" stands for all the sections.
OfFormula containing(const QString& part) {
    return kodf.has(part) && !nstr.empty() && !nstr.has("Итого");
}

// Where the figures of one year come from: its tables, whose rows of the consolidating organisation count.
struct Side {
    OfFormula period;
    OfRow rows;
    Holders of;
    const Organisation* counts_for;  // this year's consolidating organisation
    OfFormula relations_of_computed_sides;
};

// One formula row takes the rows that its rules find. Without any, it gets a zero.
Block block(const Side& side, const OfFormula& formulas, const QString& table, std::vector<Rule> rules,
            const ColumnMap& columns, Adding adding, const OfRow& rows = {}) {
    return {.formulas = formulas && side.period,
            .table = table,
            .of = side.of,
            .rows = side.rows && rows,
            .rules = std::move(rules),
            .columns = columns,
            .adding = adding,
            .zeros_to = Holders{side.counts_for},
            .pooled_under = side.counts_for};
}

// The row "Всего" of a formula with a computed side carries that side's relation, and a form whose other lines were
// found has no figure for it: a zero there would be the relation, and the computed side would be compared with
// nothing. It is the form's zero only where the form gave nothing at all.
OfFormula relations_of_computed_sides(const FormulaRows& formulas) {
    std::set<std::pair<int, QString>> computed;
    for (const FormulaRow& row : formulas) {
        if (!row.sigr.isEmpty()) computed.insert({row.nn, row.nfo});
    }
    return OfFormula([computed](const FormulaRow& row) {
        return row.nstr.trimmed() == u"Всего" && computed.contains({row.nn, row.nfo});
    });
}

Block if_none(const Side& side, Block block) {
    block.zeros_only_if_none = side.relations_of_computed_sides;
    return block;
}

// Each row of the form that a formula row finds is an operand of its own.
Block lines(const Side& side, const OfFormula& formulas, const QString& table, const ColumnMap& columns,
            const Same& on_line = same_line, const OfRow& rows = {}) {
    return block(side, formulas, table, {{.same = {on_line}}}, columns, Adding::per_row, rows);
}

// The formula row takes the sum of the rows that it finds.
Block sums(const Side& side, const OfFormula& formulas, const QString& table, std::vector<Same> same,
           const ColumnMap& columns, const OfRow& rows = {}) {
    return block(side, formulas, table, {{.same = std::move(same)}}, columns, Adding::summed, rows);
}

OfRow nonzero(const Columns& amounts) {
    return any_amount(amounts);
}

// The total line of the target funds' movement in 0503324's part 1 stands for the formula rows "Всего".
Block target_funds(const Side& side, int column) {
    const OfRow movement =
        OfRow([](ConstRow row) { return row[TextColumn(u"k_name")].trimmed() == u"Движение целевых средств"; });
    return block(side, on({u"f_324.1"}), "k1_324", {{.when = nstr.is("Всего"), .same = {}}}, {c(column)},
                 Adding::per_row, movement && nonzero({c(column)}));
}

// 0503369's account is the last nine characters of its `kod`; a formula row names its synthetic digits (five) or its
// group (three), and its side by the last letter of its code.
std::vector<Rule> debt_accounts(const OfFormula& five_digits_taken) {
    const RowText account = code.last(9);
    const Same on_side = kodf.last(1) == text(u"dk");
    return {{nstr.length(5) && five_digits_taken, {on_side, nstr == account.at(2, 5)}},
            {nstr.length(3), {on_side, nstr == account.at(2, 3)}}};
}

OfFormula debts_369() {
    return on({u"f_369д", u"f_369к"});
}

// The synthetic accounts that last year's account settings show in 0503369.
OfFormula shown_in_369(ControlTables& tables, bool is_needed) {
    if (!is_needed) return {};
    std::set<QString> accounts;
    for (ConstRow row : tables.whole(u"ndnk")) {
        if (row.get(IntColumn(u"f169")) == 1) accounts.insert(slice(row[TextColumn(u"bch")], 2, 5));
    }
    return OfFormula([accounts](const FormulaRow& row) { return accounts.contains(row.nstr.trimmed()); });
}

bool names_last_years_debts(const Scope& scope) {
    return std::ranges::any_of(scope.formulas, [](const FormulaRow& row) {
        return debts_369()(row) && at_year_end()(row) && row.nstr.trimmed().size() == 5;
    });
}

// Last year's 0503125 of the other budgets of the territory, for formula rows marked "*" (all), ">" (what they are
// owed) or "<" (what they owe).
Block territory_settlements(const Side& side, const LastYearSide& last, const Context& context) {
    Holders others;
    for (const Organisation& one : last.directory.all()) {
        if (std::ranges::find(side.of, &one) == side.of.end()) others.push_back(&one);
    }
    const QString territory = slice(context.okat(), 1, 5);
    const OfRow of_territory([territory](ConstRow row) {
        const int kind = Decimal::leading(row[TextColumn(u"vidb")].trimmed()).to_int();
        return one_of(kind, 5, 10, 13) && occurs(slice(row[TextColumn(u"okato")], 1, 5), territory);
    });
    const OfRow owed([](ConstRow row) { return row[AmountColumn(u"c6")] > Decimal(0); });
    const OfRow owing([](ConstRow row) { return row[AmountColumn(u"c6")] < Decimal(0); });
    const Same on_account = nstr == account;
    Block members =
        block(side, on({u"f_125"}) && (pr.is("*") || pr.is(">") || pr.is("<")), "m_125",
              {{pr.is("*"), {on_account}}, {pr.is(">"), {on_account}, owed}, {pr.is("<"), {on_account}, owing}},
              ColumnMap{c(6), {{8, c(7)}}}, Adding::summed, details && of_territory);
    members.of = others;
    return members;
}

Blocks this_years(const Side& side) {
    const Same on_account = nstr == account, on_section = kodf.last(1) == text(u"rasdeln");
    return {
        lines(side, on({u"f_387"}) && !nstr.has("Всего"), "k_387",
              ColumnMap{c(5)}.with({6, 7, 8, 13, 14, 33, 34}).with_range(19, 28).with_range(39, 44),
              nstr.number() == number(u"ctr")),
        sums(side, on({u"f_317"}), "kist_317", {nstr == code.last(3)},
             {c(19), {}, {{"23", c(23)}, {"26", c(26)}, {"27", c(27)}, {"28", c(28)}}}, details),
        target_funds(side, 5),
        if_none(side, lines(side, on({u"f_368"}), "g_468", {c(6)})),
        if_none(side, lines(side, on({u"f_321"}), "k_321", {c(6)})),
        if_none(side, sums(side, on({u"f_372.1", u"f_372.2"}), "g_372", {on_account, on_section}, {c(2)})),
        if_none(side, lines(side, on({u"f_372.3"}), "g3_372", {c(5)}, on_account)),
        if_none(side, lines(side, on({u"f_320"}), "k_320", ColumnMap{c(5)}.with({6, 9, 12, 13, 14}))),
        if_none(side, block(side, on({u"f_373.1"}), "g_373", {{.same = {same_line, kod == text(u"tip")}}},
                            ColumnMap{c(1)}.with({2, 3}), Adding::per_row)),
        if_none(side, lines(side, on({u"s_320"}), "g_320", ColumnMap{c(11)}.with({5, 8, 12, 13}))),
        if_none(side, lines(side, on({u"f_323"}), "k_323", {c(6)})),
        block(side, on({u"f_125"}), "m_125",
              {{kod.empty(), {on_account}}, {!kod.empty(), {on_account, kod == text(u"korrch")}}},
              ColumnMap{c(6), {{8, c(7)}}}, Adding::summed, details),
        block(side, debts_369(), "g_369", debt_accounts({}), ColumnMap{c(2)}.with({3, 4, 5}), Adding::summed,
              details && nonzero({c(2), c(3), c(4), c(5)})),
    };
}

Blocks last_years(const Side& side, Scope& scope, const LastYearSide& last) {
    const Same on_account = nstr == account, on_section = kodf.last(1) == text(u"rasdeln");
    const bool before_new_layout = scope.run.context.year() == 2016;
    Block own_settlements = block(side, on({u"f_125"}) && !pr.is("*") && !pr.is(">") && !pr.is("<"), "m_125",
                                  {{pr.empty(), {on_account}}}, ColumnMap{c(6), {{8, c(7)}}}, Adding::summed, details);
    return {
        if_none(side, lines(side, on({u"f_368"}), "g_468", {c(25)})),
        block(side, debts_369(), "g_369", debt_accounts(shown_in_369(last.tables, names_last_years_debts(scope))),
              ColumnMap{c(4), {{5, c(5)}}}, Adding::summed, details && nonzero({c(4), c(5)})),
        target_funds(side, 12),
        own_settlements,
        territory_settlements(side, last, scope.run.context),
        if_none(side, sums(side, on({u"f_372.1", u"f_372.2"}), "g_372", {on_account, on_section}, {c(3)}, details)),
        if_none(side, sums(side, on({u"f_372.3"}), "g3_372", {on_account}, {c(6)}, details)),
        lines(side, on({u"s_320"}), "g_320", ColumnMap{c(16)}.with({19, 22, 23, 24}), same_line, details),
        lines(
            side, on({u"f_320"}), "k_320",
            before_new_layout ? ColumnMap{c(15)}.with({16, 19, 20, 21}) : ColumnMap{c(18)}.with({19, 22, 25, 26, 27})),
    };
}

// The earlier set of blocks reads other columns, has 0503387 and the form of `g_376` in both years, and lacks
// 0503324's part 1, the accounts of 0503372 and its section 3, and the other budgets' 0503125.

// A line number that "Всего" has too: the line 0 of 0503387.
const FormulaText line_or_zero([](const FormulaRow& row) { return Decimal::leading(row.nstr.trimmed()).to_string(); });
const RowText ctr_or_zero([](ConstRow row) {
    return Decimal::leading(row.value(ColumnName(u"ctr")).to_string().trimmed()).to_string();
});

Blocks older_this_years(const Side& side) {
    const Same on_section = kodf.last(1) == text(u"rasdeln"), on_code = nstr == code.last(9);
    return {
        lines(side, on({u"f_387"}), "k_387",
              {c(10), {{4, c(4)}, {10, c(7)}, {12, c(8)}, {14, c(9)}, {22, c(13)}, {24, c(14)}, {26, c(15)}}},
              line_or_zero == ctr_or_zero),
        sums(side, on({u"f_317"}), "kist_317", {nstr == code.last(3)},
             {c(16), {}, {{"13", c(13)}, {"17", c(17)}, {"18", c(18)}}}, details),
        if_none(side, lines(side, on({u"f_368"}), "g_468", {c(6)})),
        if_none(side, lines(side, on({u"f_321"}), "k_321", {c(6)})),
        if_none(side, lines(side, on({u"f_376"}), "g_376", {c(3)})),
        if_none(side,
                block(side, containing("f_372"), "g_372", {{.same = {on_code, on_section}}}, {c(2)}, Adding::per_row)),
        if_none(side, lines(side, on({u"f_320"}), "k_320", ColumnMap{c(5)}.with({9, 10, 11}))),
        if_none(side, lines(side, on({u"f_373.1"}), "g_373", ColumnMap{c(5)}.with({3, 4}))),
        if_none(side, lines(side, on({u"s_320"}), "g_320", ColumnMap{c(9)}.with({5, 8, 10}))),
        if_none(side, lines(side, on({u"f_323"}), "k_323", {c(6)})),
        block(side, on({u"f_125"}), "m_125",
              {{kod.empty(), {nstr == account}}, {!kod.empty(), {nstr == account, kod == text(u"korrch")}}},
              ColumnMap{c(6), {{7, c(7)}}}, Adding::summed, details),
        block(side, debts_369(), "g_369", debt_accounts({}), ColumnMap{c(2)}.with({3, 4, 5}), Adding::summed,
              details && nonzero({c(2), c(3), c(4), c(5)})),
    };
}

Blocks older_last_years(const Side& side, Scope& scope, const LastYearSide& last) {
    const Same on_section = kodf.last(1) == text(u"rasdeln"), on_code = nstr == code.last(9);
    const bool later_layout = scope.run.context.year() > 2013;
    return {
        if_none(side, lines(side, on({u"f_368"}), "g_468", {c(25)})),
        block(side, debts_369(), "g_369", debt_accounts(shown_in_369(last.tables, names_last_years_debts(scope))),
              ColumnMap{c(2), {{5, c(3)}}}, Adding::summed, details && nonzero({c(2), c(3)})),
        sums(side, on({u"f_125"}), "m_125", {nstr == account}, ColumnMap{c(6), {{7, c(7)}}}, details),
        lines(side, on({u"f_376"}), "g_376", {later_layout ? c(3) : c(4)}),
        sums(side, containing("f_387"), "k_387", {line_or_zero == ctr_or_zero},
             {c(4), {{10, c(7)}, {12, c(8)}, {14, c(9)}, {16, c(10)}, {22, c(13)}, {24, c(14)}, {26, c(15)}}}),
        sums(side, containing("f_372"), "g_372", {on_code, on_section}, {c(3)}, details),
        lines(side, on({u"s_320"}), "g_320", ColumnMap{c(13)}.with({16, 17, 18}), same_line, details),
        lines(side, on({u"f_320"}), "k_320", ColumnMap{c(15)}.with({19, 20, 21})),
    };
}

}  // namespace

Blocks consolidated_this_years_blocks(Scope& scope, YearBlocks variant) {
    const Side side{now(), {}, scope.base, scope.base.front(), relations_of_computed_sides(scope.formulas)};
    return variant == YearBlocks::older ? older_this_years(side) : this_years(side);
}

Blocks consolidated_last_years_blocks(Scope& scope, const LastYearSide& last, YearBlocks variant) {
    const Side side{at_year_end(), december, last.map.last_years(), scope.base.front(),
                    relations_of_computed_sides(scope.formulas)};
    return variant == YearBlocks::older ? older_last_years(side, scope, last) : last_years(side, scope, last);
}

}  // namespace zelmina::operands
