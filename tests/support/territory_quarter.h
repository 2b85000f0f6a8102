#pragma once

// The quarter of the territory of the demo's consolidator of budgets, calculated and saved as its accountant makes it:
// the three sections of 0503317, the two parts of 0503323, 0503364 and 0503487. For ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>

#include "app/context.h"
#include "delivery/demo/municipality.h"
#include "reports/engine/registry.h"

namespace zelmina {

inline void save_territory_quarter(Context& context, int month) {
    for (const QStringView form :
         {u"0503317_d", u"0503317_r", u"0503317_i", u"0503323_1", u"0503323_4", u"0503364", u"0503487"}) {
        SCOPED_TRACE(form.toString().toStdString());
        const auto report =
            make_report(context, context.forms().at(form.toString()), {demo::territory.id, month, Caller::window});
        report->load();
        ASSERT_TRUE(report->calculate().done);
        ASSERT_TRUE(report->save_click().done);
    }
}

}  // namespace zelmina
