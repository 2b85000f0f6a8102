#pragma once

// The check boxes that a form adds to the preview of an import. They come back in the rows that are imported.

#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// One choice for a whole report, not yet ticked. It is read from the first row.
void offer_choice(ImportPreview& preview, const FlagColumn& box, const QString& caption);

// `vkl_gr4`, `vkl_gr5`: take that printed column from the latest earlier report, and not from the import.
void offer_carry(ImportPreview& preview, int printed_column, int month);
bool wants_carry(const Table& rows, int printed_column);

// `vkl_kod`, `vkl_cst` ...: add the row's code to its classifier. Only the rows that are `offered` have a box.
struct CodeOffer {
    TextColumn code;
    QString caption;
    bool read_only = false;
};
void offer_codes(ImportPreview& preview, const CodeOffer& offer, const RowTest& offered);
bool has_code_offer(const Table& rows, const TextColumn& code);
bool is_accepted(ConstRow row, const TextColumn& code);
// The row has a box, and the user has left it empty.
bool is_declined(ConstRow row, const TextColumn& code);

}  // namespace zelmina
