// 0503127b, sources of financing.

#include "app/row_terms.h"
#include "reports/budget/f127/sources_127.h"
#include "reports/budget/f127b/f127b.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

class f_127bi : public Sources127, public ExchangeHooks {
public:
    using Sources127::Sources127;

    Printout print_proc(const Table& shown) const override { return on_assignments({.tables = {shown}}); }
    KeysystemsSteps keysystems_steps() override { return sources_steps(); }

private:
    FormDescription describe() const override {
        FormDescription form = sources_form(/*plan_is_exceeded=*/[](ConstRow) { return false; });
        form.members = members_127b();
        return form;
    }
    TextColumn mask_column() const override { return scheme_col::maska1; }
    void after_load() override;
    // Totals would empty a report whose plan is not entered yet, so codes taken over without their plan, or picked,
    // wait for it; a plan taken over is totalled at once.
    void new_templ() override {
        if (!offer_earlier_month()) return open_voc(std::nullopt);
        if (rows().any([](ConstRow row) { return row[col::plan] != 0; })) run_totals();
    }
    void open_voc(const std::optional<CodeCell>& cell) override;
    Calculation from_members() override { return sum_coded_assignments(*this, members_rows()); }
    Table itog_click(Table rows, const Totals& totals) override;
};

const ReportClass<f_127bi> registered("f_127bi");

// Whoever has reported the execution of the month has its assignments to report too. An empty report is first
// totalled, which lays out the lines that the execution's totals give; if that leaves it empty, the window then
// creates it as "Создать отчет" would: from an earlier month, or else in the code picker.
void f_127bi::after_load() {
    const bool was_empty = rows().empty();
    if (!saved_section(u"kras_127").empty() && (was_empty || !in_window())) run_totals();
    const bool has_execution = saved_section(u"kras_127").any(is_detail) || saved_section(u"kdoh_127").any(is_detail);
    if (was_empty && rows().empty() && has_execution && in_window() && editable()) {
        propose("Создать отчет", [this] { new_templ(); });
    }
}

// Only a row with a code has one to replace: the scheme's lines keep their place. Until the next totals, added codes
// have the mask of the row that the user was on.
void f_127bi::open_voc(const std::optional<CodeCell>& cell) {
    if (cell && rows()[cell->row][col::kod].isEmpty()) return;
    const QString mask = !cell && current_row() ? rows()[*current_row()][col::maska] : QString();
    const std::size_t before = rows().size();
    Sources127::open_voc(cell);
    if (mask.isEmpty() || rows().size() == before) return;
    Table masked = rows();
    masked.update(equals(col::maska, ""), [&](Row row) { row[col::maska] = mask; });
    set_rows(masked);
}

// A report without any plan is no report.
Table f_127bi::itog_click(Table rows, const Totals& totals) {
    const Table ist_fin = classifier();
    Table lines = total_lines(entered_lines(rows, ist_fin), ist_fin, saved_section(u"bdoh_127", totals),
                              saved_section(u"bras_127", totals), totals);
    if (context().OrgType() == OrganisationType::financial_body) mark_wrong_budget_levels(lines);

    const bool has_plan = lines.any([](ConstRow row) { return row[col::plan] != 0; });
    if (!has_plan) lines.clear();
    return lines;
}

}  // namespace
}  // namespace zelmina
