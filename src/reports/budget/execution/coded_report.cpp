/*
 * Lets the user pick a code into a row, fits rows to the classifier of the report's month, and
 * builds the Keysystems steps that such sections share. A pick runs from open_voc() through
 * pick_shaped_codes() to pick_codes(), which gets an offer whose `take` fills in the row. The
 * steps are only put together here: each couples a name and a condition, which may be empty, with
 * a function that takes the rows and hands them on. Those functions capture `this`, so the report
 * must outlive them.
 */
#include "reports/budget/execution/coded_report.h"

#include "app/lookups.h"
#include "app/organisations.h"
#include "calc/budget_codes.h"
#include "calc/totals/list_totals.h"

namespace zelmina {
namespace {

// The level of the budget of the organisation's territory that a financial body holds besides its own: a
// settlement's administration executes the budget whose ОКТМО it has. None for the others.
int level_of_territory(const Context& context, const Organisation& organisation) {
    const QString territory = organisation.okato.trimmed();
    // Without this return, an organisation with no territory code would match another that has
    // none.
    if (territory.isEmpty()) return 0;
    for (const Organisation& one : Organisations(context.folder()).all()) {
        // The first match wins. An entry whose `sv_id` is 0 is passed over, since 0 is the answer
        // for no level.
        if (one.sv_id != 0 && context.is_another_budget(one.inn) && one.okato.trimmed() == territory) return one.sv_id;
    }
    return 0;
}

}  // namespace

void CodedReport::open_voc(const std::optional<CodeCell>& cell) {
    pick_shaped_codes({}, administrator(), cell);
}

void CodedReport::pick_shaped_codes(const PickRequest& request, const QString& administrator,
                                    const std::optional<CodeCell>& cell) {
    // Read here and captured by value, like the request and the administrator, so the offer holds
    // no reference to the arguments of this call.
    const bool keeps_sub_kind = option(scheme_col::voc_kodp);
    const auto offer = [=](std::optional<ConstRow>, bool replaces) {
        const auto as_the_scheme_shapes_it = [=](Row row, ConstRow chosen) {
            row.assign(chosen);
            if (!replaces) return;
            const QString without_sub_kind = overlay(chosen[col::kod], 14, u"0000");
            // The sub-kind goes only where the code without it equals the chosen row's `kod_ot`;
            // if `kod_ot` has no value, the comparison fails and the code stays whole. The test
            // comes before the administrator is put in, while both sides are still as the chosen
            // row has them.
            if (!keeps_sub_kind && without_sub_kind == chosen.get(col::kod_ot)) row[col::kod] = without_sub_kind;
            row[col::kod] = with_administrator(row[col::kod], administrator);
        };
        return std::optional(PickOffer{.request = request, .take = as_the_scheme_shapes_it});
    };
    pick_codes(own_dictionary(offer), cell ? std::optional(cell->row) : current_row(), cell.has_value());
}

Table CodedReport::classifier() const {
    return folder().read(classifier_name(description().traits.codes.value(), context().year(), month()));
}

Table CodedReport::on_classifier(const Table& rows, const Table& classifier) {
    Recoded recoded = obnov_voc_kod(rows, classifier);
    // The rows whose code is a total join those already dropped, so the user is told of both in a
    // single call.
    recoded.dropped.append(recoded.rows.filter(is_total));
    tell_dropped(recoded.dropped);
    return recoded.rows.filter(is_detail);
}

QString CodedReport::own_budget_level() {
    const auto elements_of = [&](int level) {
        // Level 0 and a level that the directory lacks both give an empty string, so one test is
        // enough to fall back to the next source.
        if (level == 0) return QString();
        return voc_temp(folder(), u"org_sv", TextColumn(u"zna"), equals(col::id, level)).value_or(QString()).trimmed();
    };
    // A body that consolidates budgets checks each budget's codes against that budget's level. A financial body
    // holds, besides its own budget's reports, those of a settlement's budget and of the administration that
    // executes it: they are checked against the level of that budget, the others against the level of the folder.
    QString zna = elements_of(organisation().sv_id);
    if (context().OrgType() != OrganisationType::budgets && zna.isEmpty()) {
        zna = elements_of(level_of_territory(context(), organisation()));
        if (zna.isEmpty()) zna = elements_of(int(context().budget_level()));
    }
    // The empty string is still returned after the message, so the caller has to cope with it.
    if (zna.isEmpty()) tell({"Выполните обновление классификатора \"Виды бюджетов / Сводные ИНН\""});
    return zna;
}

KeysystemsStep CodedReport::consolidated_totals(KeptAdministrator kept) {
    return {"totals of the consolidated scheme", flag_is(&KeysystemsFlags::vvv_itog, true),
            [this, kept](Table rows, KeysystemsExport& run) {
                // The two tests part only when `vvv_adm` is unset: `when_asked` then drops the
                // administrator, while `unless_refused` keeps it.
                const bool keeps =
                    kept == KeptAdministrator::when_asked ? run.flags.vvv_adm == true : run.flags.vvv_adm != false;
                return refilled(rows, itog_click317(working_form(rows), keeps));
            }};
}

KeysystemsStep CodedReport::common_administrator(bool takes_chief_administrator) {
    return {"common administrator", {}, [this, takes_chief_administrator](Table rows, KeysystemsExport& run) {
                KeysystemsFlags flags = run.flags;
                // `flags` is a copy, so the other steps still see the flag as the run has it.
                if (!takes_chief_administrator) flags.vvv_adm1 = false;
                set_administrator(rows, col::kod, flags.administrator(context().kppp()));
                return rows;
            }};
}

KeysystemsStep CodedReport::folded_sub_kinds(Columns key, bool recomputes_remainders) {
    return {"sub-kinds folded", flag_is(&KeysystemsFlags::vvv_kodp, false),
            [this, key, recomputes_remainders](Table rows, KeysystemsExport&) {
                SubKindFold(classifier().filter(is_detail)).apply(rows);
                // Folding can leave several rows with one code; they are added up here.
                rows = rows.sum_by(key);
                // The merge works on rows whose `saldo` was found one by one, and such a sum need
                // not obey the form's rule, so it is worked out again from the merged plan and
                // fact.
                if (recomputes_remainders && rows.has(col::saldo))
                    set_remainders(rows, remainder(Remainder::where_planned));
                return rows;
            }};
}

KeysystemsSteps CodedReport::code_steps(CodeSteps options) {
    // The line is part of the key, so equal codes on different lines stay apart.
    return {consolidated_totals(KeptAdministrator::unless_refused),
            common_administrator(options.takes_chief_administrator),
            folded_sub_kinds({col::str_num, col::kod}, options.recomputes_remainders)};
}

}  // namespace zelmina
