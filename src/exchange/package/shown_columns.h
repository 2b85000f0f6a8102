#pragma once

// An export table as the sender and the receiver see it.

#include "reports/engine/form_description.h"

namespace zelmina {

class creport;

// A form's own colours and masks may ask for working columns, which an export table does not carry.
bool works_on(const Table& rows, const std::function<void(ConstRow)>& rule);

// The form's columns that the table has. Of the hidden ones only those that tell its parts apart are shown.
ReportColumns exported_columns(const FormDescription& form, const Table& rows);
// For the Keysystems export, a table that the form's steps have laid out anew is shown in the columns of that layout.
ReportColumns exported_columns(const creport& report, const Table& rows, bool keysystems);

}  // namespace zelmina
