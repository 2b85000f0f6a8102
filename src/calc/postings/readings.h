#pragma once

// One calculation reads each turnover file once. While a TurnoverReadings lives, Postings::read answers from what it
// has read of a file, as long as the file has not changed since:
//
//     const TurnoverReadings once;
//     zapot_all_forms(context, inn, plat_mark);  // reads the file
//     glob_itog(context, {.calcform = true});    // forms that need postings again take them from that reading
//
// A reading is of all months, and of the columns that the first request named; a later request for others reads the
// file again, with both. Readings nest: an inner one uses the outer one.

#include <memory>

#include "calc/postings/postings.h"

namespace zelmina {

class TurnoverReadings {
public:
    TurnoverReadings();
    ~TurnoverReadings();
    TurnoverReadings(const TurnoverReadings&) = delete;
    TurnoverReadings& operator=(const TurnoverReadings&) = delete;

    // The one of this thread that is in charge; null when none lives.
    static TurnoverReadings* current();

    // As Postings::read gives them.
    Postings read(const QString& path, std::optional<int> month, const Columns& columns);

private:
    struct Reading;

    TurnoverReadings* outer_;
    std::vector<Reading> readings_;
};

}  // namespace zelmina
