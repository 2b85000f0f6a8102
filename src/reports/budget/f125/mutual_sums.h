#pragma once

// Settlements that balance inside a consolidation: what one member has handed over, another has received.

#include <QStringList>

#include "table/table.h"

namespace zelmina::f125 {

class f_125;

// The account may limit a consolidation to monetary settlements, or to some correspondent accounts.
RowTest consolidated_settlements(const f_125& report);

struct MutualSum {
    QStringList correspondents;
    QString code;    // only for an account that stands for all its КОСГУ
    Decimal amount;  // with the sign that the scheme gives it
};

// Those that touch the report's account, from the saved certificates of all accounts.
std::vector<MutualSum> mutual_sums(const f_125& report);

// Adds the sum to the `eligible` rows, once for each correspondent account and side. A sum that excludes is taken
// from row after row, so that none goes below zero while another has something left.
void apply_mutual_sum(Table& rows, const MutualSum& sum, const RowTest& eligible);

}  // namespace zelmina::f125
