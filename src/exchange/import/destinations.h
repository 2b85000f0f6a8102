#pragma once

// Which forms the tables of an import belong to.

#include "exchange/import/request.h"

namespace zelmina {

class Context;

// The exchanged reports that this type of organisation makes, in the tree's order.
std::vector<FormRow> importable_forms(const Context& context);

// The forms that may take part in this import: the open one, the parts of a chosen group, or all.
std::vector<FormRow> wanted_forms(const Context& context, const ImportTarget& target);

struct Destination {
    std::vector<FormRow> parts;  // the accounts, sides or sections that the table is divided among
    QString mixed_with;          // another form whose rows were packed into it, and cannot be told apart
};

// Where the table of an alias goes; one of the forms must have that alias. Some aliases serve several forms with base
// tables of their own: the sender's stamps, which may be none, then tell which of them was packed.
Destination destination_of(const Context& context, std::vector<FormRow> forms, const QString& alias,
                           const Table& stamps);

// The rows of a table whose sender named the form of each row, divided among the base tables of the forms that have
// the alias, in their order. Rows of a form that is not among them are left out.
std::vector<std::pair<Destination, Table>> destinations_by_form(std::vector<FormRow> forms, const QString& alias,
                                                                const Table& rows);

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
