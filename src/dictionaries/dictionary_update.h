#pragma once

// Merges the update file of a dictionary, NEWVOC/<table>v.dbf in the year folder. A live record of the file says
// that its code exists with these values; a deleted one, that the code is withdrawn. Codes are matched with the
// blanks round them dropped, and a code that is found keeps its own spelling.

#include "dictionaries/catalog.h"

namespace zelmina {

bool has_update_file(const YearFolder& folder, const Catalog& catalog);

struct UpdateMode {
    int itt;  // as stored: tens 2 for new codes only; units 2 for federal codes only, 4 for regional ones
    QString caption;
};

// The modes that the user chooses from; the first is the default.
std::vector<UpdateMode> update_modes(const Catalog& catalog);

struct UpdateResult {
    int added = 0;
    int updated = 0;
    int deleted = 0;
    QStringList still_used;  // withdrawn codes that stay, since something refers to them
};

// Both are one transaction. They return nothing, and change nothing, when the file has no record to take.
std::optional<UpdateResult> update_dictionary(YearFolder& folder, const Catalog& catalog);
// Deletes every row first, so that only the codes of the file are left.
std::optional<UpdateResult> refill_dictionary(YearFolder& folder, const Catalog& catalog);

// Whether the last update lacked the code of this row.
bool is_unconfirmed(ConstRow row);

}  // namespace zelmina
