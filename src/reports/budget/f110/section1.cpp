// Section 1 of 0503110: its columns, a new report, the closing entries, and the print.

#include "reports/budget/f110/section1.h"

#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/expense_pairs.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/engine/exclusive_pair.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina::f110 {
namespace {

using namespace account_part;
using col::c;

const ReportClass<f_110> registered("f_110");

constexpr TextColumn dk{u"dk"};  // "д" or "к": the side that an account's balance is shown on
constexpr FlagColumn voc_prn{u"voc_prn"};

// Crossing sides changes the sign, so debit less credit stays the same: credit 50 moved onto debit
// 20 leaves debit -30 and credit 0.
void move_amount(Row row, const AmountColumn& from, const AmountColumn& into) {
    row[into] -= row[from];
    row[from] = 0;
}

// Leaves the balance on its larger side: 100 and 30 become 70 and 0, and equal amounts become two
// zeros. Column 5 is paired ahead of 4 because a debit balance is written off by a credit entry.
void net_turnovers(Row row) {
    if (row[debit].is_zero() || row[credit].is_zero()) return;
    // Settled before the loop, whose first pass already changes debit and credit.
    const bool is_debit = row[debit] > row[credit];
    for (const auto& [with_debit, with_credit] : {std::pair{2, 3}, {5, 4}, {6, 7}, {8, 9}}) {
        move_amount(row, c[is_debit ? with_credit : with_debit], c[is_debit ? with_debit : with_credit]);
    }
}

// A financial result is never shown as a negative amount, and neither are receipts.
void put_on_side(Row row, const QString& side) {
    // With no side in the scheme both amounts stay. The tests for negative amounts come later and
    // can overrule the scheme: on a 401 account with side "д", debit 20 and credit 50 become debit
    // -30 and then credit 30.
    if (side == u"д") move_amount(row, credit, debit);
    if (side == u"к") move_amount(row, debit, credit);
    const QString account = synthetic(row[col::chet]);
    const bool is_result = account.startsWith(u"401");
    if ((is_result || account == u"40210") && row[credit] < 0) move_amount(row, credit, debit);
    if (is_result && row[debit] < 0) move_amount(row, debit, credit);
}

// The balance is written off the account, and on to 040230000 for the budget's cash or else 040130000.
void derive_closing_entries(Row row) {
    // Needs the balance on its final side. A debit of 100 on 140120211 goes to column 5 as a
    // credit of that account and to column 6 as a debit of 040130000; a 402 account uses 8 and 9
    // instead.
    const int result = synthetic(row[col::chet]).startsWith(u"402") ? 8 : 6;
    row[c[4]] = row[credit];
    row[c[5]] = row[debit];
    row[c[result]] = row[debit];
    row[c[result + 1]] = row[credit];
}

void shape_codes(Table& rows, const Scheme& scheme, const QString& kppp) {
    const Lookup uncoded(scheme.lines().filter(equals(col::rasdel, no_code)),
                         [](ConstRow line) { return synthetic(line[col::chet]); });
    for (Row row : rows) {
        const int part = row[col::rasdel];
        QString code = row[col::kod];
        // The array of rules ends at part 3, so the grand total, part 9, must not get past this
        // test.
        if (code.isEmpty() || part < no_code || part > sources) continue;

        const CodeRule& rule = scheme.rule(part);
        // Done before the cut, so that a scheme that does not keep the administrator still zeroes
        // it.
        if (part != no_code && rule.voc_adm1) code = with_administrator(code, kppp.left(3));
        code = scheme.cut(code, part);
        if (part == no_code && uncoded.contains({synthetic(row[col::chet])})) code = overlay(code, 18, u"000");
        // A code that the cut left at 17 characters takes its ending from the account: 140110120
        // adds 120.
        if (part != expenses && rule.kosgu && code.size() != 20) code = overlay(code, 18, row[col::chet].right(3));
        row[col::kod] = code;
    }
}

}  // namespace

FormDescription f_110::describe() const {
    FormDescription form = common_description({"040130000", "040230000"});
    const auto red = [&](const ColumnName& field, std::initializer_list<ErrorDigit> digits) {
        // Works only for a column already in the form, so both corrections are added before the
        // first call.
        ReportColumn& column = *std::ranges::find(form.columns, field, &ReportColumn::field);
        for (const ErrorDigit digit : digits) column.colours.push_back({digit, Tint::error});
    };
    // The corrections join the columns but not vkl_maska: masks do not empty them, and a
    // correction alone does not make a missing code refuse the save.
    form.columns.push_back(amount_column(ckorbd, u"Изменено дебет ф.125").read_only().not_exchanged());
    form.columns.push_back(amount_column(ckorbk, u"Изменено кредит ф.125").read_only().not_exchanged());
    form.columns.push_back(hidden_column(col::rasds));
    red(col::chet, {wrong_code_for_account, wrong_payment, group_kosgu});
    red(col::kod, {unknown_code, wrong_kind_for_section, wrong_code_for_account});
    for (const AmountColumn& amount : {credit, ckorbd}) red(amount, {debit_overcorrected});
    for (const AmountColumn& amount : {debit, ckorbk}) red(amount, {credit_overcorrected});

    form.dynamic999 = false;
    if (vbd() == u"1" && section_scheme().balance() != u"230") {
        form.members = {.consolidator = Consolidator::either, .report_month_only = true};
    }
    form.prints[0].templ_name = "f_110";
    form.prints[0].sheets[0].heading = "1. Бюджетная деятельность";
    return form;
}

Calculation f_110::from_postings() {
    return zapot(context(), calculation_order());
}

Calculation f_110::from_members() {
    const Scheme section = section_scheme();
    if (context().OrgType() == OrganisationType::financial_body && section.balance() == u"130") {
        tell({"Расчет для данного статуса не предусмотрен", "Возврат"});
        return Calculation::failure();
    }
    return Calculation::of(consolidated_lines(*this, section));
}

Table f_110::itog_click(Table rows, const Totals& totals) {
    const Scheme section = section_scheme();
    if (totals.entry()) {
        Scheme::Expansion expansion{[](int part, int parts_of_kosgu) { return serves_section(parts_of_kosgu, part); }};
        if (section.balance() == u"120") {
            expansion.further_accounts = [](ConstRow entry) { return synthetic(entry[col::chet]).startsWith(u"402"); };
        }
        // The added lines have no code, so closed() folds them into codeless rows of the same line
        // and account, and totalling again does not multiply them.
        rows.append(own_form(section.expanded(expansion)));
    }
    return closed(std::move(rows), section);
}

// Lines are merged before they are netted, so that totalling a second time changes nothing.
Table f_110::closed(Table rows, const Scheme& section) {
    rows.erase_if(is_total);
    // Comes before the merge because cutting can make two codes equal, and their rows must then
    // become one.
    shape_codes(rows, section, context().kppp());
    // Two rows of one code with debit 100 and credit 30 merge and then net to 70. Netted first,
    // they would stay 100 and 30 until the next run.
    rows = merged_on_lines(rows, section.lines());

    QHash<QString, QString> sides;
    for (ConstRow line : section.lines()) {
        // When several lines of a synthetic account name a side, the last one counts.
        if (!is_blank(line[dk])) sides[synthetic(line[col::chet])] = line[dk].trimmed().toLower();
    }
    const bool nets = option(scheme_col::voc_obor);
    for (Row row : rows) {
        if (nets) net_turnovers(row);
        put_on_side(row, sides.value(synthetic(row[col::chet])));
        derive_closing_entries(row);
    }
    // Comes after the closing entries so that the totals include them. For the four accounts
    // named, 140110120 is totalled into 140110100; other accounts are totalled with 000 at the
    // end.
    rows = with_totals(rows, {"40110", "40120", "40210", "40220"});
    check_lines(rows, section, folder());
    // The certificate stands without the pairs of sections and kinds of expenses; the user learns what to do.
    if (const std::optional<Message> lack = lack_of_section_kinds(folder())) tell(*lack);
    return rows;
}

void f_110::new_templ() {
    if (!org_id()) return;
    if (has_saved_balances()) return run_totals();
    if (!make_way_for(*this)) return;

    // The budget's payments are kept by expense kind, so the chart itself tells their part.
    const auto is_payment = [](ConstRow account) { return synthetic(account[col::chet]) == u"40220"; };
    const Scheme section = section_scheme();
    Table accounts = section.shown_accounts();
    accounts.erase_if(is_payment);
    accounts.append(folder().read(u"pbchet").filter([&](ConstRow account) {
        return is_payment(account) && account[col::show_flag] && account[col::rasdel] == expenses;
    }));
    // With the section's own lines as `detailed`, each line in use finds itself there, so its
    // accounts are always looked up.
    set_rows(closed(own_form(section.laid_out(accounts, section.lines())), section));
    focus(0);
}

// One more line of the current account, to be given its code by a double click.
void f_110::newstr(std::optional<std::size_t> current, const Columns& copied) {
    if (current) creport::newstr(current, copied + Columns{col::chet, col::maska});
}

Printout f_110::print_proc(const Table& shown) const {
    // The grand total has part 9, not no_code, and so is printed either way.
    return ClosingSection::print_proc(option(voc_prn) ? shown
                                                      : shown.filter(std::not_fn(equals(col::rasdel, no_code))));
}

}  // namespace zelmina::f110
