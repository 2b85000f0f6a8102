#include "exchange/export/preparation.h"

#include "base/error.h"
#include "base/text.h"
#include "calc/totals/link_totals.h"
#include "exchange/export/organisations.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using Mark = OfferedForm::Mark;

// A page that several accounts or parts share is named for all of them.
QString page_caption(const FormRow& form) {
    const QString code = form.form_num.left(7);
    if (one_of(code, u"0503169", u"0503769", u"0503373")) return form.form_num.left(9);
    const bool is_part = code == u"0503369" || (!form.custparam.empty() && !one_of(code, u"0503172", u"0503772"));
    return is_part || form.is_account() ? form.parent_n : form.form_num;
}

// Adds the rows to the table of their alias. A format that fails on it leaves the shipment as it was.
void add_rows(Preparation& prepared, const ExportFormat& format, const std::shared_ptr<creport>& report,
              const Table& rows) {
    const QString& alias = report->form().ei_alias;
    Shipment shipment = prepared.shipment;
    Table table = rows.structure();
    if (const auto earlier = shipment.tables.extract(alias)) table = earlier.mapped();
    table.add_columns(rows.fields());
    table.append(rows);
    table = format.rework(*report, std::move(table), shipment);

    if (!table.fields().empty()) {
        shipment.tables[alias] = std::move(table);
        if (std::ranges::count(prepared.pages, alias, &ExportPage::ei_alias) == 0) {
            prepared.pages.push_back({alias, page_caption(report->form()), report});
        }
    }
    prepared.shipment = std::move(shipment);
}

Mark prepare_form(Context& context, const ExportFormat& format, const ExportedOrganisations& exported,
                  OfferedForm& offered, Preparation& prepared) {
    if (!context.folder().has(offered.form.param_str)) return Mark::no_report;
    const int month = prepared.shipment.month;
    const std::shared_ptr<creport> report =
        make_report(context, offered.form, {.month = month, .caller = Caller::exporting, .members = exported.ids()});
    report->load();
    const Table saved = report->saved_rows(month);
    if (saved.empty()) return Mark::no_report;

    const bool is_grouped = exported.mode != ExportMode::by_organisation;
    const Table rows =
        export_table(*report, saved, exported.labels, is_grouped ? ExportRows::summed : ExportRows::as_saved);
    add_rows(prepared, format, report, rows);

    prepared.forms.push_back({offered.form, rows});
    offered.form_inc = true;
    offered.kol = int(saved.distinct({col::org_id}).size());
    return report->description().dynamic999 && rows.any(is_control_line) ? Mark::control_line : Mark::none;
}

}  // namespace

Preparation prepare_forms(Context& context, const ExportFormat& format, const ExportedOrganisations& exported,
                          std::vector<OfferedForm>& forms, Shipment shipment) {
    const auto is_wanted = [&, period = shipment.period](const OfferedForm& offered) {
        return offered.exp_inc && offered.is_due(period) && format.takes(offered.form);
    };
    Preparation prepared{std::move(shipment)};
    Progress progress(context.dialogs(), "Подготовка отчетов", std::ranges::count_if(forms, is_wanted));
    for (OfferedForm& offered : forms) {
        offered.form_inc = false;
        offered.kol = 0;
        offered.mark = Mark::none;
        if (!is_wanted(offered)) continue;

        progress.step(offered.form.label());
        try {
            offered.mark = prepare_form(context, format, exported, offered, prepared);
        } catch (const Error& error) {
            offered.mark = Mark::failed;
            prepared.failures << offered.form_kod + ": " + error.message();
        }
    }
    return prepared;
}

}  // namespace zelmina
