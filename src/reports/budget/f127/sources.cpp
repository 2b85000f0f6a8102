// 0503127, sources of financing.

#include "app/codes.h"
#include "calc/budget_codes.h"
#include "calc/other_reports.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "reports/budget/execution/source_report.h"
#include "reports/budget/f127/f127.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

constexpr int total_of_sources = 500;
constexpr int increase_of_balances = 710;
constexpr int decrease_of_balances = 720;
constexpr int control_line = 999;

const Columns masked{col::plan, col::k_fact, col::b_fact, col::n_fact, col::fact, col::saldo};

class f_127i : public SourceReport {
public:
    using SourceReport::SourceReport;

    Printout print_proc(const Table& shown) const override { return {.tables = {as_published(shown)}}; }
    Table export_key(Table rows, KeysystemsExport& run) override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    void after_load() override { lay_out_lines(u"kras_127"); }
    Calculation calculateform() override { return calculate_127(context(), calculation_order(), rasdel()); }
    Table itog_click(Table rows, const Totals& totals) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    void apply_masks(Table& lines) const;
    void check(Table& lines);

    Table in_layout_of_0503317(const Table& rows, const KeysystemsFlags& flags);
    Table without_sub_kinds(Table rows, const Table& ist_fin) const;
    Table as_published(Table rows) const;
};

const ReportClass<f_127i> registered("f_127i");

FormDescription f_127i::describe() const {
    return {
        .columns =
            {
                key_column(col::k_name, u"1.Наименование показателя", 254),
                key_column(col::schem_str, u"2.Код строки", 50),
                key_column(col::kod, u"3.Код ИФДБ по БК", 150)
                    .role(ReportColumn::Role::none)
                    .mask(ist_mask)
                    .picker()
                    .red_if(wrong_budget_level),
                amount_column(col::plan, u"4.Утвержденные бюджетные назначения").yellow_if(above_plan),
                amount_column(col::k_fact, u"5.Исполнено через финансовые органы"),
                amount_column(col::b_fact, u"6.Исполнено через банковские счета"),
                amount_column(col::n_fact, u"7.Исполнено через некассовые операции"),
                amount_column(col::fact, u"8.Итого исполнено").read_only(),
                settlement_control_column(),
                amount_column(col::saldo, u"9.Неисполненные назначения").read_only(),
            },
        .working_fields = execution_working_fields(),
        .uni_key = {col::kod},
        .vkl_maska = masked,
        .carry_over = {.keeps_amounts = false, .plan = {col::plan}},
        .traits = {.codes = CodeKind::sources},
        .prints = {print_127("f_127_i", "3. Источники финансирования дефицита бюджета",
                             {{col::k_name}, {col::schem_str}, {col::kod}, {col::plan}}, {{col::saldo}})},
    };
}

Table f_127i::itog_click(Table rows, const Totals& totals) {
    const Table ist_fin = classifier();
    Table lines = entered_lines(rows, ist_fin);
    if (totals.entry()) add_settlement_control(lines);

    lines = with_known_codes(lines, ist_fin);
    for (Row line : lines) {
        total_execution(line);
        line[col::saldo] = unexecuted(line[col::plan], line[col::fact], remainder(Remainder::where_planned));
    }
    lines = rolled_up(lines, ist_fin);
    apply_masks(lines);

    lines = itog_click123(scheme(), {saved_section(u"kdoh_127", totals), saved_section(u"kras_127", totals), lines},
                          col::maska)
                .sorted_by({col::org_id, col::str_num});
    complete_from_classifier(lines, ist_fin);
    set_administrator(lines, col::kod, administrator());
    apply_masks(lines);
    check(lines);
    return lines;
}

// A row without a mask of its own has that of the line under which it is printed.
void f_127i::apply_masks(Table& lines) const {
    for (Row line : lines) {
        if (line[col::maska].isEmpty() && printed_code(line)) line[col::maska] = mask_of_line(printed_code(line));
        if (!line[col::maska].isEmpty()) continue;
        if (line[col::kod].endsWith(u"510")) line[col::maska] = mask_of_line(increase_of_balances);
        if (line[col::kod].endsWith(u"610")) line[col::maska] = mask_of_line(decrease_of_balances);
    }
    update_maska(lines, masked);
    for (Row line : lines) {
        if (!is_masked(line, masked, col::fact)) total_execution(line);
        if (!option(voc_otkl) && line[col::plan] == 0) line[col::saldo] = 0;
    }
}

void f_127i::check(Table& lines) {
    if (context().OrgType() == 4) mark_wrong_budget_levels(lines);
    const bool holds_every_plan = consolidates(context(), organisation(), Consolidator::chief_administrator);
    mark_rows(lines, above_plan, [&](ConstRow row) {
        return is_detail(row) && !is_masked(row, masked, col::plan) && abs(row[col::plan]) < abs(row[col::fact]) &&
               (holds_every_plan || slice(row[col::kod], 1, 3) == context().kppp());
    });
}

// The plan leaves the organisation only when the scheme says so.
Table f_127i::as_published(Table rows) const {
    if (!option(voc_pol4)) {
        for (Row row : rows) clear_amounts(row, {col::plan, col::saldo});
    }
    return rows;
}

Table f_127i::export_key(Table rows, KeysystemsExport& run) {
    const Table ist_fin = classifier();
    rows = refilled(rows, in_layout_of_0503317(working_form(rows), run.flags));

    const Lookup by_group(ist_fin.filter(is_detail), [](ConstRow entry) { return entry[col::kod].right(3); });
    for (Row row : rows) {
        if (row[col::kod].isEmpty()) row[col::kod] = QString(20, u'0');
        const auto entry = by_group.find({row[col::kod].right(3)});
        if (entry && row[col::str_num] == 0) row[col::str_num] = (*entry)[str428];
    }
    set_administrator(rows, col::kod, run.flags.administrator(context().kppp()));
    if (run.flags.vvv_kodp == false) rows = refilled(rows, without_sub_kinds(working_form(rows), ist_fin));

    const Lookup by_line(ist_fin, {col::str_num});
    for (Row row : rows) {
        const auto entry = by_line.find({row[col::str_num]});
        if (entry && row[col::schem_str].isEmpty()) row[col::schem_str] = str_templ((*entry)[str428]);
    }
    rows.erase_if([](ConstRow row) { return printed_code(row) == control_line; });
    return as_published(rows);
}

// 0503317 has neither the lines without a code nor their share of the total, so both come from this report.
Table f_127i::in_layout_of_0503317(const Table& rows, const KeysystemsFlags& flags) {
    const auto is_grand_total = [](ConstRow row) { return printed_code(row) == total_of_sources; };
    Table lines = flags.vvv_itog == true ? working_form(itog_click317(rows, flags.vvv_adm == true)) : rows;
    lines.erase_if(is_grand_total);

    const Lookup present(lines, {col::str_num});
    lines.append(rows.filter([&](ConstRow row) {
        return is_grand_total(row) || (row[col::kod].isEmpty() && !present.contains({row[col::str_num]}));
    }));
    lines.update([&](ConstRow row) { return is_grand_total(row) && is_total(row) && row[col::kod].isEmpty(); },
                 [](Row row) { row[col::kod] = u"00090"_s + QString(15, u'0'); });
    return lines;
}

Table f_127i::without_sub_kinds(Table rows, const Table& ist_fin) const {
    SubKindFold(ist_fin.filter(is_detail)).apply(rows);
    rows = rows.sum_by({col::schem_str, col::kod});
    for (Row row : rows) {
        row[col::maska] = mask_of_line(printed_code(row));
        if (printed_code(row) != total_of_sources) row[col::saldo] = row[col::plan] - row[col::fact];
        if (!option(voc_otkl) && row[col::plan] == 0) row[col::saldo] = 0;
    }
    update_maska(rows, masked);
    return rows;
}

void f_127i::import_preview(ImportPreview& preview, const ImportOptions& options) {
    const Lookup scheme_lines(scheme(), {str_voc});
    const KeyOf source_kind = [](ConstRow row) { return without_subkind(row[col::kod]); };
    const Lookup ist_fin(classifier(), source_kind);
    for (Row row : preview.rows) {
        row[col::kod] = QString(row[col::kod]).remove(u' ');
        if (options.source == ImportSource::keysystems) {
            const bool is_line = row[col::kod].isEmpty() || row[col::kod].endsWith(u"000");
            const auto found = is_line ? scheme_lines.find({printed_code(row)}) : ist_fin.find(source_kind(row));
            if (found) row.assign(*found, {col::calc_mark, col::str_num, col::k_name});
            if (found && !is_line && is_detail(row)) row[col::schem_str] = "";
        }
        take_printed_code(row);
    }
}

Table f_127i::import_rows(Table rows, const ImportOptions&) {
    const Lookup scheme_lines(scheme(), {str_voc});
    const Lookup by_printed_code(classifier(), {str428});
    const Lookup by_line(by_printed_code.table(), {col::str_num});
    for (Row row : rows) {
        const QString code = QString(row[col::kod]).remove(u' ');
        row[col::kod] = code.size() < 20 ? QString() : code;
        // A source code says where its row belongs; any other row is placed by its printed line.
        const auto own_entry = by_line.find({row[col::str_num]});
        if (printed_code(row) == 0 || (!row[col::kod].isEmpty() && own_entry && is_detail(*own_entry))) continue;

        const auto line = scheme_lines.find({printed_code(row)});
        const auto entry = by_printed_code.find({printed_code(row)});
        if (row[col::kod].isEmpty() && entry) row[col::kod] = (*entry)[col::kod];
        row[col::str_num] = line ? (*line)[col::str_num] : 0;
        const bool is_total_code =
            entry && is_total(*entry) && slice(row[col::kod], 4, 17) == slice((*entry)[col::kod], 4, 17);
        row[col::calc_mark] = (line && is_total(*line)) || is_total_code || (own_entry && is_total(*own_entry));
    }
    return rows.filter([](ConstRow row) { return has_amounts(row, {col::plan, col::fact, col::k_fact}); });
}

}  // namespace
}  // namespace zelmina
