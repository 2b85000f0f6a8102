#pragma once

#include "exchange/import/reader.h"
#include "reports/engine/form_description.h"

namespace zelmina {

// One table that was read, as the user inspects it before it is saved.
struct PreviewPage {
    QString caption;
    std::vector<FormRow> parts;  // the forms that its rows are divided among
    Table rows;                  // an export table, with the `vkl_` columns of the form's choices
    FormDescription look;        // the columns in their order and with their colours; only choices are editable
    std::shared_ptr<creport> report = {};  // whose rules the colours are, unless it is the open one

    bool has_errors = false;           // unknown codes or a control line: the list marks all its parts
    QStringList faulty_accounts = {};  // of settlements: those with rows that lack a requisite
    bool suspect = false;              // some cell is marked
    std::size_t opening_row = 0;
};

// Brings what was read into the layout of the loaded report, and lets the form correct it and offer its choices.
// Throws when the table is not one of this form. The second window takes a kind of support as it was written, "*"
// and all, looks for control lines only in a form whose lines say that it has them, and leaves each column its own
// marks: no form marks whole lines, and of the form's own marks only the plan's are shown.
PreviewPage preview_of(creport& report, std::vector<FormRow> parts, const ReadTable& read, const ImportTarget& target,
                       const ImportOptions& options, ImportVariant variant = ImportVariant::first);

bool is_import_choice(const ColumnName& column);
// Ticks or clears a choice in all the rows that share the row's code or, for a whole report's choice, its INN;
// nothing when the row has no such choice (its cell is null).
void set_choice(PreviewPage& page, std::size_t row, const ColumnName& choice, bool ticked);

}  // namespace zelmina
