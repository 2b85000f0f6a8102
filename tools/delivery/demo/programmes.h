#pragma once

#include <QStringView>

#include "delivery/year_content.h"

namespace zelmina::demo {

// The district's programmes, as its classifier of programme articles lists them. The school meals, which the federal
// budget co-finances, and the support of guardians are those that the report on programmes covers.
void list_programmes(YearContent& content);

// Why the year spent less on the programme than its list approved, as the accountant who reports it types the reason
// into 0503166; empty for a programme that the report does not cover.
QStringView shortfall_reason(QStringView programme);

}  // namespace zelmina::demo
