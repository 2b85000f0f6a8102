#pragma once

// Filling a dictionary from last year's folder. Each transfer is one transaction; links to other dictionaries are
// found anew by code, since ids differ between years; and a second run adds nothing.

#include "dictionaries/catalog.h"

namespace zelmina {

bool is_transfer_offered(const Catalog& catalog, const YearFolder& folder, const YearFolder* last_year, int year,
                         int month);

// Does what the catalog's YearTransfer says. False when last year's table has no rows to take, and nothing was changed.
bool transfer_rows(const Catalog& catalog, YearFolder& folder, const YearFolder& last_year);

struct DirectoryTransfer {
    bool added_administrators = false;
    bool added_levels = false;
    bool found_organisations = false;
};

// Перенос организаций: the directory, and the local administrators and consolidated INNs that it refers to.
// A table that last year's folder lacks is passed over.
DirectoryTransfer perenos_org(YearFolder& folder, const YearFolder& last_year);

}  // namespace zelmina
