#pragma once

// The treasury's document that holds the 0503151 of every municipality, one block under the heading of each OKATO.
// Its rows are kept in `aktmo` of the year folder under the fingerprint of the document's content, so that the acts
// of the other municipalities do not read it again, and another document of the same day is read all the same.

#include "table/table.h"

namespace zelmina {

class Context;
struct KeyRules;

// The treasury rows of the municipality of this OKATO. Throws when the document has no block of it.
Table municipality_rows(const Context& context, const QString& path, const QString& okato, const KeyRules& rules);

}  // namespace zelmina
