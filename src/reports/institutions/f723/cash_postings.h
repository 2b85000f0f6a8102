#pragma once

// The postings from which both parts of 0503723 are calculated.

#include "calc/postings/postings.h"

namespace zelmina::f723 {

// The month's postings in `file` of the institution `inn` under instruction 33n, both of whose accounts are given and
// have no 5 in their second place.
Postings cash_postings(const QString& file, int month, const QString& inn);

}  // namespace zelmina::f723
