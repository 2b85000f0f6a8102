// 0503127, expenses.

#include "app/codes.h"
#include "app/plans.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/derived/rasgr127.h"
#include "calc/scheme_options.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/expense_import.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/import_choices.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

constexpr ErrorDigit negative_execution{7};

// The result of execution is not an expense: it may be negative, and has no plan to keep within. It is known by its
// printed line, which the Keysystems page numbers it by as well.
constexpr int printed_result_line = vvsras45 / 10'000;

bool is_expense(ConstRow row) {
    return printed_expense_line(row) != printed_result_line;
}

// The column is captured by value, because the returned test is kept by the form's columns and
// runs after the reference passed here is gone.
RowTest is_negative(const AmountColumn& amount) {
    return [amount](ConstRow row) { return is_expense(row) && row[amount] < 0; };
}

// The comparison is strict: with a ceiling of 100, an execution of 100 is within it and 101 is
// not. With a ceiling of 0, any positive execution exceeds it.
RowTest is_exceeded(const AmountColumn& ceiling) {
    return [ceiling](ConstRow row) { return is_expense(row) && row[ceiling] < row[col::fact]; };
}

ReportColumn execution_column(const AmountColumn& amount, QStringView caption) {
    return amount_column(amount, caption).red_if(is_negative(amount));
}

// Their rows have neither this program's line numbers nor its total marks.
bool is_from_accounting_program(const ImportOptions& options) {
    return !one_of(options.source, ImportSource::package, ImportSource::tax_service);
}

// A code that is already short enough stays as it is, so a second cut changes nothing. Both
// import_preview() and import_rows() cut, which keeps the articles offered for choice in step with
// those that are imported.
void cut_articles(Table& imported) {
    for (Row row : imported) row[col::cst] = row[col::cst].left(kolscst);
}

class f_127r : public ExpenseReport, public ExchangeHooks {
public:
    using ExpenseReport::ExpenseReport;

    // The line codes are filled in last and just for print; in the working rows itog_click()
    // blanks them on code rows.
    Printout print_proc(const Table& shown) const override {
        return {.tables = {with_expense_line_codes(as_published(*this, printed(shown)))}};
    }
    // Clearing the plan comes after the shared steps, so those still work on rows that have it.
    KeysystemsSteps keysystems_steps() override {
        KeysystemsSteps steps = expense_steps();
        steps.push_back(
            {"as published", {}, [this](Table rows, KeysystemsExport&) { return as_published(*this, rows); }});
        return steps;
    }
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    void after_load() override;
    Calculation from_members() override { return rasgr127(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table transfers_of_known_kinds(const Table& kinds);
    void check(Table& lines, bool has_whole_codes);

    ExpenseImport importer() const {
        return ExpenseImport(context(), {.crosses = ExpenseImportRules::Crosses::missing_digits});
    }
    void mark_total_kinds(Table& imported) const;
    void take_accounting_plan(Table& imported) const;
};

const ReportClass<f_127r> registered("f_127r");

FormDescription f_127r::describe() const {
    // The chief administrator of a region's budget reports no plan.
    const bool reports_plan =
        context().OrgType() != OrganisationType::chief_administrator || context().budget_level() != BudgetLevel::region;
    FormDescription form = expense_form({
        amount_column(col::plan, u"4.Утвержденные бюджетные назначения").red_if([reports_plan](ConstRow row) {
            // reports_plan is captured by value, since the test outlives describe(). When it is
            // false the plan turns red on no row, however large the execution, while the limits
            // are still compared.
            return reports_plan && is_exceeded(col::plan)(row);
        }),
        amount_column(col::limit, u"5.Лимиты бюджетных обязательств").yellow_if(is_exceeded(col::limit)),
        execution_column(col::k_fact, u"6.Исполнено через финансовые органы"),
        execution_column(col::b_fact, u"7.Исполнено через банковские счета"),
        execution_column(col::n_fact, u"8.Исполнено через некассовые операции"),
        execution_column(col::fact, u"9.Итого исполнено").read_only(),
        settlement_control_column().red_if(differs_from_settlements),
        amount_column(col::p_saldo, u"10.Неисполненные назначения по ассигнованиям").read_only(),
        amount_column(col::l_saldo, u"11.Неисполненные назначения по лимитам бюджетных обязательств")
            .read_only()
            .yellow_if(is_negative(col::l_saldo)),
    });
    form.working_fields = execution_working_fields();
    form.vkl_maska = masked_expenses_127;
    form.members.consolidator = consolidator_127;
    form.carry_over = {.keeps_amounts = false, .plan = {col::plan, col::limit}};
    form.traits.totals_by_month = true;
    form.prints = {expense_print_127()};
    return form;
}

// Saved incomes give a result of execution before any expense is entered.
void f_127r::after_load() {
    // A section that already has rows, or one without saved incomes to take a result from, stays
    // as loaded.
    if (rows().empty() && !saved_section(u"kdoh_127").empty()) run_totals();
}

// For this one organisation nothing is calculated: the user gets a message and an empty
// Calculation is returned.
Calculation f_127r::from_postings() {
    if (organisation().inn != u"Прочие") return zapot(context(), calculation_order());
    tell(
        {"Расчет не предусмотрен. Для расчета ф.0503117 из ф.0503124 в схеме отчета    0503117 установите галочку \"Расчет расходов из ф.0503124\""});
    return {};
}

// Works in a fixed order: code rows are joined with the settlement transfers and merged, then get
// their totals and remainders, and only then come the total line, the subtotals and the link to
// the incomes. Masks follow once all lines exist, and the checks come last because they mark the
// finished lines. A step moved up would miss the rows that later steps add.
Table f_127r::itog_click(Table rows, const Totals& totals) {
    const bool by_month = totals.mode == Totals::Mode::by_month;
    const Table kinds = expense_kinds();
    Table lines = code_rows(rows, kinds);
    // A code row has no line of its own, whatever the file that brought it printed beside it.
    lines.fill(col::schem_str, "");
    if (totals.entry()) add_settlement_control(lines, transfers_of_known_kinds(kinds));
    // One report's plan and execution of a code may come in two rows, as an import leaves them: what is left is
    // that of their sums. Codes that the scheme makes one, and a consolidation, sum the rows' remainders.
    if (totals.entry()) lines = lines.sum_by(description().candkey);
    set_administrator(lines, col::ved, administrator());
    // This both drops rows from lines and tells whether the codes left are whole, which check()
    // needs for its tests of sections and kinds.
    const bool has_whole_codes = keep_chosen_levels(lines, totals);

    // Both remainders of a line follow one rule, chosen by the mode: totals by month ask for
    // where_planned, all others for never_negative.
    const Remainder rule = remainder(by_month ? Remainder::where_planned : Remainder::never_negative);
    for (Row line : lines) {
        // The total must be brought up to date first, as both remainders are taken from col::fact.
        total_execution(line);
        line[col::p_saldo] = unexecuted(line[col::plan], line[col::fact], rule);
        line[col::l_saldo] = unexecuted(line[col::limit], line[col::fact], rule);
    }
    lines = with_total_line(lines, kinds, totals);
    if (option(voc_itog) || (by_month && totals.options.levels.conditions)) lines = with_subtotals(lines, totals);

    // The sections are passed in the order incomes, expenses. The incomes come from what is saved,
    // so an unsaved change in them does not reach the result of execution.
    lines = itog_click123(scheme(), {saved_section(u"kdoh_127", totals), lines}, col::maska);
    set_printed_codes(lines);
    update_maska(lines, masked_expenses_127);
    // Totals by month are returned without marks or messages.
    if (!by_month) check(lines, has_whole_codes);
    return lines;
}

// Takes out the transfers whose kind of expense is missing from the given kinds and returns the
// rest for the settlement control. The user gets one message for all of them, in which an account
// or a kind is named once, however many transfers share it.
Table f_127r::transfers_of_known_kinds(const Table& kinds) {
    const Lookup known(kinds, {col::vid});
    QStringList accounts, unknown_kinds;
    Table transfers = paid_transfers();
    transfers.erase_if([&](ConstRow transfer) {
        // The kind is the three characters from position 18, the end of a 20-digit code; slice()
        // counts from 1.
        const QString kind = slice(transfer[col::kod], 18, 3);
        if (known.contains({kind})) return false;
        if (!accounts.contains(transfer[f_chet])) accounts << transfer[f_chet];
        if (!unknown_kinds.contains(kind)) unknown_kinds << kind;
        return true;
    });
    if (!unknown_kinds.isEmpty()) {
        tell({"В ф.0503125 по счетам " + accounts.join(u'*') +
                  " обнаружены несуществующие виды расходов: " + unknown_kinds.join(u'*'),
              "Внимание!", Icon::warning});
    }
    return transfers;
}

// Negative execution is marked only if the check of sections and kinds returns true. The focus
// moves after the marks are set, since it looks for the first of them.
void f_127r::check(Table& lines, bool has_whole_codes) {
    if (!check_sections_and_kinds(lines, has_whole_codes)) return;
    // The result of execution is passed over, as a deficit there is a normal outcome.
    mark_rows(lines, negative_execution, [](ConstRow row) {
        return is_expense(row) && (row[col::fact] < 0 || row[col::k_fact] < 0 || row[col::b_fact] < 0);
    });
    focus_on_first_fault(lines);
}

void f_127r::import_preview(ImportPreview& preview, const ImportOptions& options) {
    cut_articles(preview.rows);
    if (is_from_accounting_program(options)) {
        mark_total_kinds(preview.rows);
        // The rows come without line numbers, so they are all put on the line after vvsras.
        preview.rows.fill(col::str_num, vvsras + 1);
        // The plan has two possible origins: with this option it is read from the accounting
        // program, otherwise the user may carry over columns 4 and 5, the plan and the limits.
        // import_rows() asks for that choice through wants_carry().
        if (option_of(scheme(), voc_plbo)) {
            take_accounting_plan(preview.rows);
        } else {
            for (const int column : {4, 5}) offer_carry(preview, column, month());
        }
    }
    importer().offer_unknown_parts(preview);
}

// Sets the total marks by the kind of expense, so that import_rows() can erase total rows instead
// of counting their amounts again beside the details. A kind that the dictionary lacks keeps the
// mark it came with.
void f_127r::mark_total_kinds(Table& imported) const {
    const Lookup kinds(folder().read(u"vid_ras"), {col::vid});
    for (Row row : imported) {
        const QString code = row[col::vid].trimmed();
        if (const auto kind = kinds.find({code})) row[col::calc_mark] = is_total(*kind);
        // This comes after the lookup so that 000 is a total whatever the dictionary says of it.
        if (code == u"000") row[col::calc_mark] = true;
    }
}

// The plan goes to the first organisation of the import.
void f_127r::take_accounting_plan(Table& imported) const {
    const std::optional<Table> plan = expense_plan_of(context(), context().kppp());
    // Without a plan, or without a first row to take the organisation from, the rows stay
    // untouched, their own plan included.
    if (!plan || imported.empty()) return;
    const Lookup kosgu(folder().read(u"eco_cl"), {col::eco_st});
    // The file's own plan is zeroed first, or the sum below would count the plan twice.
    imported.fill(col::plan, 0);
    for (ConstRow entry : *plan) {
        const Row row = imported.append(entry);
        // The organisation and its marks are part of the key of the sum below; without them a plan
        // row would not meet the execution of its code.
        row.assign(imported.front(), {col::month_n, col::inn, col::org_name, col::plat_mark, col::str_num});
        if (const auto article = kosgu.find({entry[col::eco_st]})) row.assign(*article, {col::eco_name});
    }
    // A row with an execution of 30 and a plan row of 100 under the same code become one row with
    // both amounts.
    imported = imported.sum_by(Columns{col::inn, col::plat_mark} + expense_code_parts + Columns{col::eco_st});
}

Table f_127r::import_rows(Table rows, const ImportOptions& options) {
    cut_articles(rows);
    if (is_from_accounting_program(options)) {
        Columns carried;
        if (wants_carry(rows, 4)) carried.push_back(col::plan);
        if (wants_carry(rows, 5)) carried.push_back(col::limit);
        // The columns the user chose to carry over are filled before the blank administrators are,
        // and an empty choice passes an empty list.
        rows = with_carried(std::move(rows), carried);
        // A file that leaves out administrators is the chief administrator's; without one of ours, none counts.
        if (rows.any(equals(col::ved, ""))) {
            if (context().kppp().isEmpty()) {
                rows.fill(col::ved, "000");
            } else {
                rows.update(equals(col::ved, ""), [&](Row row) { row[col::ved] = context().kppp(); });
            }
        }
    }
    // The article is blanked whatever the source, so the rows that go on differ by the other parts
    // of the code.
    rows.fill(col::eco_st, "");
    importer().blank_malformed_parts(rows);
    // Totals are erased before the numbering, so the numbers run over detail rows alone;
    // itog_click() builds the totals anew.
    rows.erase_if(is_total);
    ExpenseImport::number_lines(rows);

    importer().accept_parts(rows);
    // Codes that are not admitted are reported to the user, and the import goes on with the rest.
    const Recoded admitted = importer().admit_codes(rows, option(voc_adm));
    tell_dropped(admitted.dropped);
    if (options.source != ImportSource::krista) return admitted.rows;
    return with_saved(importer().of_detail_kinds(admitted.rows), {col::plan, col::fact});
}

}  // namespace
}  // namespace zelmina
