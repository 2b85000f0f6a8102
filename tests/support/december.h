#pragma once

// The demo's December as the accounting program leaves it: each organisation's forms calculated and saved by the
// start-up run of `zelm26 INN 12`. For tests whose programs link the forms.

#include <span>

#include "calc/zapot.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/batch.h"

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

}  // namespace zelmina
