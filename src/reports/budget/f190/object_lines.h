#pragma once

// The totals and checks of the statement on real-estate investments, whose lines each hold any number of objects.

#include "table/table.h"

namespace zelmina::f190 {

inline constexpr TextColumn str_voc{u"str_voc"};  // printed line code
inline constexpr TextColumn inn3{u"inn3"}, object_code{u"c4"}, cadastral_number{u"c5"};
inline constexpr TextColumn number{u"c6"}, former_number{u"c7"};
inline constexpr TextColumn status{u"c8"}, purpose{u"c9"};
inline constexpr TextColumn suspended_in{u"c10"}, suspended_for{u"c11"}, notes{u"c12"};
inline constexpr TextColumn begins_in{u"c13"}, ends_in{u"c14"}, serves_from{u"c15"};

inline constexpr AmountColumn estimate = col::c[16], opening = col::c[17], increase = col::c[18];
inline constexpr AmountColumn decrease = col::c[19], closing = col::c[20], paid = col::c[21], paid_federal = col::c[22];

// Columns 3 to 15, and 16 to 22.
inline const Columns texts{inn3,      object_code, cadastral_number, number,        former_number,
                           status,    purpose,     suspended_in,     suspended_for, notes,
                           begins_in, ends_in,     serves_from};
inline const Columns amounts{estimate, opening, increase, decrease, closing, paid, paid_federal};

struct ObjectRules {
    Table scheme;
    Table statuses;   // `klas1908`
    QString chapter;  // what object numbers begin with; empty for any
    // Objects bought unfinished have had no number before; empty where every object had one.
    QString acquired_unfinished = u"500"_s;
    // Whether a line with a sign rule, which sums objects rather than being one, gets that number too.
    bool numbers_signed_lines = true;
};

// Every line of the scheme for each organisation (for `org_id` when there are no rows), like objects merged.
// `klient` has a letter for each description that is wrong, "A" to "L"; `id` has digit N on line 400 where its N-th
// amount is less than that of line 410.
Table total_objects(const Table& rows, const ObjectRules& rules, int org_id);

}  // namespace zelmina::f190
