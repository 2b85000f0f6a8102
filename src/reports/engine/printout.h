#pragma once

#include <map>

#include "table/table.h"

namespace zelmina {

// What a form hands to its print template.
struct Printout {
    QString templ_name = {};            // the template's stem; empty: "f_" and the form's code
    std::vector<Table> tables = {};     // the main one first; a template asks for the others by their names
    std::map<int, QString> texts = {};  // header texts that the form sets itself, by their numbers
};

// The parts of a name that a classifier keeps in several columns, as one text.
QString long_name(ConstRow row, const Columns& parts = {col::k_name, col::k_name1, col::k_name2});

}  // namespace zelmina
