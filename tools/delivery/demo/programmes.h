#pragma once

#include "delivery/year_content.h"

namespace zelmina::demo {

// The district's programmes, as its classifier of programme articles lists them. The school meals, which the federal
// budget co-finances, and the support of guardians are those that the report on programmes covers.
void list_programmes(YearContent& content);

}  // namespace zelmina::demo
