#pragma once

// Whether a form's status stamps tell a sound story: saved, then controlled, then sent.

#include <vector>

#include "app/status_stamps.h"
#include "table/table.h"

namespace zelmina {

// Added by mark_stamp_order(): the stamps of the row that are out of order, as ",dt_save,dt_mdk,".
inline constexpr TextColumn dback{u"dback"};

struct StampOrderRules {
    bool control_required = false;  // a form that was never controlled is marked
    std::vector<Stamp> exports = {Stamp::packed, Stamp::krista, Stamp::keysystems};  // those that are looked at
    std::vector<Stamp> exports_after_control = exports;  // a control later than one of these is marked
    // An import that a later save has overtaken is marked; the status of a received package marks the save alone.
    bool import_marked = true;

    static StampOrderRules of_journal() { return {}; }
    static StampOrderRules of_import() { return {.control_required = true, .import_marked = false}; }
    static StampOrderRules of_export() { return {true, {Stamp::packed, Stamp::keysystems}, {Stamp::packed}}; }
};

// Fills `dback` in rows of `data_mdk` and returns the number of marks that these rules set. A stamp column that is
// absent counts as empty. Marks that a row has already, as those of a received package, stay beside the new ones.
int mark_stamp_order(Table& stamps, const StampOrderRules& rules);
bool is_out_of_order(ConstRow marked, Stamp kind);
// Whether any row has this stamp.
bool has_stamp(const Table& stamps, Stamp kind);

}  // namespace zelmina
