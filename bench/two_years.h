#pragma once

// Two years of one balance for the benchmarks of the controls against last year. Last year's December closing is
// this year's opening, but for line 1 of every organisation, which is one more last year.

#include <benchmark/benchmark.h>

#include "control/finding.h"
#include "control/request.h"
#include "control/result.h"
#include "quiet_station.h"

namespace zelmina::bench {

struct TwoYears {
    QStringView formulas;  // the control's table of formulas
    QString kodf;          // the form's code in them
    QStringView balance;   // the form's table, in both years
    ColumnName line;       // the column of its line number
    int opening = 0, closing = 0;
    int lines = 0;
    // Tables that last year's folder has besides the directory and the balance, empty.
    std::vector<QStringView> also_last_year = {};
};

// An organisation's rows in both years: line n holds `factor` × n, under this year's id and last year's.
struct Holding {
    int this_year, last_year, factor;
};

// Makes last year's folder beside the station's and points the station to it. Both years get their directory,
// the balance of the holdings (this year in the report month, last year in December) and the formulas: for each
// line, this year's opening "+" and last year's closing "=".
void fill_two_years(QuietStation& station, const TwoYears& years, const Table& directory, const Table& last_directory,
                    const std::vector<Holding>& holdings);

using ControlOfYears = ControlResult (*)(const Context&, const ControlRequest&, FindingSink&);

// The control over `most` organisations against the one over half as many, each station filled by `fill`: the time
// of the first, and their ratio against `target`. Each run must find line 1 of every organisation and of their total.
void time_against_half(benchmark::State& state, ControlOfYears control, void (*fill)(QuietStation&, int organisations),
                       int most, double target);

}  // namespace zelmina::bench
