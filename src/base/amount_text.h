#pragma once

// Amounts as other programs write them into workbooks and text files: "1 234,50", "-12.05", "руб. 7 000",
// with grouping blanks and no-break spaces, a decimal comma or point, and words before or after the number.
// Every reader of foreign files goes through this one parser, so that a kopeck is read the same way everywhere.

#include <optional>

#include "base/decimal.h"

namespace zelmina {

// The number in the text, or nothing when it holds no digit. Blanks of any kind and control characters are dropped
// first; what comes before the first digit is passed over, except a minus or a point just before it; the number ends
// at the first character that cannot continue it. When both a comma and a point occur, the last of them is the
// decimal mark and the other groups thousands; a mark that occurs twice groups thousands too ("1.234.567").
std::optional<Decimal> amount_in_text(QStringView text);

}  // namespace zelmina
