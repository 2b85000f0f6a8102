// 0503127, incomes.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "reports/budget/execution/income_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;
using namespace settlement_col;

const Columns masked{col::plan, col::k_fact, col::b_fact, col::n_fact, col::fact, col::saldo};
const Columns execution{col::k_fact, col::b_fact, col::n_fact, col::fact};

// Group 208 holds amounts taken back from the budget, which cannot be positive.
ReportColumn income_column(const AmountColumn& amount, QStringView caption) {
    return amount_column(amount, caption).red_if([amount](ConstRow row) {
        return slice(row[col::kod], 4, 3) == u"208" && row[amount] > 0;
    });
}

// The code without its administrator and sub-kind.
Key income_kind(ConstRow row) {
    return {without_subkind(row[col::kod])};
}

void set_remainders(Table& lines, Remainder rule) {
    for (Row line : lines) line[col::saldo] = unexecuted(line[col::plan], line[col::fact], rule);
}

class f_127d : public IncomeReport {
public:
    using IncomeReport::IncomeReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {printed(shown)}}; }
    Table export_key(Table rows, KeysystemsExport& run) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Calculation calculateform() override { return calculate_127(context(), calculation_order(), rasdel()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table itog_click317(Table rows, bool keeps_administrator) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    void add_settlement_control(Table& details) const;
    void check(Table& lines);
};

const ReportClass<f_127d> registered("f_127d");

FormDescription f_127d::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::schem_str, u"2.Код строки", 30).from_scheme(),
                key_column(col::kod, u"3.Код дохода по БК", 150).mask(dohod_mask).picker().red_if(wrong_budget_level),
                income_column(col::plan, u"4.Утвержденные бюджетные назначения").yellow_if(above_plan),
                income_column(col::k_fact, u"5.Исполнено через финансовые органы"),
                income_column(col::b_fact, u"6.Исполнено через банковские счета"),
                income_column(col::n_fact, u"7.Исполнено через некассовые операции"),
                income_column(col::fact, u"8.Итого исполнено").read_only(),
                settlement_control_column().red_if(differs_from_settlements),
                amount_column(col::saldo, u"9.Неисполненные назначения").read_only(),
            },
        .working_fields = working_fields_127(),
        .uni_key = {col::kod},
        .candkey = {col::org_id, col::str_num, col::kod},
        .vkl_maska = masked,
        .dynamic999 = false,
        .saving = {.del_save = [](ConstRow row) { return is_detail(row) || !row[col::schem_str].isEmpty(); }},
        .carry_over = {.keeps_amounts = false, .plan = {col::plan}},
        .traits = {.codes = CodeKind::income},
        .prints = {print_127("f_127_d", "1. Доходы бюджета", {{col::k_name}, {col::schem_str}, {col::kod}, {col::plan}},
                             {{col::saldo}})},
    };
}

Table f_127d::itog_click(Table rows, const Totals& totals) {
    const Table dohod = classifier();
    Table lines = rows.filter(is_detail);
    if (totals.entry()) {
        add_settlement_control(lines);
    } else {
        lines.erase_if([](ConstRow row) { return !has_amounts(row, {col::plan, col::fact}); });
    }

    lines = shaped(lines, dohod, totals).sum_by({col::org_id, col::kod});
    for (Row line : lines) total_execution(line);
    set_remainders(lines, remainder(Remainder::up_to_plan));
    if (totals.entry() && option(voc_itog)) lines = itog_dohod(lines, dohod);

    lines = with_total_line(lines, dohod, totals);
    update_maska(lines, masked);
    check(lines);
    return lines;
}

Table f_127d::itog_click317(Table rows, bool keeps_administrator) {
    Table lines = IncomeReport::itog_click317(std::move(rows), keeps_administrator);
    set_remainders(lines, remainder(Remainder::up_to_plan));
    return lines;
}

void f_127d::add_settlement_control(Table& details) const {
    details.fill(col::gsum1, 0);
    for (ConstRow settlement : cash_settlements()) {
        const int compared = settlement[f_chet].contains(u"20551") ? 2 : 3;
        if (slice(settlement[korrch], 7, compared) != slice(settlement[col::kod], 18, compared)) continue;
        const Row control = details.append({{col::gsum1, settlement[credit] - settlement[debit]}});
        control.assign(settlement, {col::org_id, col::month_n, col::kod});
    }
}

void f_127d::check(Table& lines) {
    if (context().OrgType() == 4) {
        const QString admitted = own_budget_level() + "01*02";
        mark_rows(lines, wrong_budget_level,
                  [&](ConstRow row) { return is_detail(row) && !occurs(slice(row[col::kod], 12, 2), admitted); });
    }

    // Only the one who holds the plan of a code can exceed it.
    const QString& inn = organisation().inn;
    const bool holds_every_plan = context().OrgType() > 1 && !inn.isEmpty() &&
                                  (inn == context().inn() || (context().OrgType() < 4 && inn == context().kppp()));
    mark_rows(lines, above_plan, [&](ConstRow row) {
        return is_detail(row) && abs(row[col::plan]) < abs(row[col::fact]) &&
               (holds_every_plan || slice(row[col::kod], 1, 3) == context().kppp());
    });
}

Table f_127d::export_key(Table rows, KeysystemsExport& run) {
    if (run.flags.vvv_itog == true) rows = refilled(rows, itog_click317(working_form(rows), run.flags.vvv_adm == true));
    set_administrator(rows, col::kod, run.flags.administrator(context().kppp()));
    if (run.flags.vvv_kodp == false) {
        SubKindFold(classifier().filter(is_detail)).apply(rows);
        rows = rows.sum_by({col::str_num, col::kod});
        set_remainders(rows, remainder(Remainder::where_planned));
    }

    Table lines = working_form(rows);
    const QString total_mask = scheme().first(col::maska, equals(col::str_num, vvsdoh45)).value_or("");
    for (Row line : lines) {
        line[col::maska] = line[col::str_num] == vvsdoh45 ? total_mask : QString();
        if (!option(voc_otkl) && line[col::plan] < line[col::fact]) line[col::saldo] = 0;
    }
    update_maska(lines, masked);
    return refilled(rows, lines);
}

void f_127d::import_preview(ImportPreview& preview, const ImportOptions& options) {
    if (options.source != ImportSource::keysystems) return;
    const Lookup dohod(classifier(), income_kind);
    for (Row row : preview.rows) {
        if (const auto entry = dohod.find(income_kind(row))) row.assign(*entry, {col::calc_mark, col::str_num});
    }
}

Table f_127d::import_rows(Table rows, const ImportOptions& options) {
    if (options.source == ImportSource::package && options.only_own_ppp) {
        const QString kppp = context().kppp();
        if (kppp.isEmpty()) tell({"Код ППП в Сервисе пустой. Импорт выполнится в полном об\"еме."});
        rows.erase_if([&](ConstRow row) { return !kppp.isEmpty() && slice(row[col::kod], 1, 3) != kppp; });
    }
    if (options.source == ImportSource::krista) {
        // Криста brings the plan; the execution that is saved here stays.
        const Lookup known(classifier().filter(is_detail), income_kind);
        rows.erase_if([&](ConstRow row) { return !known.contains(income_kind(row)); });
        Table executed =
            saved_rows(month()).filter([](ConstRow row) { return is_detail(row) && has_amounts(row, execution); });
        executed.fill(col::plan, 0);
        rows.append(executed);
    }
    if (options.source == ImportSource::tax_service) {
        rows.erase_if([](ConstRow row) { return row[col::kod].contains(QString(17, u'0')); });
    }
    return rows;
}

}  // namespace
}  // namespace zelmina
