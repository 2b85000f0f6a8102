#pragma once

// What the district's other administrators report to the financial body on the execution of the budget: the tax
// office's 0503127 of the income tax that it administers and its 0503123 of the cash that the tax brought, and each
// settlement's administration's 0503127 of its own budget, which the settlement's 0503117 sums.

#include "delivery/demo/books.h"

namespace zelmina {
class YearContent;
}

namespace zelmina::demo {

// Their December's 0503127, incomes, expenses and sources, and the tax office's 0503123, and of its year its
// financial results (0503121) and the certificate that closes its accounts (0503110), without the total lines, which
// the program adds.
void add_administrators_reports(YearContent& content, const Municipality& municipality, bool is_last_year);

// The tax office's program fills column 5 of its cash flows from its own report of last year: the same month's
// column 4.
void add_tax_service_last_year(YearContent& content, YearContent& last_year);

}  // namespace zelmina::demo
