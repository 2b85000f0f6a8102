/*
 * Builds the list of forms that an export can offer to the chosen organisations. A report form
 * enters when its export levels include theirs; its periods come from klassot and its tick from
 * the rows saved for the month. Account forms then replace both by what their scheme says, and
 * forms without a report class lose the tick last. That order matters, because each step
 * overwrites what the earlier ones set.
 */
#include "exchange/export/offered_forms.h"

#include <map>

#include "app/lookups.h"
#include "base/error.h"
#include "base/text.h"
#include "exchange/export/organisations.h"
#include "reports/engine/registry.h"
#include "table/lookup.h"

namespace zelmina {
namespace {

constexpr TextColumn form_num{u"form_num"};
constexpr FlagColumn voc_den1{u"voc_den1"};  // the account is exported

// As what the organisations report: 3 an administrator or recipient, 4 a budget, 5 a consolidation of budgets.
QString export_level(const Context& context, const QString& inn) {
    // The key is empty when all organisations were taken. Unless KodB is empty too, that is not
    // the own budget: level 4 for budgets, 3 for the rest.
    const bool is_own_budget = inn == context.KodB();
    if (context.OrgType() == OrganisationType::budgets) return is_own_budget ? "5" : "4";
    if (context.OrgType() != OrganisationType::financial_body || !is_own_budget) return "3";
    return context.budget_level() == BudgetLevel::city_district ? "4(1)" : "4";
}

// Reads each base table once, though many accounts and parts share it.
class SavedForms {
public:
    // The folder is kept by reference and must outlive this object. A form selector that tests a
    // further column needs it in this list.
    SavedForms(const YearFolder& folder, std::vector<int> organisations, int month)
        : folder_(folder), selection_{.organisations = std::move(organisations), .month = month} {
        for (const auto* name : {u"org_id", u"f_chet", u"dk", u"tip", u"rasdeln", u"rasds"}) {
            selection_.columns.emplace_back(name);
        }
    }

    // A damaged table counts, so that its form is ticked and the preparation says what is wrong with it.
    bool has(const FormRow& form) try {
        // The cached table is not narrowed by any selector, so parts that share it can each match
        // their own rows. When reading throws, nothing is cached, and the next form of that table
        // tries again.
        if (!tables_.contains(form.param_str)) {
            tables_.emplace(form.param_str, read_if_present(folder_, form.param_str, selection_));
        }
        return tables_.at(form.param_str).any([&](ConstRow row) { return form.selector.matches(row); });
    } catch (const Error&) {
        return true;
    }

private:
    const YearFolder& folder_;
    Selection selection_;
    std::map<QString, Table> tables_;
};

void set_periods(OfferedForm& offered, ConstRow composition) {
    // An empty flag counts as not due. A form without a composition row keeps all three false and
    // is due only for the annual period.
    offered.mes_inc = composition.get(FlagColumn(u"mes_inc")).value_or(false);
    offered.kv_inc = composition.get(FlagColumn(u"kv_inc")).value_or(false);
    offered.pgod_inc = composition.get(FlagColumn(u"pgod_inc")).value_or(false);
}

// An account is exported when its scheme says so, and is due whenever it has rows.
void offer_account(OfferedForm& offered, const Table& scheme) {
    const FormRow& form = offered.form;
    const bool is_flagged = scheme.any(
        [&](ConstRow line) { return line[col::chet].trimmed() == form.form_num && line.get(voc_den1) == true; });
    offered.form_kod = form.form_num;
    offered.form_name = u"ф.%1(Справка по консолидированным расчетам)"_s.arg(form.kodform);
    // Replaces the periods taken from klassot: with rows the account is due in every period,
    // without them only in the annual one.
    offered.mes_inc = offered.kv_inc = offered.pgod_inc = offered.has_rows;
    // An account with rows but no flag stays visible and unticked, so the user can still tick it.
    offered.exp_inc = is_flagged && offered.has_rows;
    offered.hidden = !is_flagged && !offered.has_rows && form.handling.hidden_when_empty;
}

}  // namespace

bool OfferedForm::is_due(ControlPeriod period) const {
    switch (period) {
        case ControlPeriod::monthly: return mes_inc;
        case ControlPeriod::quarterly: return kv_inc;
        case ControlPeriod::half_yearly: return pgod_inc;
        case ControlPeriod::annual: break;
    }
    return true;
}

QString OfferedForm::marked_name() const {
    // The prefix goes into the returned text only; form_name stays as it is, so repeated
    // preparations do not pile up prefixes.
    switch (mark) {
        case Mark::no_report: return "Нет отчета! " + form_name;
        case Mark::control_line: return "Ошибка999! " + form_name;
        case Mark::failed: return "Ошибка! " + form_name;
        case Mark::none: break;
    }
    return form_name;
}

std::vector<OfferedForm> offered_forms(const Context& context, const ExportedOrganisations& exported, int month) {
    const YearFolder& folder = context.folder();
    const Lookup klassot(read_if_present(folder, u"klassot"), [](ConstRow row) { return row[form_num].trimmed(); });
    const QString level = export_level(context, exported.key);
    const bool is_regional_administrator = context.budget_level() == BudgetLevel::region;
    SavedForms saved(folder, exported.ids(), month);
    std::map<QString, Table> account_schemes;

    std::vector<OfferedForm> forms;
    for (const FormRow& form : context.forms().rows()) {
        // Whole items are compared: a form with "3,4(1)" is offered at levels 3 and 4(1), but not
        // at 4.
        if (!form.is_report() || form.ei_alias.isEmpty() || !form.exp_stat().split(u',').contains(level)) continue;
        const auto composition = klassot.find({form.form_num});
        if (form.handling.needs_composition && !composition) continue;

        OfferedForm offered{form, form.form_kod.isEmpty() ? form.form_num : form.form_kod, form.form_name.trimmed()};
        offered.has_rows = saved.has(form);
        offered.exp_inc = offered.has_rows && (!form.handling.regional_only || is_regional_administrator);
        if (composition) set_periods(offered, *composition);
        if (form.is_account()) {
            // Accounts can share a scheme, so each one is read once per call.
            if (!account_schemes.contains(form.sxema)) account_schemes[form.sxema] = folder.read(form.sxema);
            offer_account(offered, account_schemes[form.sxema]);
        }
        // The calculation at start also fills forms that this version can neither open nor export.
        if (offered.has_rows && !has_report_class(form)) {
            // Must follow offer_account, which sets the tick and the name anew. has_rows stays
            // true.
            offered.exp_inc = false;
            offered.form_name = not_available(offered.form_name).message();
        }
        forms.push_back(std::move(offered));
    }
    // Forms of equal ord keep the order of the form list.
    std::ranges::stable_sort(forms, {}, [](const OfferedForm& offered) { return offered.form.ord; });
    return forms;
}

}  // namespace zelmina
