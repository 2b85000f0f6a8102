/*
 * Turns the ticked and due forms into export tables in two passes. Preparer::gather builds the
 * rows of each form and collects them by export alias; finish then hands each alias's whole table
 * to the format and puts the result into the shipment. An Error is caught per form in the first
 * pass and per alias in the second, and ends up in the marks and failures. Gathered entries point
 * into the caller's list of forms, which must not be resized before finish returns.
 */
#include "exchange/export/preparation.h"

#include "base/error.h"
#include "base/text.h"
#include "calc/totals/link_totals.h"
#include "exchange/export/organisations.h"
#include "exchange/package/layout.h"
#include "reports/engine/registry.h"

namespace zelmina {
namespace {

using Mark = OfferedForm::Mark;

// Whether forms of other base tables share the alias of this one. A receiver could not tell their rows apart, nor know
// which of them came when only one did, unless each row names its form.
bool shares_alias_with_other_tables(const FormList& forms, const FormRow& form) {
    return std::ranges::any_of(forms.rows(), [&](const FormRow& other) {
        return other.ei_alias == form.ei_alias && other.param_str != form.param_str;
    });
}

// The forms of one alias, with their rows in one table.
struct Gathered {
    std::shared_ptr<creport> report;  // of the first
    Table table;
    std::vector<std::pair<OfferedForm*, Table>> forms = {};

    // The rows of each form, in the order of the forms, with its number.
    Table with_form_numbers() const {
        using package_col::form_num;
        Table named = table.structure();
        named.add_column(text_field(form_num, 20));
        for (const auto& [offered, rows] : forms) {
            // Works on a copy, since the stored rows go into the prepared forms without the number
            // column.
            Table own = rows;
            own.add_column(text_field(form_num, 20));
            own.fill(form_num, offered->form.form_num);
            named.append(own);
        }
        return named;
    }
};

class Preparer {
public:
    Preparer(Context& context, const ExportedOrganisations& exported, Shipment shipment)
        : context_(context), exported_(exported), prepared_{std::move(shipment)} {}

    // A form that nobody has saved for the month is passed over; one that others have is missing from this one.
    void gather(OfferedForm& offered) try {
        const int month = prepared_.shipment.month;
        // Looks at all organisations, not just the exported ones. If nobody has rows, the form
        // keeps Mark::none and form_inc false, and no failure is recorded.
        if (!saved_by_anyone(offered.form.param_str, month)) return;
        const std::shared_ptr<creport> report = make_report(
            context_, offered.form, {.month = month, .caller = Caller::exporting, .members = exported_.ids()});
        report->load();
        const Table saved = report->saved_rows(month);
        if (saved.empty()) {
            offered.mark = Mark::no_report;
            return;
        }

        // Both the summary and the consolidated mode sum the rows; only by_organisation exports
        // them as saved.
        const bool is_grouped = exported_.mode != ExportMode::by_organisation;
        const Table rows =
            export_table(*report, saved, exported_.labels, is_grouped ? ExportRows::summed : ExportRows::as_saved);
        add(report, offered, rows);
        offered.form_inc = true;
        // Counted from the saved rows, before any summing: rows of organisations 5, 5 and 8 give
        // 2.
        offered.kol = int(saved.distinct({col::org_id}).size());
        // A control line is only a warning here: the form has been added and stays prepared.
        offered.mark = report->description().dynamic999 && rows.any(is_control_line) ? Mark::control_line : Mark::none;
    } catch (const Error& error) {
        fail(offered, error);
    }

    Preparation finish(const ExportFormat& format) {
        // One alias is one unit: if its table fails, all its forms are marked failed, while the
        // other aliases go on.
        for (const Gathered& gathered : gathered_) {
            try {
                ship(gathered, format);
            } catch (const Error& error) {
                for (const auto& [offered, rows] : gathered.forms) fail(*offered, error);
            }
        }
        // The result is moved out, so the Preparer is spent after this call.
        return std::move(prepared_);
    }

private:
    bool saved_by_anyone(const QString& table, int month) const {
        return context_.folder().has(table) &&
               !context_.folder().read(table, {.columns = {col::org_id}, .month = month}).empty();
    }

    void add(const std::shared_ptr<creport>& report, OfferedForm& offered, const Table& rows) {
        // New aliases go to the end, so pages come in the order in which the list first names each
        // alias.
        auto alias = std::ranges::find(gathered_, offered.form.ei_alias,
                                       [](const Gathered& each) { return each.report->form().ei_alias; });
        if (alias == gathered_.end()) alias = gathered_.insert(alias, {report, rows.structure()});
        // The columns are widened before the rows are appended, because a later form may bring
        // columns that the first one lacks.
        alias->table.add_columns(rows.fields());
        alias->table.append(rows);
        alias->forms.emplace_back(&offered, rows);
    }

    // A format that fails leaves the shipment as it was.
    void ship(const Gathered& gathered, const ExportFormat& format) {
        const FormRow& first = gathered.report->form();
        // Rework changes this copy, which replaces the prepared shipment only after rework has
        // returned.
        Shipment shipment = prepared_.shipment;
        Table table = format.names_forms() && shares_alias_with_other_tables(context_.forms(), first)
                          ? gathered.with_form_numbers()
                          : gathered.table;
        // Rework of another alias may already have put rows under this name. They are taken out
        // and joined here, since the assignment below would otherwise overwrite them.
        if (const auto of_other_parts = shipment.tables.extract(first.ei_alias)) table.append(of_other_parts.mapped());
        table = format.rework(*gathered.report, std::move(table), shipment);

        // A table without columns gets neither an entry nor a page, but its forms are still
        // recorded below.
        if (!table.fields().empty()) {
            shipment.tables[first.ei_alias] = std::move(table);
            prepared_.pages.push_back({first.ei_alias, export_page_caption(first), gathered.report});
        }
        prepared_.shipment = std::move(shipment);
        for (const auto& [offered, rows] : gathered.forms) {
            prepared_.forms.push_back({offered->form, rows});
            const FormRow& form = offered->form;
            // A form without rows is listed among the prepared forms, yet not among the shipped
            // ones.
            if (!rows.empty()) {
                prepared_.shipment.forms.push_back({form.form_num, form.form_name, form.param_str, first.ei_alias});
            }
        }
    }

    void fail(OfferedForm& offered, const Error& error) {
        // Undoes what gather has set, as a form can be gathered well and still fail in ship.
        offered.form_inc = false;
        offered.mark = Mark::failed;
        prepared_.failures << offered.form_kod + ": " + error.message();
    }

    Context& context_;
    const ExportedOrganisations& exported_;
    std::vector<Gathered> gathered_;
    Preparation prepared_;
};

}  // namespace

// A page that several accounts or parts share is named for all of them.
QString export_page_caption(const FormRow& form) {
    using enum FormHandling::Page;
    // key_prefix cuts the number to nine characters: ABCDEFGHIJK gives ABCDEFGHI, and a shorter
    // number stays whole. shared leaves the switch, and the parent's name is used for accounts and
    // forms with custparam.
    switch (form.handling.page) {
        case own: return form.form_num;
        case group: return form.parent_n;
        case key_prefix: return form.form_num.left(9);
        case shared: break;
    }
    return !form.custparam.empty() || form.is_account() ? form.parent_n : form.form_num;
}

Shipment shipment_of(const ExportedOrganisations& exported, int month, ControlPeriod period, const QDateTime& time) {
    // shared_inn reads the first organisation only when have_one_inn holds, which is false for an
    // empty choice.
    const bool by_consolidated_inn = exported.mode == ExportMode::by_consolidated_inn;
    return {.month = month,
            .period = period,
            .inn = exported.owner.inn,
            .consolidated_inn = by_consolidated_inn ? exported.key : QString(),
            .shared_inn = exported.have_one_inn() ? exported.chosen.front().inn : QString(),
            .time = time};
}

Preparation prepare_forms(Context& context, const ExportFormat& format, const ExportedOrganisations& exported,
                          std::vector<OfferedForm>& forms, Shipment shipment) {
    // The period is copied into the lambda, because the shipment is moved into the preparer while
    // the lambda is still in use.
    const auto is_wanted = [&, period = shipment.period](const OfferedForm& offered) {
        return offered.exp_inc && offered.is_due(period) && format.takes(offered.form);
    };
    Preparer preparer(context, exported, std::move(shipment));
    Progress progress(context.dialogs(), "Подготовка отчетов", std::ranges::count_if(forms, is_wanted));
    for (OfferedForm& offered : forms) {
        // Unwanted forms are reset too, so that no mark of an earlier preparation stays in the
        // list.
        offered.form_inc = false;
        offered.kol = 0;
        offered.mark = Mark::none;
        if (!is_wanted(offered)) continue;
        progress.step(offered.form.label());
        preparer.gather(offered);
    }
    // Must follow the whole loop: only then does each alias hold the rows of all its forms.
    Preparation prepared = preparer.finish(format);
    // The forms are marked beside the pages that were made; with none, the message says enough.
    if (prepared.pages.empty()) {
        for (OfferedForm& offered : forms) {
            if (offered.mark != Mark::failed) offered.mark = Mark::none;
        }
    }
    return prepared;
}

}  // namespace zelmina
