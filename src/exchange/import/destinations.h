#pragma once

// Which forms the tables of an import belong to.

#include "exchange/import/reader.h"

namespace zelmina {

// The exchanged reports that this type of organisation makes, in the tree's order.
std::vector<FormRow> importable_forms(const Context& context);

// The forms that may take part in this import: the open one, the parts of a chosen group, or all.
std::vector<FormRow> wanted_forms(const Context& context, const ImportTarget& target);

// Those of the forms that the table of this alias is divided among: accounts, sides, sections. Some aliases serve
// several forms with base tables of their own; the sender's stamps then tell which of them was packed.
std::vector<FormRow> parts_for(const Context& context, std::vector<FormRow> forms, const QString& alias,
                               const std::optional<Table>& status);

// The test that a row of an imported table is this form's.
RowTest rows_of_part(const FormList& forms, const FormRow& part);

// How a table is named on its page, and one of its parts in messages.
QString page_caption(const FormRow& form);
QString part_caption(const FormRow& part);

// The code by which a kind of support lists the form.
inline QString listed_code(const FormRow& form) {
    return form.form_kod.isEmpty() ? form.parent_n : form.form_kod;
}

}  // namespace zelmina
