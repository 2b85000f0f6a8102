#pragma once

#include "delivery/demo/demo_folder.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// What the administration has typed into the attachments of the explanatory note for December: the number of its
// subordinates and the court decisions on its obligations, which nobody calculates, and the kind and the issuer of
// its investments, which the postings do not know. The chief administrator's "Расчет" of its consolidated report
// adds them up.
void add_typed_reports(YearContent& content, Role role);

}  // namespace zelmina::demo
