// 0503127, sources of financing.

#include "app/codes.h"
#include "app/row_terms.h"
#include "calc/columns.h"
#include "calc/derived/rasgr127.h"
#include "calc/totals/link_totals.h"
#include "calc/totals/list_totals.h"
#include "calc/zapot.h"
#include "reports/budget/f127/f127.h"
#include "reports/budget/f127/sources_127.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "table/amounts.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

using namespace scheme_col;

// The sources section. Sources127 does the arithmetic; this class adds the comparison with the
// plan, the export of published amounts and the placing of imported rows on their lines.
class f_127i : public Sources127, public ExchangeHooks {
public:
    using Sources127::Sources127;

    Printout print_proc(const Table& shown) const override { return {.tables = {as_published(*this, shown)}}; }
    KeysystemsSteps keysystems_steps() override {
        KeysystemsSteps steps = sources_steps();
        steps.push_back(
            {"as published", {}, [this](Table rows, KeysystemsExport&) { return as_published(*this, rows); }});
        return steps;
    }
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override {
        FormDescription form = sources_form(above_plan);
        form.members.consolidator = consolidator_127;
        return form;
    }
    void after_load() override { lay_out_lines(u"kras_127"); }
    Calculation from_members() override { return rasgr127(context(), calculation_order(), rasdel()); }
    Calculation from_postings() override { return zapot(context(), calculation_order()); }
    Table itog_click(Table rows, const Totals& totals) override;
    // The lines of balances have no code to replace.
    void open_voc(const std::optional<CodeCell>& cell) override {
        // A call without a cell goes through to the base class; a cell in a row without a code is
        // ignored.
        if (!cell || !rows()[cell->row][col::kod].isEmpty()) Sources127::open_voc(cell);
    }
    Table import_rows(Table rows, const ImportOptions& options) override;

    void check(Table& lines);
};

const ReportClass<f_127i> registered("f_127i");

Table f_127i::itog_click(Table rows, const Totals& totals) {
    const Table ist_fin = classifier();
    Table lines = entered_lines(rows, ist_fin);
    if (totals.entry()) add_settlement_control(lines);

    // The sources come last in the link of the three sections, so incomes and expenses are read as
    // saved. check() must follow, because it tests the masks that total_lines() sets.
    lines = total_lines(lines, ist_fin, saved_section(u"kdoh_127", totals), saved_section(u"kras_127", totals), totals);
    check(lines);
    return lines;
}

void f_127i::check(Table& lines) {
    if (context().OrgType() == OrganisationType::financial_body) mark_wrong_budget_levels(lines);
    const bool holds_every_plan = sums_members();
    // Execution above the plan is marked where the mask begins with "9": on the changes of balances, which take the
    // masks of 710 and 720. A row without a mask, such as a credit's, is not marked.
    mark_rows(lines, above_plan, [&](ConstRow row) {
        // Amounts are compared by size: an increase of balances planned at -100 and executed at
        // -120 is marked, at -80 it is not.
        return is_detail(row) && row[col::maska].startsWith(u'9') && abs(row[col::plan]) < abs(row[col::fact]) &&
               (holds_every_plan || slice(row[col::kod], 1, 3) == context().kppp());
    });
}

// Brings the rows of a file to the codes and lines of this report before the user sees them. Rows
// that match nothing keep their own values.
void f_127i::import_preview(ImportPreview& preview, const ImportOptions& options) {
    const Lookup scheme_lines(scheme(), {str_voc});
    const KeyOf source_kind = [](ConstRow row) { return without_subkind(row[col::kod]); };
    const Lookup ist_fin(classifier(), source_kind);
    for (Row row : preview.rows) {
        // Spaces go first, since the tests for an empty code and for the ending 000 would fail on
        // a spaced one.
        row[col::kod] = QString(row[col::kod]).remove(u' ');
        if (options.source == ImportSource::keysystems) {
            // Rows without a code, or with a group's code, are looked up in the scheme by printed
            // line; the others in the classifier, with the sub-kind left out on both sides.
            const bool is_line = row[col::kod].isEmpty() || row[col::kod].endsWith(u"000");
            const auto found = is_line ? scheme_lines.find({printed_code(row)}) : ist_fin.find(source_kind(row));
            if (found) row.assign(*found, {col::calc_mark, col::str_num, col::k_name});
            // This reads the total mark just assigned, so it must follow it. A detail row loses
            // the printed line that the file gave it.
            if (found && !is_line && is_detail(row)) row[col::schem_str] = "";
        }
        take_printed_code(row);
    }
}

// Settles three things for each row: its code, its line and whether it is a total. Rows that hold
// no amounts in the plan, the total or the first execution column are left out at the end.
Table f_127i::import_rows(Table rows, const ImportOptions&) {
    const Lookup scheme_lines(scheme(), {str_voc});
    const Lookup by_printed_code(classifier(), {col::str428});
    // This is built on the table that by_printed_code already holds, so the classifier is not
    // asked for twice.
    const Lookup by_line(by_printed_code.table(), {col::str_num});
    for (Row row : rows) {
        const QString code = QString(row[col::kod]).remove(u' ');
        // The lines of the change of balances have no code; a file writes zeros in its place.
        const bool no_code = code.size() < 20 || code == QString(code.size(), u'0');
        row[col::kod] = no_code ? QString() : code;
        // A source code says where its row belongs; any other row is placed by its printed line.
        const auto own_entry = by_line.find({row[col::str_num]});
        if (printed_code(row) == 0 || (!row[col::kod].isEmpty() && own_entry && is_detail(*own_entry))) continue;

        const auto line = scheme_lines.find({printed_code(row)});
        const auto entry = by_printed_code.find({printed_code(row)});
        // A row without a code takes that of the classifier entry for its printed line, if there
        // is one.
        if (row[col::kod].isEmpty() && entry) row[col::kod] = (*entry)[col::kod];
        // A printed line that the scheme does not know gives 0, not the number from the file.
        row[col::str_num] = line ? (*line)[col::str_num] : 0;
        const bool is_total_code = entry && is_total(*entry) && code_proper(row) == code_proper(*entry);
        // One sign is enough to make a total: the scheme's line, a code equal to that of a total
        // entry, or the line the row came with.
        row[col::calc_mark] = (line && is_total(*line)) || is_total_code || (own_entry && is_total(*own_entry));
    }
    return rows.filter(holds_amounts({col::plan, col::fact, col::k_fact}));
}

}  // namespace
}  // namespace zelmina
