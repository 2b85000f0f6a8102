#pragma once

#include "reports/support/reports_test.h"

namespace zelmina {

// The starter folder of ReportsTest with institutions in place of its recipients: the school and the library live on
// the subsidy for their state assignment, the archive is left out of consolidations, and the school also has its own
// income, a kind of support of its own.
class InstitutionsTest : public ReportsTest {
protected:
    static constexpr int own_income = 5;

    InstitutionsTest();

    // Writes the school's turnover file: rows of these posting columns, in March.
    void post_entries(const Columns& columns, const Lines& lines);
};

}  // namespace zelmina
