#pragma once

#include "table/table.h"

namespace zelmina {

// Added to what is read when Selection::with_record_numbers is set.
inline constexpr IntColumn record_number{u"_recno"};  // from 1
inline constexpr FlagColumn record_deleted{u"_deleted"};

// Which records of a table are meant, and which of their columns. The default is every live record, whole.
//
//     folder.read(u"kdoh_127", {.organisations = {{org_id}}, .month = 3, .where = is_detail});
struct Selection {
    // Only these are decoded; those that the file lacks are left out. None: all.
    Columns columns = {};

    // By `org_id` and `month_n`. In a year folder these are found without scanning the table.
    std::optional<std::vector<int>> organisations = {};
    std::optional<int> month = {};
    // With `month`: the records of every other month instead, those without one among them.
    bool other_months = false;
    // By `inn`, less its trailing blanks, for the tables that name their organisations so; found the same way.
    std::optional<std::vector<QString>> inns = {};

    // Sees the chosen columns. The row lasts only for the call.
    RowTest where = {};
    // When given, `where` sees these instead, and the chosen columns are decoded only for the rows that pass.
    Columns tested = {};

    bool with_deleted = false;
    bool with_record_numbers = false;

    // The whole table, nothing else chosen: the station keeps what it read and hands it out again while the stored
    // file is unchanged. For the small directories that are looked up for each of hundreds of organisations.
    bool remembered = false;
};

}  // namespace zelmina
