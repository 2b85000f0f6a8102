#pragma once

namespace zelmina {

// Which subtotals of the expense classification are wanted: the boxes of the tool bar's grouping panel.
// The defaults are what a report is entered and saved with, whatever the panel was left at.
struct ExpenseLevels {
    bool conditions = false;  // "Включить выбор условий"; only in a consolidation

    // The whole form by kind group, subgroup and kind.
    bool chi1 = false, chi2 = false, chi3 = false;
    // Sections; and each of them by kind group, subgroup and kind.
    bool chr0 = true, chr1 = false, chr2 = false, chr3 = false;
    // Subsections; and by KOSGU.
    bool chp0 = true, chp3 = false;
    // Target articles whole and by their first 5, 3 and 2 characters; and those by KOSGU.
    bool chc0 = true, chc05 = false, chc03 = false, chc02 = false;
    bool chc3 = false, chc35 = false, chc33 = false, chc32 = false;
    // Kind groups, subgroups and kinds are built,
    bool ch01 = true, ch02 = true, ch0 = true;
    // and their rows are kept.
    bool check2 = true, check3 = true, check4 = true;
    // KOSGU.
    bool ch3 = false;
};

}  // namespace zelmina
