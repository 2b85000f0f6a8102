// The operands of 0503125 and of the budget execution reports 0503127, 0503117 and 0503128.

#include <set>

#include "calc/settlements.h"
#include "control/operands/scope.h"
#include "table/lookup.h"

namespace zelmina::operands {
namespace {

// with_sections() adds this column to the rows and cash_of() in settlements_125() tests it, so it
// can be read only after that block's `prepare` step has run.
constexpr FlagColumn is_monetary{u"is_monetary"};

// Shared by the three blocks of 0503117 that read income, expenses and sources: column 4 is the
// plan, column 6 the balance, and a number that the map does not list falls to the executed
// amount.
ColumnMap columns_117() {
    return {col::fact, {{4, col::plan}, {6, col::saldo}}};
}

// The formula numbers that also read this section of the budget's execution report.
OfFormula tied_to(const Scope& scope, int rasdel) {
    // The same digit decides through `due` whether the blocks of 0503117 or those of 0503127 are
    // read, so the ties are looked for in the codes of the report that this run takes.
    const QStringView report = scope.has_digit(u'3') ? u"117" : u"127";
    std::set<int> numbers;
    for (const FormulaRow& row : scope.formulas) {
        // One such row ties its whole number. With `nn` 40, `suma` 2 and a code holding "127",
        // every formula row numbered 40 passes the test for section 2, rows of "f_125" included. A
        // number may be tied to several sections.
        if (row.kodf.contains(report) && row.suma == rasdel) numbers.insert(row.nn);
    }
    // The lambda keeps its own copy of the set, because the condition is used after this function
    // has returned.
    return OfFormula([numbers](const FormulaRow& row) { return numbers.contains(row.nn); });
}

// Each row takes the section of its account in the scheme; null when the scheme lacks the account.
Table with_sections(ControlRun& run, Table rows) {
    const Table& scheme = run.tables.whole(u"templ25");
    const Lookup accounts(scheme, [](ConstRow row) { return row[col::chet].trimmed(); });
    const RowTest monetary = settlement_condition(run.context, scheme, monetary_line);
    // Totals are dropped here, which is why the rules of settlements_125() need no `details` of
    // their own.
    rows = rows.filter(details);
    // The columns have to exist before the loop below writes into them.
    rows.add_columns({integer_field(col::rasdel), logical_field(is_monetary)});
    for (Row row : rows) {
        row[is_monetary] = monetary(row);
        const auto listed = accounts.find({row[settlement_col::f_chet].trimmed()});
        // The null matters later: not_expenses in settlements_125() reads it as section 2, so a
        // row whose account is not in the scheme stays out of the general rule for the other
        // sections.
        row.set(col::rasdel, listed ? listed->value(col::rasdel) : Value());
    }
    return rows;
}

// By a section, or by a kind of expenses, which the comment marks with "(ВР)" and which may end in "*" or "**".
// `vid_length` is what a formula row must pass to name a kind.
std::vector<Rule> expense_code_rules(const OfFormula& vid_length, const OfFormula& section_with_vid) {
    // The masks exclude each other by their second character. "2**" compares only the first
    // character, so it takes 244 and 851 is left out; "24*" compares the first two and takes 242
    // and 244. Of the last two rules, one has the section in `nstr` and the kind in `kod`, the
    // other the kind in `nstr` and the first two characters of the section in `kod`.
    const RowText vid = text(u"vid"), rasd = text(u"rasd");
    const OfFormula marked = section(2) && coment.has("(ВР)");
    const OfFormula kind = marked && vid_length && kod.empty();
    return {
        {section(2) && kod.empty() && nstr.length(4), {nstr == expense_code.at(4, 4)}, details},
        {kind, {nstr == vid}, details},
        {kind && nstr.has("**"), {nstr.at(1, 1) == vid.at(1, 1)}, details},
        {kind && nstr.at(3, 1).is("*") && !nstr.at(2, 1).is("*"), {nstr.at(1, 2) == vid.at(1, 2)}, details},
        {marked && nstr.length(4) && section_with_vid, {nstr == rasd, kod == vid}, details},
        {marked && vid_length && kod.length(2), {nstr == vid, kod == rasd.at(1, 2)}, details},
    };
}

// By the analytic group of a source, alone or within the start of its code.
std::vector<Rule> source_code_rules(const OfFormula& when, const RowText& group, const OfRow& rows) {
    // The length of `kod` picks the rule: empty compares the group alone, eight characters are
    // compared with characters 4 to 11 of the code, four with characters 4 to 7. Another length
    // matches nothing here.
    return {
        {when && kod.empty(), {nstr == group}, rows},
        {when && kod.length(8), {nstr == group, kod == code.at(4, 8)}, rows},
        {when && kod.length(4), {nstr == group, kod == code.at(4, 4)}, rows},
    };
}

// By the income group with the analytic group in `kod`, by the whole code, or by the analytic group alone.
std::vector<Rule> income_code_rules(const OfFormula& when, const OfRow& rows) {
    // Positions count from 1. For the code 00010102010010000110, characters 4 to 6 are "101" and
    // 18 to 20 are "110"; the second rule compares characters 4 to 20, so the leading three never
    // decide a match.
    return {
        {when, {nstr.at(4, 3) == code.at(4, 3), kod == code.at(18, 3)}, rows},
        {when, {nstr.at(4, 17) == code.at(4, 17)}, rows},
        {when, {nstr == code.at(18, 3)}, rows},
    };
}

// The list is taken by value: a caller's own vector stays as it was, and the other rules keep
// their order behind the first.
std::vector<Rule> after(Rule first, std::vector<Rule> others) {
    others.insert(others.begin(), std::move(first));
    return others;
}

// annual_income_117() reads just these rows, and income_117() uses the same test to decide which
// rows marked "г" may get a zero.
OfFormula annual_income_code() {
    return section(1) && kv.is("г") && (nstr.length(3) || nstr.length(20));
}

// Those chosen get the zeros of the lines that the execution report lacks, once for each INN: funds in temporary
// disposal chosen without their organisation count for it (the evaluation moves them there), and so do their zeros.
Holders zeros_of_chosen(const Scope& scope) {
    // With INN A in `chosen_base` and A, B, B in `chosen`, one organisation with B is added, the
    // first met.
    Holders zeros = scope.chosen_base;
    std::set<QString> inns;
    for (const Organisation* one : zeros) inns.insert(one->inn);
    for (const Organisation* one : scope.chosen) {
        if (inns.insert(one->inn).second) zeros.push_back(one);
    }
    return zeros;
}

}  // namespace

Block settlements_125(const Scope& scope) {
    const RowText f_chet = text(u"f_chet"), korrch = text(u"korrch");
    const OfFormula by_correspondent = coment.has("корр.счет"), starred = nstr.has("*");
    // No rule of the closing loop takes such a row: three ask for its absence, the fourth for an
    // empty `kod`.
    const OfFormula excluding = kod.starts("-");
    const std::array tied{tied_to(scope, 1), tied_to(scope, 2), tied_to(scope, 3)};
    const OfFormula untied = !(tied[0] || tied[1] || tied[2]) && !by_correspondent;
    // The tie alone is not enough, the row must also stand in that section. A row of section 2
    // whose number is tied only to section 1 gets no rule by account, since `untied` is false for
    // it too.
    const auto tied_as = [&](int rasdel) { return tied[rasdel - 1] && section(rasdel) && !by_correspondent; };
    // Both columns tested here are filled by with_sections().
    const auto cash_of = [](int rasdel) { return holds(u"rasdel", rasdel) && OfRow(equals(is_monetary, true)); };
    const OfRow not_expenses([](ConstRow row) { return row.get(col::rasdel).value_or(2) != 2; });
    const OfFormula five = by_correspondent && kod.length(5);

    // The correspondent account is compared from its second character. For `korrch` 120531000,
    // "205" and "20531" match; "205*1" skips the fourth digit, and "2053*" leaves the fifth open.
    std::vector<Rule> rules{
        {tied_as(3) && kod.empty(), {nstr == f_chet}, cash_of(3)},
        {tied_as(3) && !kod.empty(), {nstr == f_chet, kod == code.at(4, 4)}, cash_of(3)},
        {by_correspondent && kod.length(3), {nstr == f_chet, kod == korrch.at(2, 3)}},
        {five && !kod.has("*"), {nstr == f_chet, kod == korrch.at(2, 5)}},
        {five && kod.at(4, 1).is("*"),
         {nstr == f_chet, kod.at(1, 3) == korrch.at(2, 3), kod.at(5, 1) == korrch.at(6, 1)}},
        {five && kod.at(5, 1).is("*"), {nstr == f_chet, kod.at(1, 4) == korrch.at(2, 4)}},
    };
    // In these a "*" leaves the last character of the account open.
    for (const bool is_open : {false, true}) {
        // `shape` splits the formula rows between the two passes, so none is matched by both.
        const OfFormula shape = is_open ? starred : !starred;
        // "12053100*" takes each account that begins with 12053100.
        const Same on_account = is_open ? nstr.at(1, 8) == f_chet.at(1, 8) : nstr == f_chet;
        rules.push_back({shape && tied_as(1) && !excluding, {on_account, kod.at(4, 3) == code.at(4, 3)}, cash_of(1)});
        rules.push_back({shape && tied_as(2) && !excluding, {on_account}, cash_of(2)});
        rules.push_back({shape && untied && section(2) && !excluding, {on_account}});
        rules.push_back({shape && untied && !section(2) && kod.empty(), {on_account}, not_expenses});
    }
    // The run is bound by reference and must outlive the block. There is no default column: only
    // columns 7 and 8 are mapped.
    return {.formulas = form("f_125"),
            .table = "m_125",
            .of = scope.base,
            .prepare = std::bind_front(with_sections, std::ref(scope.run)),
            .rules = rules,
            .columns = {{}, {{7, settlement_col::debit}, {8, settlement_col::credit}}},
            .conditions = Conditions::in_both};
}

Block income_127(const Scope& scope) {
    // A "const" row matches no rule, yet in section 1 it still passes `zeros_for`.
    const OfFormula read = !nstr.is("const");
    ColumnMap columns{col::fact, {{4, col::plan}, {5, col::k_fact}, {6, col::b_fact}, {7, col::n_fact}, {9, {}}}};
    // Order matters: the rules by code copy the map while column 9 is still empty. Only afterwards
    // does the block's own map get the balance, which then serves the rule by line. Set earlier,
    // it would reach the sums over codes as well.
    std::vector<Rule> by_code = income_code_rules(read && section(1), {});
    for (Rule& rule : by_code) rule.columns = columns;
    columns.by_number[9] = col::saldo;  // what is not executed does not add up over codes

    return {.formulas = form("f_127"),
            .table = "kdoh_127",
            .due = !scope.has_digit(u'3'),
            .of = scope.chosen_base,
            .rules = after({.when = read && !section(2), .same = {same_line}, .per_row = true}, by_code),
            .columns = columns,
            .adding = Adding::per_rule,
            .conditions = Conditions::in_both,
            .zeros_to = zeros_of_chosen(scope),
            .zeros_for = form("f_127") && section(1)};
}

// Here a kind must have three characters in `nstr`, while any filled `kod` may go with a
// four-character section; expenses_117() puts the length test on `kod` instead.
Block expenses_127(const Scope& scope) {
    return {.formulas = form("f_127"),
            .table = "kras_127",
            .due = !scope.has_digit(u'3'),
            .of = scope.chosen_base,
            .rules = after({.same = {same_line}}, expense_code_rules(nstr.length(3), !kod.empty())),
            .columns = {col::fact,
                        {{4, col::plan},
                         {5, ColumnName(u"limit")},
                         {6, col::k_fact},
                         {7, col::b_fact},
                         {8, col::n_fact},
                         {10, ColumnName(u"p_saldo")},
                         {11, ColumnName(u"l_saldo")}}},
            .conditions = Conditions::in_both,
            .zeros_to = zeros_of_chosen(scope),
            .zeros_for = form("f_127") && section(2)};
}

// Section 0 is admitted but has no rule by line, so its rows can be found only by analytic group.
// The default column is `b_fact`; the total `fact` is read under number 8.
Block sources_127(const Scope& scope) {
    return {
        .formulas = form("f_127") && (section(3) || section(0)),
        .table = "kist_127",
        .due = !scope.has_digit(u'3'),
        .of = scope.base,
        .rules = after({section(3), {same_line}}, source_code_rules({}, code.last(3), {})),
        .columns = {col::b_fact, {{4, col::plan}, {5, col::k_fact}, {7, col::n_fact}, {8, col::fact}, {9, col::saldo}}},
        .adding = Adding::per_row,
        .constant = Constant::zero};
}

// A row marked "г" gets a zero only if its `nstr` has 3 or 20 characters; rows with another mark
// get one whatever their length.
Block income_117(const Scope& scope) {
    const OfFormula income = form("f_117") && section(1);
    return {.formulas = income,
            .table = "mdoh_117",
            .due = scope.has_digit(u'3'),
            .of = scope.chosen_base,
            .rules = after({.same = {same_line}}, income_code_rules({}, details)),
            .columns = columns_117(),
            .adding = Adding::per_rule,
            .conditions = Conditions::in_both,
            .zeros_to = zeros_of_chosen(scope),
            .zeros_for = income && (!kv.is("г") || annual_income_code())};
}

// For those whose own report is 0503127. In a budget's run income_117() has taken these rows already.
Block annual_income_117(const Scope& scope) {
    // The two lengths in the rules are those of annual_income_code(), so each admitted row has
    // exactly one rule. The opposite tests for the digit keep this block and income_117() from
    // being due together.
    return {
        .formulas = form("f_117") && annual_income_code(),
        .table = "mdoh_117",
        .due = scope.annual() && !scope.has_digit(u'3'),
        .of = scope.base,
        .rows = details,
        .rules = {{nstr.length(3), {nstr == code.at(18, 3)}}, {nstr.length(20), {nstr.at(4, 17) == code.at(4, 17)}}},
        .columns = {col::fact},
        .conditions = Conditions::in_gathering,
        .constant = Constant::zero_when_missing};
}

// The rule by line takes only a total without a section; detail rows are left to the rules by
// code, which ask for `details`.
Block expenses_117(const Scope& scope) {
    return {.formulas = form("f_117") && section(2),
            .table = "mras_117",
            .due = scope.has_digit(u'3'),
            .of = scope.chosen_base,
            .rules = after({{}, {same_line}, totals && text(u"rasd").empty()}, expense_code_rules({}, kod.length(3))),
            .columns = columns_117(),
            .conditions = Conditions::in_both,
            .zeros_to = zeros_of_chosen(scope)};
}

// The rule by line serves all sections, the rules by group only section 3. Zeros are narrower than
// the formulas: section 3 and the "const" rows.
Block sources_117(const Scope& scope) {
    return {.formulas = form("f_117"),
            .table = "mist_117",
            .due = scope.has_digit(u'3'),
            .of = scope.base,
            .rules = after({.same = {same_line}, .per_row = true, .zero_constant = true},
                           source_code_rules(section(3), code.at(18, 3), details)),
            .columns = columns_117(),
            .adding = Adding::per_rule,
            .zeros_for = form("f_117") && (section(3) || nstr.is("const"))};
}

Blocks obligations_128(const Scope& scope) {
    const RowText vid = text(u"vid");
    const Same on_line = nstr == text(u"schem_str");
    const auto is_not_listed = [vid](const FormulaRow& formula, ConstRow row) {
        // mid(1) drops the leading "#", so for "#244,851" the row's `vid` is tested against
        // "244,851", and the row passes when it does not occur there.
        return !occurs(vid(row), formula.kod.trimmed().mid(1));
    };
    std::vector<Rule> expenses{
        {kod.empty(), {on_line}, text(u"rasd").empty()},
        {!kod.empty(), {on_line, kod == vid}},
        {kod.starts("#"), {on_line}, details, is_not_listed},
        {kod.has("**"), {on_line, kod.at(1, 1) == vid.at(1, 1)}, details},
    };
    // This has to precede the calls of part() below, which copy the finished list for both
    // "f_128.1" and "f_128b".
    for (Rule& rule : expenses) rule.apart_by = vid;

    // `rules` comes by value because the expense list is used twice; only the copy is moved into
    // the block.
    const auto part = [&](const QString& code, const QString& table, std::vector<Rule> rules) {
        return Block{.formulas = form(code),
                     .table = table,
                     .due = !scope.monthly(),
                     .of = scope.chosen_base,
                     .rules = std::move(rules),
                     .columns = ColumnMap{c(4)}.with_range(5, 12),
                     .conditions = Conditions::in_gathering};
    };
    // 0503128b, the report on budget assignments, has the lines of 0503128's expenses.
    return {part("f_128.1", "kras_128", expenses), part("f_128.2", "kist_128", {{{}, {on_line}, code.empty()}}),
            part("f_128.3", "k_128", {{.same = {nstr == text(u"str_voc")}}}), part("f_128b", "bras_128", expenses)};
}

}  // namespace zelmina::operands
