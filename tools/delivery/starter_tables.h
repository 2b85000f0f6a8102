#pragma once

// The tables of data/tables/, which are built into every program that links this library.

#include "delivery/table_description.h"

namespace zelmina {

struct StarterTable : TableDescription {
    QString group;  // its folder under data/tables/
};

// In the order of their names.
const std::vector<StarterTable>& starter_tables();

// The fields and starter rows of one table; throws when there is none of that name.
Table starter_table(QStringView name);

}  // namespace zelmina
