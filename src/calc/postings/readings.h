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
//
// What a form works out from the postings may be wanted again by another form of the same calculation (both sides
// of the debts, say). remembered() keeps it for as long as the reading lives, found by all that it was worked out
// from:
//
//     const Table movements = TurnoverReadings::remembered<Table>(
//         {u"debt movements"_s, {postings}, {run.table(u"ndnk")}, run.context.names().key(), {kind_digits}},
//         [&] { return movements_of(...); });

#include <any>
#include <functional>
#include <memory>

#include "calc/postings/postings.h"

namespace zelmina {

// All that a result was worked out from. A result is handed out again only for the same work on identical inputs.
struct WorkedFrom {
    QString work;                    // what is worked out
    std::vector<Postings> postings;  // the postings it reads,
    std::vector<Table> tables;       // the schemes, rules and classifiers,
    Key names;                       // the names that the rules' conditions see (Names::key()),
    Key values = {};                 // and every other value that it depends on

    bool is_identical(const WorkedFrom& other) const;
};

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

    // What `work` gives for these inputs: worked out once while the reading in charge lives, and each time when
    // none does. A work that throws leaves nothing behind.
    template <class T>
    static T remembered(const WorkedFrom& from, const std::function<T()>& work) {
        TurnoverReadings* readings = current();
        if (!readings) return work();
        if (const std::any* known = readings->result_of(from)) return std::any_cast<const T&>(*known);
        T result = work();
        readings->results_.push_back({from, result});
        return result;
    }

private:
    struct Reading;
    struct Result {
        WorkedFrom from;
        std::any result;
    };

    const std::any* result_of(const WorkedFrom& from) const;

    TurnoverReadings* outer_;
    std::vector<Reading> readings_;
    std::vector<Result> results_;
};

}  // namespace zelmina
