#pragma once

// An older way of calculating forms: from a ledger of the accounting program's documents (`vedom1`, one row for each
// coded side of a document line, tied to an organisation of the directory) in place of the turnover files.

#include <optional>

#include "table/table.h"

namespace zelmina {

class Context;

// ведомость: the ledger made anew from the document lines of the accounting program's folder that the year folder's
// settings of an early version name, up to the month of the working folder's settings. A row of an organisation that
// the directory lacks goes to "Прочие", which the directory gets once. False where there is nothing to make it from.
bool vedom(Context& context);

struct LedgerGrouping {
    Table sides;                    // by accounts and code: `gsum` of the debit sides, `gsum1` of the credit sides
    std::optional<Table> expenses;  // for the expenses of 0503127: `gsum`, debit less credit, by code
};

// расчёт: the organisation's ledger rows up to the report month, of its kind of support. Nothing when there is no
// ledger, or when no organisation is given, which the user is told.
std::optional<LedgerGrouping> raschet(const Context& context, QStringView table, int org_id, const QString& inn,
                                      const QString& plat_mark);

// The rows of a ledger extract (`vedom2` of the station's folder) put on the target codes and sections of `ctab`:
// `kod` and `rasdel`, by account, with the debits less the credits in `sumst`. An INN of four characters also takes
// the totals of the INNs of eight that begin with it. Nothing without an INN; no rows without either table.
std::optional<Table> ctabmo(const Context& context, int org_id, const QString& inn);

}  // namespace zelmina
