#pragma once

// A saved report with a kopeck more on one of its lines, for as long as a check looks at it:
//
//     EXPECT_THAT(with_a_kopeck_more(folder, u"g_173", saved, equals(col::str_num, 350), col::c[4], deviations),
//                 UnorderedElementsAre("173.1|0.01"));

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <type_traits>

#include "storage/year_folder.h"

namespace zelmina {

// Adds a kopeck to `column` of the first row of `table` under `saved` that `line` finds, runs `look` and returns what
// it returned; the saved rows are then put back as they were. Where no row is found the test fails and `look` does
// not run.
template <typename Look>
std::invoke_result_t<Look&> with_a_kopeck_more(YearFolder& folder, QStringView table, const Selection& saved,
                                               const RowTest& line, const AmountColumn& column, Look&& look) {
    const Table right = folder.read(table, saved);
    Table changed = right;
    const auto row = changed.find(line);
    if (!row) {
        ADD_FAILURE() << "no line to change in " << table.toString().toStdString();
        return std::invoke_result_t<Look&>();
    }
    (*row)[column] += 0.01_dec;
    folder.transact([&](Transaction& change) { change.replace(table, saved, changed); });
    const auto put_back =
        qScopeGuard([&] { folder.transact([&](Transaction& change) { change.replace(table, saved, right); }); });
    return look();
}

}  // namespace zelmina
