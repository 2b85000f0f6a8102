// 0503128, part 1: the obligations of this year's expenses.

#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/derived/derived_section.h"
#include "calc/scheme_options.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/expense_import.h"
#include "reports/budget/f128/f128.h"
#include "reports/budget/f128/obligation_expenses.h"
#include "reports/budget/f128/whole_form.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using namespace scheme_col;

constexpr FlagColumn voc_gr57{u"voc_gr57"};  // salaries are accepted to their whole limits

// Shared by four checks: tenders above the limits or appropriations, kinds that admit no tenders,
// tenders still open in December, and the red mark of the column.
constexpr ErrorDigit wrongly_being_accepted{9};
constexpr ErrorDigit wrongly_by_tender{7};
constexpr ErrorDigit above_approved{5};

// Used to set the accepted obligations from the limits under voc_gr57. The kind is trimmed, as
// codes may carry blanks.
bool is_salary(ConstRow row) {
    return one_of(row[col::vid].trimmed(), u"111", u"121", u"131", u"141");
}

// Public normative payments have appropriations and no limits.
bool is_public_payment(ConstRow row) {
    // Decides in check which amount bounds the obligations: appropriations for these kinds, limits
    // for the others.
    return one_of(row[col::vid].trimmed(), u"312", u"313", u"330");
}

// Kind 323 and the kinds that begin with 1, 2 or 41 pass: 244 and 412 do, 321 and 611 do not.
bool admits_tenders(ConstRow row) {
    const QString kind = row[col::vid].trimmed();
    return kind == u"323" || kind.startsWith(u'1') || kind.startsWith(u'2') || kind.startsWith(u"41");
}

// A row of 0503169 with what is owed under an expense code at the end of the period.
bool is_payable(ConstRow row) {
    // Takes the rows with the credit mark whose section begins with the number 2. The letter
    // compared is Cyrillic.
    return row[TextColumn(u"dk")] == u"к" && Decimal::leading(row.value(ColumnName(u"rasdell")).to_string()) == 2;
}

// Rows whose expense code is one text, with its parts and name where this form has them.
Table with_code_parts(Table rows, const TextColumn& code) {
    // The columns must exist before the loop writes to them. A source without k_name gives rows
    // with an empty name.
    for (const ColumnName& part : expense_code_parts) rows.add_column(text_field(part, 10));
    rows.add_column(text_field(col::eco_name, 254));
    for (Row row : rows) {
        set_expense_code(row, QString(row[code]));
        row[col::eco_name] = row.get(col::k_name).value_or(QString());
    }
    return rows;
}

// Obligations are entered, imported or summed from the members, while appropriations, limits and
// execution may be taken from other saved reports and payables from 0503169. Each calculation
// returns rows by code; itog_click then adds the totals and checks them.
class f_128r : public ObligationExpenses, public ExchangeHooks {
public:
    using ObligationExpenses::ObligationExpenses;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override { return expenses_krista_map(); }
    void import_preview(ImportPreview& preview, const ImportOptions&) override {
        ExpenseImport(context()).offer_unknown_parts(preview);
    }

private:
    FormDescription describe() const override;
    void new_templ() override;
    Calculation from_members() override { return Calculation::of(sum_of_members()); }
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table sum_of_members() const;
    Table derived_from_execution() const;
    Table execution_of_budget() const;
    Table execution_of_0503127() const;
    Table with_execution(Table rows, const Table& execution, const QString& administrator) const;
    Table with_payables(Table rows) const;
    void check(Table& lines);
};

const ReportClass<f_128r> registered("f_128r");

// Red columns use the digits that check sets. Yellow ones compare accepted obligations with the
// limits, and monetary ones with both accepted obligations and limits.
FormDescription f_128r::describe() const {
    FormDescription form = obligations_form(obligation_columns(
        u"4.Утверждено на год ассигнований",
        {.red = {{being_accepted, wrongly_being_accepted}, {by_tender, wrongly_by_tender}, {executed, above_approved}},
         .yellow = {{accepted, obligation_above(accepted, {limits})},
                    {monetary, obligation_above(monetary, {accepted, limits})}}}));
    form.traits.totals_by_month = true;
    return form;
}

// A report that can be derived from the month's other reports is calculated at once.
void f_128r::new_templ() {
    // An organisation counts as a budget by its type or by consolidating one. This chooses which
    // saved execution is looked for: mras_117 or kras_127.
    const bool is_budget = context().OrgType() == OrganisationType::budgets ||
                           consolidates(context(), organisation(), Consolidator::budget);
    // A payable of 0 does not count, so 0503169 starts the calculation only if something is owed
    // in it.
    const bool has_payables =
        own_details(*this, u"g_169").any([](ConstRow row) { return is_payable(row) && row[col::c[9]] != 0; });
    if (saved_section(is_budget ? u"mras_117" : u"kras_127").empty() && !has_payables) {
        return ObligationExpenses::new_templ();
    }
    // Dropped rows are reported even if the calculation ends without replacing anything. The
    // report's rows change, and totals run, only after a full replacement.
    const Calculation calculation = calculateform();
    tell_dropped(calculation.dropped);
    if (calculation.end != Calculation::End::replaced) return;
    set_rows(calculation.rows);
    run_totals();
}

// With voc_127 on, the execution is taken from the saved reports even if a turnover file exists.
Calculation f_128r::from_postings() {
    if (!option(voc_127) && has_turnover_file()) return zapot(context(), calculation_order());
    return Calculation::of(derived_from_execution());
}

Table f_128r::sum_of_members() const {
    const QString administrator = calculated_administrator(*this);
    Table sum = working_form(members_rows());
    // An organisation that is itself in the consolidation adds its own saved appropriations and
    // limits. They are appended before the merge, so a code that it shares with a member becomes
    // one row.
    if (organisation().in_consolidation()) {
        sum.append(as_obligations(rows(), own_details(*this, u"bras_128"),
                                  {{appropriations, {appropriations}}, {limits, {limits}}}));
    }
    sum = merged_by_code(sum, administrator);

    const bool is_budget = context().OrgType() >= OrganisationType::financial_body;
    // The two options exclude each other by organisation type, so at most one execution is merged
    // in. Payables come after it, because they add the executed amount to what is owed.
    if (is_budget && option(voc_117)) sum = with_execution(sum, execution_of_budget(), administrator);
    if (!is_budget && option(voc_127)) sum = with_execution(sum, execution_of_0503127(), administrator);
    return option(voc_169) ? with_payables(sum) : sum;
}

// The obligations stay as they were last saved.
Table f_128r::derived_from_execution() const {
    const Table execution = context().OrgType() == OrganisationType::budgets
                                ? as_obligations(rows(), own_details(*this, u"mras_117"),
                                                 {{appropriations, {col::plan}}, {executed, {col::fact}}})
                                : execution_of_0503127();
    // Saved totals are filtered out, or they would be merged as expenses and counted again.
    Table derived = with_execution(saved_rows(month()).filter(is_detail), execution,
                                   common_administrator(option(voc_adm), /*takes_kppp=*/false, {}));
    if (option(voc_169)) derived = with_payables(derived);
    derived = with_amounts(derived);
    // Has to follow the payables, which work out the monetary obligations. With 30 unpaid and 70
    // executed these are 100, and accepted obligations become 100 too.
    if (voc_temp(folder(), u"ndnk", voc_dbo).value_or(false)) {
        for (Row row : derived) row[accepted] = row[monetary];
    }
    return derived;
}

// A budget's report has one plan, which stands for the limits too.
Table f_128r::execution_of_budget() const {
    if (!has_subordinate_budgets(context())) {
        return as_obligations(rows(), own_details(*this, u"mras_117"),
                              {{appropriations, {col::plan}}, {limits, {col::plan}}, {executed, {col::fact}}});
    }
    const Table expenses =
        own_details(*this, u"kras_317").filter([](ConstRow row) { return line_in_0503317(row) == 200; });
    return as_obligations(
        rows(), with_code_parts(expenses, col::kod),
        {{appropriations, approved_in_0503317}, {limits, approved_in_0503317}, {executed, executed_in_0503317}});
}

Table f_128r::execution_of_0503127() const {
    return as_obligations(rows(), own_details(*this, u"kras_127"),
                          {{appropriations, {col::plan}}, {limits, {col::limit}}, {executed, {col::fact}}});
}

// The execution is appended and merged by code, so a code that has execution but no obligations
// still gets a row.
Table f_128r::with_execution(Table rows, const Table& execution, const QString& administrator) const {
    for (Row row : rows) clear_amounts(row, {appropriations, limits, executed});
    rows.append(execution);
    return merged_by_code(rows, administrator);
}

Table f_128r::with_payables(Table rows) const {
    // Deferred incomes and reserves, on account 401, are owed to nobody.
    const Table payables = own_details(*this, u"g_169").filter([](ConstRow row) {
        return is_payable(row) && slice(row[col::kod], 2, 3) != u"401";
    });
    // Payables are merged under the administrator of the calculation, so that their codes meet
    // those of the report's rows in the sum below.
    Table result =
        merged_by_code(as_obligations(rows, with_code_parts(payables, TextColumn(u"kodbk")), {{unpaid, {col::c[9]}}}),
                       calculated_administrator(*this));
    // What was unpaid before is replaced, not added to: with 40 saved and 30 in 0503169 the row
    // has 30. Without this line it would have 70.
    rows.fill(unpaid, 0);
    result.append(rows);
    result = result.sum_by(expense_code_parts);
    // Covers every row, so a code with nothing unpaid gets monetary obligations equal to its
    // execution, whatever was there before.
    for (Row row : result) row[monetary] = row[unpaid] + row[executed];
    return result;
}

Table f_128r::itog_click(Table rows, const Totals& totals) {
    const bool by_month = totals.mode == Totals::Mode::by_month;
    Table lines = code_rows(rows);
    // Done before the totals, so that they include it: a salary row with limits of 500 has 500
    // accepted. Totals by month leave the entered obligations alone and skip the checks.
    if (option(voc_gr57) && !by_month) lines.update(is_salary, [](Row row) { row[accepted] = row[limits]; });
    lines = with_totals(lines, totals);
    set_unfulfilled(lines);
    if (!by_month) check(lines);
    return lines;
}

void f_128r::check(Table& lines) {
    if (!check_sections_and_kinds(lines, /*has_whole_codes=*/true)) return;
    const auto without_tenders = [](const AmountColumn& amount) {
        return [amount](ConstRow row) { return is_detail(row) && row[amount] != 0 && !admits_tenders(row); };
    };
    // For kind 313 with appropriations of 100, 80 accepted and 30 being accepted, 110 exceeds 100
    // and the row is marked. For kind 244 the limits would be compared instead.
    mark_rows(lines, wrongly_being_accepted, [](ConstRow row) {
        return is_detail(row) &&
               row[is_public_payment(row) ? appropriations : limits] < row[being_accepted] + row[accepted];
    });
    // Any amount other than 0 is marked here, even one within the limits, if the kind admits no
    // tenders.
    mark_rows(lines, wrongly_being_accepted, without_tenders(being_accepted));
    mark_rows(lines, wrongly_by_tender, obligation_above(by_tender, {accepted}));
    mark_rows(lines, wrongly_by_tender, without_tenders(by_tender));
    // No tender outlasts the year.
    if (month() == 12) mark_rows(lines, wrongly_being_accepted, [](ConstRow row) { return row[being_accepted] != 0; });
    mark_rows(lines, above_approved, executed_above_approved(*this));
    // Comes after every mark, since the first fault can be known only then.
    focus_on_first_fault(lines);
}

Printout f_128r::print_proc(const Table& shown) const {
    Printout printout = ObligationExpenses::print_proc(shown);
    Table& lines = printout.tables.front();
    // A report without obligations prints its first table empty; the other tables of the printout
    // stay.
    if (!lines.any(holds_amounts(obligation_amounts))) lines.clear();
    return printout;
}

// The total line has the common administrator, or else that of the first row with one.
KeysystemsSteps f_128r::keysystems_steps() {
    KeysystemsSteps steps = obligation_steps([](const Table& rows, const QString& common) {
        return common.isEmpty() ? rows.first(col::ved, std::not_fn(equals(col::ved, ""))).value_or("") : common;
    });
    // The control line goes after the obligation steps. The whole list is then wrapped by
    // unless_empty, so a step added later belongs before the return.
    steps.push_back(control_line_exported(*this));
    return unless_empty(std::move(steps));
}

Table f_128r::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::keysystems) {
        // The total line travels under the section of all expenses; it comes back as the total line, which the
        // form's totals work out again, and not as one more expense.
        rows.update([](ConstRow row) { return row[col::rasd].trimmed() == u"9600"; },
                    [](Row row) {
                        for (const TextColumn& part : {col::rasd, col::cst, col::vid}) row[part] = QString();
                    });
    }
    const ExpenseImport import(context(), {.crosses = ExpenseImportRules::Crosses::no_code});
    import.blank_malformed_parts(rows);
    // Precedes the search for articles, whose key includes the administrator: a blank one and
    // "000" must count as the same.
    rows.update(equals(col::ved, ""), [](Row row) { row[col::ved] = "000"; });
    // The form's columns are added before the loop below, which writes names and total marks into
    // them.
    rows.add_columns(this->rows().fields());
    ExpenseImport::number_lines(rows);

    // The rows of total kinds are the other program's subtotals, and so is the kind "000" of an article whose lines
    // of other kinds the file carries too: the total of the article, which the export writes with its subtotals.
    const Lookup kinds(folder().read(u"vid_ras"), {col::vid});
    // Holds the articles that have at least one line of a real kind. Lines without a kind, such as
    // the total line emptied above, do not count.
    const Lookup articles(rows.filter([](ConstRow row) { return !row[col::vid].isEmpty() && row[col::vid] != u"000"; }),
                          {col::ved, col::rasd, col::cst});
    for (Row row : rows) {
        // If an article has kinds 000 and 121, the 000 row is marked as calculated. If 000 is its
        // only row, it stays an expense, or its amount would be lost.
        if (row[col::vid] == u"000" && articles.contains(row.key({col::ved, col::rasd, col::cst}))) {
            row[col::calc_mark] = true;
        }
        const auto kind = kinds.find(row.key({col::vid}));
        // A kind missing from the classifier keeps its row and name as imported, and gets no mark
        // here.
        if (!kind) continue;
        row[col::eco_name] = (*kind)[col::v_name];
        if (is_total(*kind)) row[col::calc_mark] = true;
    }
    import.accept_parts(rows);
    return rows;
}

}  // namespace
}  // namespace zelmina
