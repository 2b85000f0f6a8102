#pragma once

// The fixed steps of the table check, in the order in which they are taken.

#include "service/table_edits.h"

namespace zelmina {

struct Tidying {
    using Work = std::function<void(const TableEdits&)>;

    QString table;  // the one that it changes
    Work work;
};

// Rows that hold nothing are removed, and codes are brought to their present form.
std::vector<Tidying> row_clean_ups(int year);
// The rows of the execution reports take the line numbers that their classifiers now have.
std::vector<Tidying> line_renumberings();

}  // namespace zelmina
