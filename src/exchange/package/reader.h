#pragma once

#include "exchange/import/reader.h"

namespace zelmina {

// Reads the organisation's package of the import folder, or the one that the user points to when it is not there.
// Each reading unpacks into a new folder, so nothing of an earlier package can be taken for this one's.
std::optional<ImportedFile> read_package(const ReadRequest& request);

}  // namespace zelmina
