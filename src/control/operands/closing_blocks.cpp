// The operands of the certificates on the closing of accounts, 0503110 and 0503310. `nstr` is an account, whose first
// character, the kind of support, is never compared.

#include <set>

#include "control/operands/scope.h"

namespace zelmina::operands {
namespace {

// Marks the rows that come from the financial body's own certificate.
constexpr FlagColumn of_financial_body{u"of_financial_body"};

// `count` includes the skipped first character: 6 compares characters 2 to 6, that is five of
// them.
Same first_characters(int count) {
    return nstr.at(2, count - 1) == account.at(2, count - 1);
}

// An `nstr` of fewer than nine characters passes too, since its characters 7 to 9 cannot be "000".
OfFormula names_kosgu() {
    return !nstr.at(7, 3).is("000");
}

// A synthetic account ("140120000") or a group of КОСГУ ("140120200"), whatever the codes.
std::vector<Rule> broad_account_rules() {
    // "140120000" compares "40120" and so takes every КОСГУ of the account; "140120200" compares
    // "401202" and takes 140120211 as well as 140120226.
    return {{!names_kosgu(), {first_characters(6)}}, {names_kosgu() && nstr.at(8, 2).is("00"), {first_characters(7)}}};
}

// The detail rows whose КОСГУ the dictionary puts into this section.
OfRow with_kosgu_of(ControlRun& run, int rasdel) {
    std::set<QString> codes;
    // The dictionary may list several sections in one text: "12" counts for section 1 and for
    // section 2.
    const OfRow is_in_section = text(u"rasdel").has(QString::number(rasdel));
    for (ConstRow row : run.tables.whole(u"tspgs")) {
        if (is_in_section(row)) codes.insert(row[TextColumn(u"st")].trimmed());
    }
    // The set is copied into the closure, because the filter is used after this function has
    // returned.
    return details && OfRow([codes](ConstRow row) { return codes.contains(slice(row[col::chet], 7, 3)); });
}

std::vector<Rule> account_rules(const OfRow& own) {
    // In "14012021*" the asterisk is character 9, so the starred rules compare characters 2 to 8,
    // "4012021". In section 2 `kod` is compared with characters 18 to 20 of the code, elsewhere by
    // `code_continues_with_kod`.
    const OfFormula starred = nstr.at(9, 1).is("*"), by_code = !kod.empty() && !section(2);
    std::vector<Rule> rules = broad_account_rules();
    rules.insert(rules.end(),
                 {{starred && kod.empty(), {first_characters(8)}},
                  {starred && by_code, {first_characters(8)}, {}, code_continues_with_kod},
                  {names_kosgu() && kod.empty(), {first_characters(9)}},
                  {names_kosgu() && by_code, {first_characters(9)}, {}, code_continues_with_kod},
                  {names_kosgu() && !kod.empty() && section(2), {first_characters(9), kod == code.at(18, 3)}}});
    // Set at the end for all rules alike, the broad ones included: only detail rows that are not
    // the financial body's count by account.
    for (Rule& rule : rules) rule.rows = own && details;
    return rules;
}

std::vector<Rule> rules_of_part(ControlRun& run, int part) {
    const OfRow lent(equals(of_financial_body, true)), own = !lent;
    const OfFormula total = nstr.is("Итого"), has_column = !ngr.empty();
    // Part 1 demands an `ngr` for its totals; for the other part the empty `OfFormula` sets no
    // condition.
    const OfFormula column_if_first_part = part == 1 ? has_column : OfFormula();

    std::vector<Rule> rules = part == 1 ? account_rules(own) : std::vector<Rule>();
    const OfFormula of_section = section(1) || section(2) || section(3);
    rules.push_back({total && !of_section && column_if_first_part, {nstr == account}, own});
    // The total of a section is added up from detail rows by their КОСГУ. Own rows count with
    // `rasdel` 0 or that of the section, the financial body's only with 0.
    for (const int rasdel : {1, 2, 3}) {
        const OfRow counted = with_kosgu_of(run, rasdel), without_code = holds(u"rasdel", 0);
        const OfRow in_section = without_code || holds(u"rasdel", rasdel);
        rules.push_back({total && section(rasdel) && has_column, {}, own && in_section && counted});
        rules.push_back({total && section(rasdel) && column_if_first_part, {}, lent && without_code && counted});
    }
    rules.push_back({(section(9) || section(0)) && has_column, {nstr == account}, lent && holds(u"rasdel", 9)});
    return rules;
}

}  // namespace

Blocks closing_110(const Scope& scope) {
    if (!scope.annual() || !scope.names(u"f_110")) return {};
    ControlRun& run = scope.run;
    // The first choice that applies wins: the digit 3, then `klik_110` if it is in use, then
    // `kgr_110`.
    const QString table = scope.has_digit(u'3')                        ? "k_110"
                          : scope.is_in_use(u"klik_110", {c(2), c(3)}) ? "klik_110"
                                                                       : "kgr_110";
    const auto with_financial_body = [&run, has_own = scope.has_digit(u'2')](Table rows) {
        // The flag is added even when nothing is lent, because the rules test it on every row.
        rows.add_column(logical_field(of_financial_body));
        if (!has_own) return rows;
        Table lent = run.tables.saved(u"kfo_110");
        lent.add_column(logical_field(of_financial_body));
        lent.fill(of_financial_body, true);
        rows.append(lent);
        return rows;
    };
    // A formula row without `ngr` may still find rows, but gets no zero when it finds none.
    const auto block = [&](int part, const QString& code) {
        const OfFormula formulas = kodf.is(code) && !nstr.empty();
        return Block{.formulas = formulas,
                     .table = table,
                     .of = scope.chosen_base,
                     .prepare = with_financial_body,
                     .rows = holds(u"rasds", part),
                     .rules = rules_of_part(run, part),
                     .columns = ColumnMap{c(2)}.with_range(3, 9),
                     .conditions = Conditions::in_gathering,
                     .zeros_for = formulas && !ngr.empty()};
    };
    return {block(1, "f_110"), block(2, "f_1102")};
}

Block consolidated_closing_310(const Scope& scope) {
    std::vector<Rule> rules = broad_account_rules();
    // Nine compares the whole account; eight is for an `nstr` with an asterisk, which leaves the
    // last character open.
    for (const int compared : {9, 8}) {
        const OfFormula shape = compared == 9 ? names_kosgu() : names_kosgu() && nstr.has("*");
        const Same on_account = first_characters(compared);
        rules.push_back({shape && kod.empty(), {on_account}});
        rules.push_back({shape && !kod.empty(), {on_account}, {}, code_continues_with_kod});
        rules.push_back({shape && !kod.empty() && section(2), {on_account, kod == code.at(15, 3)}});
    }
    for (Rule& rule : rules) {
        rule.rows = details;
        // The earlier `also` is copied into the closure before it is replaced, so its test still
        // applies. A constant of 0 accepts rows of any section, another only those with the same
        // `rasdel`.
        rule.also = [further = rule.also](const FormulaRow& formula, ConstRow row) {
            return one_of(formula.suma, 0, row[col::rasdel]) && (!further || further(formula, row));
        };
    }
    // Added after the loop on purpose of scope: this rule is bound neither to detail rows nor to
    // the section, so a total row can be found by its own name.
    rules.push_back({.same = {nstr == account}});

    const OfFormula formulas = kodf.is("f_110") && !nstr.empty();
    return {.formulas = formulas,
            .table = "kkon_110",
            .of = scope.base,
            .rows = holds(u"rasds", 1),
            .rules = rules,
            .columns = ColumnMap{c(2)}.with_range(3, 9),
            .conditions = Conditions::in_evaluation,
            .zeros_for = formulas && !nstr.has("Всего")};
}

}  // namespace zelmina::operands
