#pragma once

// The kinds of sources of financing whose payments are obligations: the KOSGU at the end of the whole accounts that
// the sources' rules of the account rules (`ndnk`) name.

#include <QSet>

#include "table/table.h"

namespace zelmina {

QSet<QString> source_payment_kinds(const Table& ndnk);

}  // namespace zelmina
