#pragma once

// The ledger of the accounting program's documents (`vedom1` of the year folder) handed from one installation to
// another: a ZIP file named by characters 3 to 10 of the INN and the report month ("01234567.05") that holds the
// rows as `vedomv.dbf`. Refusals are told to the user and write nothing; a failure throws.

#include <QString>
#include <vector>

namespace zelmina {

class Context;
struct Organisation;

// передача: the ledger rows of the one chosen organisation, or of every organisation of the budget level that it
// belongs to (the file is then named after the level's INN), into the export folder, in place of this month's
// earlier file. Tells the file and the control sum, the debits less the credits. Returns the file, or nothing.
QString peredach(const Context& context, const std::vector<Organisation>& chosen, const QString& export_folder);

// приём: the file of this INN and month in the folder becomes the year folder's ledger. A directory without
// organisations gets one for each INN and kind of support of the documents, in that order; each document takes the
// `org_id` of its INN and kind. False when nothing was received.
bool priem(const Context& context, const QString& search_folder, const QString& inn, int month);

}  // namespace zelmina
