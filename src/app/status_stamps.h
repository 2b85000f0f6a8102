#pragma once

// `data_mdk`: when each form of each organisation was last saved, controlled, imported and exported.
// It holds the report month only.

#include "app/organisations.h"
#include "table/table.h"

namespace zelmina {

class Context;
struct FormRow;

enum class Stamp { saved = 1, controlled, controlled_in_consolidation, imported, packed, krista, keysystems };

// The table's columns, without rows.
Table empty_stamps();
// `dt_save`, `dt_mdk` ...
TimeColumn stamp_column(Stamp kind);

struct StampOptions {
    QDateTime time = {};  // now, unless given

    // The rows name their organisations by `inn` and `plat_mark`, as those of a package do. Rows without an
    // `org_id` column always do.
    bool by_inn = false;

    // The first organisation chosen for an export. When it is an administrator's consolidating one, the
    // station's own rows are stamped as its.
    std::optional<Organisation> exported_first = {};

    // The organisation of all the rows, when the caller has it at hand: the directory is then not read.
    std::optional<Organisation> owner = {};
};

// Stamps the form for each listed organisation that has rows, and for each account, side or section among them.
// False when there is nothing to stamp. Joins a running transaction.
bool f_data_mdk(const Context& context, Stamp kind, const FormRow& form, const Table& rows,
                const StampOptions& options = {});
// The same in a copy of the table's rows; the year folder is not changed.
void stamp_copy(Table& copy, const Context& context, Stamp kind, const FormRow& form, const Table& rows,
                const StampOptions& options = {});

}  // namespace zelmina
