#pragma once

// The import maps `xl_set` and `xl_comp`, as far as the import window's choices depend on them.

#include <QStringList>

#include "exchange/import/request.h"

namespace zelmina {

class Context;

// The `tip` of a source's maps; 0 for the package, which needs none.
int map_type(const ImportOptions& options);
// Whether the maps of this source differ by the program's version and by the way in which it unloads a report.
bool has_map_versions(ImportSource source);

// Those that the chosen form's maps have, in order. A version that is given narrows the ways.
QStringList map_versions(const Context& context, const ImportTarget& target, int type);
QStringList map_ways(const Context& context, const ImportTarget& target, int type, const QString& version = {});

// The key under which the chosen form has a map of this type.
std::optional<QString> map_key(const Context& context, const ImportTarget& target, int type);

}  // namespace zelmina
