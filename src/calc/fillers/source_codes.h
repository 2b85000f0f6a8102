#pragma once

// One code of the sources of financing for each account of debts.

#include <QSet>

#include "table/table.h"

namespace zelmina {

// All postings of one of the `shown` synthetic accounts that carry a source code take one code: that of its opening
// balance where it has one (a debit one first, then a credit one), else that of its first posting: its debit side's,
// or its credit side's where the debit side has none. The credit sides are looked at before the debit sides.
// `postings` are whole rows of postings.
void one_source_code(Table& postings, const QSet<QString>& shown);

}  // namespace zelmina
