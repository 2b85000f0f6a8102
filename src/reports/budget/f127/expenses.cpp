// 0503127, expenses.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "reports/budget/execution/expense_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

constexpr AmountColumn limit{u"limit"};      // limits of budget obligations
constexpr AmountColumn p_saldo{u"p_saldo"};  // what is left of the plan,
constexpr AmountColumn l_saldo{u"l_saldo"};  // and of the limits

constexpr ErrorDigit negative_execution{7};

const Columns masked{col::plan, limit, col::k_fact, col::b_fact, col::n_fact, col::fact, p_saldo, l_saldo};

// The result of execution is not an expense: it may be negative, and has no plan to keep within.
bool is_expense(ConstRow row) {
    return row[col::str_num] != vvsras45;
}

RowTest is_negative(const AmountColumn& amount) {
    return [amount](ConstRow row) { return is_expense(row) && row[amount] < 0; };
}

RowTest is_exceeded(const AmountColumn& ceiling) {
    return [ceiling](ConstRow row) { return is_expense(row) && row[ceiling] < row[col::fact]; };
}

ReportColumn execution_column(const AmountColumn& amount, QStringView caption) {
    return amount_column(amount, caption).red_if(is_negative(amount));
}

class f_127r : public ExpenseReport {
public:
    using ExpenseReport::ExpenseReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {as_published(printed(shown))}}; }
    Table export_key(Table rows, KeysystemsExport& run) override {
        return as_published(for_keysystems(std::move(rows), run.flags));
    }

private:
    FormDescription describe() const override;
    void after_load() override;
    Calculation calculateform() override;
    Table itog_click(Table rows, const Totals& totals) override;

    void add_settlement_control(Table& details, const Table& kinds);
    void check(Table& lines, bool has_whole_codes);
    Table as_published(Table rows) const;
};

const ReportClass<f_127r> registered("f_127r");

FormDescription f_127r::describe() const {
    // The chief administrator of a region's budget reports no plan.
    const bool reports_plan = context().OrgType() != 3 || context().budget_kind() != 1;
    FormDescription form = expense_form({
        amount_column(col::plan, u"4.Утвержденные бюджетные назначения").red_if([reports_plan](ConstRow row) {
            return reports_plan && is_exceeded(col::plan)(row);
        }),
        amount_column(limit, u"5.Лимиты бюджетных обязательств").yellow_if(is_exceeded(limit)),
        execution_column(col::k_fact, u"6.Исполнено через финансовые органы"),
        execution_column(col::b_fact, u"7.Исполнено через банковские счета"),
        execution_column(col::n_fact, u"8.Исполнено через некассовые операции"),
        execution_column(col::fact, u"9.Итого исполнено").read_only(),
        settlement_control_column().red_if(differs_from_settlements),
        amount_column(p_saldo, u"10.Неисполненные назначения по ассигнованиям").read_only(),
        amount_column(l_saldo, u"11.Неисполненные назначения по лимитам бюджетных обязательств")
            .read_only()
            .yellow_if(is_negative(l_saldo)),
    });
    form.working_fields = working_fields_127();
    form.vkl_maska = masked;
    form.carry_over = {.keeps_amounts = false, .plan = {col::plan, limit}};
    form.traits.totals_by_month = true;
    form.prints = {print_127("f_127_r", "2. Расходы бюджета",
                             {{col::eco_name},
                              {col::schem_str},
                              print_code(col::kod, u"Код расхода по бюджетной классификации", 27),
                              {col::plan},
                              {limit}},
                             {{p_saldo, "Неисполненные назначения|по ассигнованиям"},
                              {l_saldo, "Неисполненные назначения|по лимитам бюджетных обязательств"}})};
    return form;
}

// Saved incomes give a result of execution before any expense is entered.
void f_127r::after_load() {
    if (rows().empty() && !saved_section(u"kdoh_127").empty()) run_totals();
}

Calculation f_127r::calculateform() {
    if (organisation().inn != u"Прочие") return calculate_127(context(), calculation_order(), rasdel());
    tell(
        {"Расчет не предусмотрен. Для расчета ф.0503117 из ф.0503124 в схеме отчета    0503117 установите галочку \"Расчет расходов из ф.0503124\""});
    return {};
}

Table f_127r::itog_click(Table rows, const Totals& totals) {
    const bool by_month = totals.mode == Totals::Mode::by_month;
    const Table kinds = expense_kinds();
    Table lines = code_rows(rows, kinds);
    if (totals.entry()) add_settlement_control(lines, kinds);
    set_administrator(lines, col::ved, administrator());
    const bool has_whole_codes = keep_chosen_levels(lines, totals);

    const Remainder rule = remainder(by_month ? Remainder::where_planned : Remainder::never_negative);
    for (Row line : lines) {
        total_execution(line);
        line[p_saldo] = unexecuted(line[col::plan], line[col::fact], rule);
        line[l_saldo] = unexecuted(line[limit], line[col::fact], rule);
    }
    lines = with_total_line(lines, kinds, totals);
    if (option(voc_itog) || (by_month && totals.options.levels.conditions)) lines = with_subtotals(lines, totals);

    lines = itog_click123(scheme(), {saved_section(u"kdoh_127", totals), lines}, col::maska);
    set_printed_codes(lines);
    update_maska(lines, masked);
    if (!by_month) check(lines, has_whole_codes);
    return lines;
}

void f_127r::add_settlement_control(Table& details, const Table& kinds) {
    const Lookup known(kinds, {col::vid});
    QStringList accounts, unknown_kinds;
    details.fill(col::gsum1, 0);
    for (ConstRow settlement : cash_settlements()) {
        if (slice(settlement[korrch], 2, 8) != u"30405251") continue;
        const QString kind = slice(settlement[col::kod], 18, 3);
        if (!known.contains({kind})) {
            accounts << settlement[f_chet];
            unknown_kinds << kind;
            continue;
        }
        const Row control =
            details.append({{col::str_num, total_line() + 1}, {col::gsum1, settlement[debit] - settlement[credit]}});
        control.assign(settlement, {col::org_id, col::month_n});
        set_expense_code(control, settlement[col::kod]);
    }
    if (unknown_kinds.isEmpty()) return;
    accounts.removeDuplicates();
    unknown_kinds.removeDuplicates();
    tell({"В ф.0503125 по счетам " + accounts.join(u'*') +
              " обнаружены несуществующие виды расходов: " + unknown_kinds.join(u'*'),
          "Внимание!", Icon::warning});
}

void f_127r::check(Table& lines, bool has_whole_codes) {
    if (!check_sections_and_kinds(lines, has_whole_codes)) return;
    mark_rows(lines, negative_execution, [](ConstRow row) {
        return is_expense(row) && (row[col::fact] < 0 || row[col::k_fact] < 0 || row[col::b_fact] < 0);
    });
    if (const auto first = lines.find([](ConstRow row) { return has_short_article(row) || row[col::id] != 0; })) {
        focus(first->index());
    }
}

// The plan leaves the organisation only when the scheme says so.
Table f_127r::as_published(Table rows) const {
    if (!option(voc_pol4)) {
        for (Row row : rows) clear_amounts(row, {col::plan, p_saldo});
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
