#pragma once

// The demo's December as the accounting program leaves it: each organisation's forms calculated and saved by the
// start-up run of `zelm26 INN 12`, and the changes of its budget list, which that run only totals, by its accountant's
// «Расчет». For tests whose programs link the forms.

#include <array>
#include <initializer_list>
#include <span>

#include "app/organisations.h"
#include "calc/zapot.h"
#include "delivery/demo/municipality.h"
#include "last_december/last_december.h"
#include "reports/engine/batch.h"
#include "reports/engine/registry.h"
#include "support/scripted_dialogs.h"

namespace zelmina {

inline void save_december_of(Context& context, std::span<const demo::Organisation> whose = demo::organisations) {
    for (const demo::Organisation& organisation : whose) {
        Context of_one = context;
        of_one.settings.qmembud.inn_bud = organisation.inn.toString();
        const std::optional<AllFormsRun> calculated = zapot_all_forms(of_one);
        glob_itog(context, {.month = 12,
                            .caller = Caller::start_up,
                            .ginn = organisation.inn.toString(),
                            .calcform = true,
                            .calculated = calculated ? &calculated->reports : nullptr});
        const Organisations directory(context.folder());
        if (const Organisation* kept = directory.find(organisation.id)) save_list_changes(context, *kept, 12);
    }
}

// One organisation's December of the forms, each calculated and saved as a batch does; what they say goes to
// `dialogs`, when given.
inline void save_december_forms(Context& context, int org_id, std::initializer_list<QStringView> forms,
                                ScriptedDialogs* dialogs = nullptr) {
    for (const QStringView form : forms) {
        const auto report = make_report(context, context.forms().at(form), {org_id, 12, Caller::batch});
        report->load();
        const Outcome calculated = report->calculate();
        if (dialogs) calculated.show(*dialogs);
        const Outcome saved = report->save_click();
        if (dialogs) saved.show(*dialogs);
    }
}

// The district budget's December 0503117, its three sections calculated and saved with «Расчет» and «Сохранить», as
// its accountant makes them once the financial body's forms are saved.
inline void save_the_budgets_0503117(Context& context, ScriptedDialogs& dialogs) {
    for (const QStringView table : {u"mdoh_117", u"mras_117", u"mist_117"}) {
        const auto report =
            make_report(context, *context.forms().find_report(table), {demo::budget_id, 12, Caller::batch});
        report->load();
        report->calculate().show(dialogs);
        report->save_click().show(dialogs);
    }
}

// The district budget's December reports that sum what its administrators report, the administration's package and
// the financial body's own forms: its obligations, the changes of its list, its debts and its unexecuted obligations;
// and the changes of its balance with the table of their reasons. Each is calculated and saved with «Расчет» and
// «Сохранить», once its 0503117 is.
inline void save_the_budgets_consolidated_reports(Context& context, ScriptedDialogs& dialogs) {
    save_december_forms(context, demo::budget_id,
                        {u"0503123_1", u"0503123_3", u"0503123_4", u"0503128_r", u"0503128_i", u"0503128_3", u"0503163",
                         u"0503169.1_д", u"0503169.1_к", u"0503169.2_д", u"0503169.2_к", u"0503175_1", u"0503175_2",
                         u"0503175_3", u"0503175_4", u"0503173_1", u"0503173_2", u"0503387", u"0503166"},
                        &dialogs);
}

// The financial body's December, with its guarantee spread as its accountant does, and the district budget's 0503117
// made from it, calculated and saved; what they said is forgotten.
inline void save_the_budgets_december_execution(Context& context, ScriptedDialogs& dialogs) {
    context.settings.qmembase.month_bas = 12;
    save_december_of(context, std::array{demo::financial_body});
    spread_guarantees(context, demo::financial_body.id, 12);
    save_the_budgets_0503117(context, dialogs);
    dialogs.messages.clear();
}

}  // namespace zelmina
