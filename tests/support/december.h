#pragma once

// The demo's December as the accounting program leaves it: each organisation's forms calculated and saved by the
// start-up run of `zelm26 INN 12`. For tests whose programs link the forms.

#include <array>
#include <span>

#include "calc/zapot.h"
#include "delivery/demo/municipality.h"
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

// The financial body's December, and the district budget's 0503117 made from it, calculated and saved; what they
// said is forgotten.
inline void save_the_budgets_december_execution(Context& context, ScriptedDialogs& dialogs) {
    context.settings.qmembase.month_bas = 12;
    save_december_of(context, std::array{demo::financial_body});
    save_the_budgets_0503117(context, dialogs);
    dialogs.messages.clear();
}

}  // namespace zelmina
