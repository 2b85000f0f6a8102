// 0503124, sources of financing.

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/totals/list_totals.h"
#include "calc/totals/section_totals.h"
#include "calc/zapot.h"
#include "reports/budget/execution/source_report.h"
#include "reports/budget/f124/f124.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace cash_col;

constexpr int change_of_balances = 700;

class f_124i : public SourceReport, public ExchangeHooks {
public:
    using SourceReport::SourceReport;

    KeysystemsSteps keysystems_steps() override;
    KristaMap krista_map() const override {
        return coded_124_krista_map({approved, executed, on_obligations, to_bank_accounts});
    }

private:
    FormDescription describe() const override;
    void new_templ() override;
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;

    void set_printed_lines(Table& exported, const Table& ist_fin) const;
};

const ReportClass<f_124i> registered("f_124i");

FormDescription f_124i::describe() const {
    return as_0503124(
        {.columns = source_columns(disbursement_columns()),
         .uni_key = {col::kod},
         .traits = {.codes = CodeKind::sources}},
        "f_124_i",
        {"3. Источники финансирования дефицита бюджета",
         {{col::k_name}, {col::schem_str}, {col::kod}, {approved}, {executed}, {on_obligations}, {to_bank_accounts}}},
        members_124(*this, MemberRule::LeftOut::any_krn, {col::str_num, col::kod}));
}

// This report starts from its codes, not from the lines of its scheme.
void f_124i::new_templ() {
    // open_voc is reached only when no earlier month was taken, and gets no current row. The
    // report may still be empty after either step, and then no totals are run.
    if (!offer_earlier_month()) open_voc(std::nullopt);
    if (!rows().empty()) run_totals();
}

Table f_124i::itog_click(Table rows, const Totals& totals) {
    const Table ist_fin = classifier();
    // Reads from the inside out: the entered lines are picked, matched with the classifier and
    // then rolled up. Column 5 is filled afterwards, so that the rolled-up rows have it too.
    Table lines = rolled_up(with_known_codes(entered_lines(rows, ist_fin), ist_fin), ist_fin);
    total_disbursements(lines);

    // The sources are calculated together with both other sections, which are read as last saved.
    lines = itog_click123(scheme(), {saved_section(u"mdoh_124", totals), saved_section(u"mras_124", totals), lines})
                .sorted_by({col::org_id, col::str_num});
    complete_from_classifier(lines, ist_fin);
    set_administrator(lines, col::kod, administrator());
    if (checks_budget_levels_124(*this)) mark_wrong_budget_levels(lines);
    return lines;
}

KeysystemsSteps f_124i::keysystems_steps() {
    // The order of the steps matters. With vvv_adm off and vvv_adm1 on, the administrator first
    // becomes 000 and is later replaced by the chief one. Folding goes last because it compares
    // line numbers and codes, which the earlier steps still change.
    return {
        {"administrator refused", flag_is(&KeysystemsFlags::vvv_adm, false),
         [](Table rows, KeysystemsExport&) {
             set_administrator(rows, col::kod, "000");
             return rows;
         }},
        consolidated_totals(KeptAdministrator::unless_refused),
        {"printed lines",
         {},
         [this](Table rows, KeysystemsExport&) {
             // An empty code becomes twenty zeros, so that set_printed_lines has a code of full
             // length to look up.
             rows.update(equals(col::kod, ""), [](Row row) { row[col::kod] = QString(20, u'0'); });
             set_printed_lines(rows, classifier());
             return rows;
         }},
        {"chief administrator", flag_is(&KeysystemsFlags::vvv_adm1, true),
         [this](Table rows, KeysystemsExport&) {
             set_administrator(rows, col::kod, context().kppp());
             return rows;
         }},
        folded_sub_kinds({col::str_num, col::kod}, /*recomputes_remainders=*/false),
    };
}

void f_124i::set_printed_lines(Table& exported, const Table& ist_fin) const {
    const Lookup entries(ist_fin, code_proper);
    for (Row row : exported) {
        // The internal sources have the same code as the change of balances.
        if (row[col::kod].contains(u"01000000000000000")) {
            // The row with the internal number vvsis520 is printed as 520 and any other row with
            // this code as 700, under whatever administrator. The test needs the line number as
            // the report holds it, so no earlier step may renumber the lines.
            row[col::str_num] = row[col::str_num] == vvsis520 ? 520 : change_of_balances;
        } else {
            const auto entry = entries.find({code_proper(row)});
            // A code that the classifier lacks is exported with line number 0.
            row[col::str_num] = entry ? (*entry)[col::str428] : 0;
        }
    }
}

}  // namespace
}  // namespace zelmina
