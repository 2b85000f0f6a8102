// 0503128, part 2: the obligations of this year's payments from the sources of financing.

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/derived/derived_section.h"
#include "calc/postings/rule_matcher.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/coded_report.h"
#include "reports/budget/f128/f128.h"
#include "reports/budget/f128/whole_form.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace obligation_col;
using namespace scheme_col;

// The totals mark rows with this digit, and both the colouring of the executed column and the
// search for the row to focus depend on the same value.
constexpr ErrorDigit above_approved{5};

// Rows are keyed by the code of the source. Picked codes, sums of members and rows derived from an
// execution report arrive as code rows, and itog_click alone gives them the total, the printed
// line code and the remainders. The classifier is the authority for the line number and name of a
// code, so rows from elsewhere are looked up there.
class f_128i : public CodedReport, public ExchangeHooks {
public:
    using CodedReport::CodedReport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;
    bool mdblclick(ConstRow, const ColumnName& column) const override { return column == col::kod; }

private:
    // Chooses between the groups of all account rules and those of rules that spell out a full
    // account.
    enum class Accounts { all, whole_only };

    int rasdel() const override { return sources_part; }
    FormDescription describe() const override;
    void after_load() override { run_totals(); }
    void new_templ() override { open_voc(std::nullopt); }
    void open_voc(const std::optional<CodeCell>& cell) override;
    Calculation from_members() override { return Calculation::of(sum_of_members()); }
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    QStringList payment_groups(Accounts accounts) const;
    Table payments(const Table& source, const Columns& plan = {col::plan}, const Columns& fact = {col::fact}) const;
    Table payments_of_budget() const;
    Table sum_of_members() const;
    Table derived_from_execution() const;
};

const ReportClass<f_128i> registered("f_128i");

// The executed column is coloured by the mark that itog_click sets and not by a comparison made
// here, because its ceiling depends on the organisation.
FormDescription f_128i::describe() const {
    ReportColumns columns =
        obligation_columns(u"4.Утверждено бюджетных ассигнований",
                           {.red = {{limits, obligation_above(limits, {appropriations})}, {executed, above_approved}},
                            .yellow = {{accepted, obligation_above(accepted, {appropriations})},
                                       {monetary, obligation_above(monetary, {accepted, limits})}}});
    columns.insert(columns.begin(), {key_column(col::k_name, u"1.Наименование показателя", 254),
                                     key_column(col::schem_str, u"2.Код строки", 30),
                                     key_column(col::kod, u"3.Код по БК", 150).picker()});
    return {.columns = columns,
            .uni_key = {col::kod},
            .vkl_maska = obligation_amounts,
            .dynamic999 = false,
            .members = members_128(is_detail),
            .traits = {.codes = CodeKind::sources},
            .prints = {print_128()}};
}

// The analytic groups that are payments: those in which the accounts of this form's rules end.
QStringList f_128i::payment_groups(Accounts accounts) const {
    // A group is the last three characters of a rule's account. An account of nine characters
    // ending in 610 yields 610 for both choices, while a shorter one with that ending yields it
    // only when all are wanted. Repeated groups do no harm, as the list is only searched.
    constexpr int whole_account = 9;
    QStringList groups;
    for (const AccountRule& rule : account_rules(folder().read(u"ndnk"), u"1283").rules) {
        if (accounts == Accounts::all || rule.bch.size() == whole_account) groups << rule.bch.right(3);
    }
    return groups;
}

void f_128i::open_voc(const std::optional<CodeCell>& cell) {
    PickRequest request;
    // Without rules the filter stays unset. A filter over an empty list would refuse every code
    // and leave the picker with nothing to offer.
    if (const QStringList groups = payment_groups(Accounts::all); !groups.isEmpty()) {
        request.filter = [groups](ConstRow code) {
            return is_detail(code) && groups.contains(code[col::kod].right(3));
        };
    }
    const bool replaces = cell && is_detail(rows()[cell->row]);  // the total line has no code to replace
    // The number of rows before and after the pick decides whether the totals run here.
    const std::size_t before = rows().size();
    pick_shaped_codes(request, picked_administrator(*this), replaces ? cell : std::nullopt);
    if (rows().size() != before) run_totals();
}

Calculation f_128i::from_postings() {
    // The scheme decides between the two sources: the postings, or the execution report of the
    // same organisation and month.
    if (!option(voc_127)) return zapot(context(), calculation_order());
    return Calculation::of(derived_from_execution());
}

// An execution report shows payments with a minus. It numbers its lines in its own way, so they take this form's line
// and name of the code: the sum of a code then keeps them, whichever of its rows comes last.
Table f_128i::payments(const Table& source, const Columns& plan, const Columns& fact) const {
    // Uses full accounts only, so a group known just from a shortened account does not let a row
    // through.
    const QStringList groups = payment_groups(Accounts::whole_only);
    const Table paid = source.filter([&](ConstRow row) { return groups.contains(row[col::kod].right(3)); });
    Table result = as_obligations(rows(), paid, {{appropriations, plan}, {executed, fact}});
    const Lookup ist_fin(classifier(), code_proper);
    for (Row row : result) {
        // The sign is dropped after the columns of a row have been added up: parts of -100 and 30
        // make -70 and are shown as 70, not 130.
        for (const AmountColumn& amount : {appropriations, executed}) row[amount] = abs(Decimal(row[amount]));
        // A code that the classifier lacks keeps the line and name it came with.
        if (const auto entry = ist_fin.find({code_proper(row)})) row.assign(*entry, {col::str_num, col::k_name});
    }
    return result;
}

// A budget with subordinate budgets takes its amounts from the table that splits them by budget
// level, so several columns are added into each amount. Any other budget uses the single plan and
// fact columns.
Table f_128i::payments_of_budget() const {
    if (!has_subordinate_budgets(context())) return payments(own_details(*this, u"mist_117"));
    // Only lines numbered below 750 take part: 749 is kept and 750 is not.
    const Table sources =
        own_details(*this, u"kist_317").filter([](ConstRow row) { return line_in_0503317(row) < 750; });
    return payments(sources, approved_in_0503317, executed_in_0503317);
}

Table f_128i::sum_of_members() const {
    Table sum = working_form(members_rows());
    // Relies on the order of the organisation types: the financial body and the types after it
    // count as budgets. The same distinction picks both the option that is asked and the table
    // that is read.
    const bool is_budget = context().OrgType() >= OrganisationType::financial_body;
    if (option(is_budget ? voc_117 : voc_127)) {
        for (Row row : sum) clear_amounts(row, {appropriations, limits, executed});
        sum.append(is_budget ? payments_of_budget() : payments(own_details(*this, u"kist_127")));
    }
    // Runs after the rows of the execution report are appended and before the sum, so that both
    // kinds of row get the same administrator and meet on one code.
    set_administrator(sum, col::kod, calculated_administrator(*this));
    return sum.sum_by({col::kod});
}

// Of the saved report only what tenders concern stays.
Table f_128i::derived_from_execution() const {
    // Saved totals are left out, since itog_click makes them again from the code rows.
    Table derived = saved_rows(month()).filter(is_detail);
    clear_amounts(derived, {being_accepted, by_tender});
    derived.append(
        payments(own_details(*this, context().OrgType() == OrganisationType::budgets ? u"mist_117" : u"kist_127")));
    // A scheme without administrators gives the rows the same three zeros, and codes that differed
    // only there are merged by the sum below.
    if (!option(voc_adm)) set_administrator(derived, col::kod, "000");
    return with_amounts(derived).sum_by({col::kod});
}

Table f_128i::itog_click(Table rows, const Totals&) {
    // Starts from the code rows alone, so totals of an earlier run are discarded and not added in
    // again.
    Table details = rows.filter(is_coded_detail);
    if (option(voc_adm)) set_administrator(details, col::kod, administrator());

    // The total line takes its name and number from the first line of the section. A scheme
    // without lines for this section leaves the total unnamed.
    Table lines = subtotals(details, {.label = [this](Row total) {
                                if (!section_lines().empty())
                                    total.assign(section_lines().front(), {col::k_name, col::str_num});
                            }});
    // Merging by organisation as well as by code keeps equal codes of different organisations
    // apart.
    lines.append(details.sum_by({col::org_id, col::kod}));
    // The total and the code rows alike print the code of the first section line.
    lines.fill(col::schem_str, str_templ(section_lines().first(str_voc).value_or(0)));
    lines.fill(col::maska, section_lines().first(col::maska).value_or(""));
    set_unfulfilled(lines);
    update_maska(lines, obligation_amounts);

    // Sorting has to come before the search for the marked row, because the focus is set by the
    // row's position.
    lines = lines.sorted_by({col::org_id, col::str_num});
    mark_rows(lines, above_approved, executed_above_approved(*this));
    if (const auto first = lines.find(above_approved)) focus(first->index());
    return lines;
}

Printout f_128i::print_proc(const Table& shown) const {
    const ObligationsPrint print(*this);
    const Table expenses = print.saved_expenses();
    Table lines = print.whole(expenses, print.or_scheme_lines(org_id() ? rows() : shown, sources_part),
                              print.saved_following_years());
    // Totals that the grid hides are left out of the expenses too, once the control line has counted them.
    if (rows().any(is_total) && !shown.any(is_total) && !print.has_subtotals()) {
        // The expenses stand first in the whole form, so an index below their count identifies
        // them. With 12 expense rows, positions 0 to 11 keep only their details, and everything
        // from 12 on, the control line included, stays.
        lines = lines.filter([&](ConstRow line) { return line.index() >= expenses.size() || is_detail(line); });
    }
    return {.tables = {lines}};
}

// The order of the steps counts. Administrators are settled before rows are folded by code, and
// the month is filled before the control line, which is made for each month and organisation
// number.
KeysystemsSteps f_128i::keysystems_steps() {
    KeysystemsStep folded = folded_sub_kinds({col::inn, col::kod}, /*recomputes_remainders=*/false);
    // The capture takes the original action before the member is overwritten, so the new action
    // can call it and then set the line code on the folded rows.
    folded.apply = [merged = folded.apply](Table rows, KeysystemsExport& run) {
        rows = merged(std::move(rows), run);
        rows.fill(col::schem_str, "520");
        return rows;
    };
    return unless_empty({
        consolidated_totals(KeptAdministrator::when_asked),
        common_administrator(),
        folded,
        {"month",
         {},
         [this](Table rows, KeysystemsExport&) {
             rows.fill(col::month_n, month());
             return rows;
         }},
        control_line_exported(*this),
    });
}

// Криста's page marks no total: the export sends the form's total line with an empty code, and it is no source of
// its own, but the sum of those that come with it.
KristaMap f_128i::krista_map() const {
    using enum KristaColumn::Conversion;
    // The line number 0 and the empty name are placeholders that after_krista replaces from the
    // classifier; a code unknown there keeps them.
    KristaMap map{
        .columns = {{col::str_num, col::schem_str, text},
                    {.to = col::str_num, .conversion = fixed, .fixed = 0},
                    {.to = col::k_name, .conversion = fixed, .fixed = QString()},
                    {col::ved, col::kod, code_of_administrator}},
        .takes = [](ConstRow row) { return is_detail(row) && !row.value(col::kod).to_string().trimmed().isEmpty(); }};
    for (const ColumnName& amount : obligation_amounts) map.columns.push_back({amount, amount});
    return map;
}

// The line and name of the code in the classifier.
Table f_128i::after_krista(Table converted, const Table&) const {
    const Lookup ist_fin(classifier(), code_proper);
    for (Row row : converted) {
        if (const auto entry = ist_fin.find({code_proper(row)})) row.assign(*entry, {col::str_num, col::k_name});
    }
    return converted;
}

Table f_128i::import_rows(Table rows, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return rows;
    const Lookup ist_fin(classifier(), code_proper);
    Table named = working_form(rows);
    for (Row row : named) {
        // The total mark is taken from the classifier too, so the filter below also removes codes
        // that the classifier counts as totals, however they were marked in the import.
        if (const auto entry = ist_fin.find({code_proper(row)}))
            row.assign(*entry, {col::k_name, col::str_num, col::calc_mark});
    }
    return named.filter(is_detail);
}

}  // namespace
}  // namespace zelmina
