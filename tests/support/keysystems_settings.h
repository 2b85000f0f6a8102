#pragma once

#include "delivery/demo/municipality.h"
#include "exchange/keysystems/keysystems_settings.h"
#include "support/context.h"

namespace zelmina {

// The house of culture of the demo as it sends its annual files to Keysystems: the recipient code 79 in the
// organisations' requisites, and the settings of the files of 1 January.
inline void culture_house_sends_to_keysystems(DemoContext& t) {
    t.put(u"org_rek", {col::inn, ColumnName(u"kod_budp")}, {demo::culture_house.inn.toString().toStdString() + "|79"});
    KeysystemsSettings{.form_fk_prd = "5",
                       .form_fk_rdt = "01.01.2027",
                       .form_fk_vid = "15",
                       .form_fk_ist = "79",
                       .form_fk_vv = "01",
                       .form_fk_vb = "15",
                       .form_fk_org = "Дом культуры"}
        .save(t.context);
}

}  // namespace zelmina
