#pragma once

// The consolidated 0503117 of a budget element: the settlements of one kind (the rural ones, "10", or the urban ones,
// "13") summed on the lines of 0503317. Its totals follow the scheme of 0503317 for incomes and sources and the
// structure of the code for expenses; without an element, the sum of the elements stands beside what the saved
// 0503317 shows for the settlements, so that the two can be compared.
//
//     Table totalled = element_totals_117(folder, rows, {.org_id = 8, .month = 12, .rasdel = 1, .element = "10"});

#include "table/table.h"

namespace zelmina {

class YearFolder;

namespace col117sv {

inline constexpr TextColumn elb{u"elb"};                                   // the budget element of the row
inline constexpr AmountColumn kontrol{u"kontrol"}, kontrol1{u"kontrol1"};  // 0503317's approved and executed

}  // namespace col117sv

struct ElementOrder {
    int org_id = 0;
    int month = 0;
    int rasdel = 1;      // 1 incomes, 2 expenses, 3 sources
    QString element;     // empty: the sum of the elements beside 0503317
    bool whole = false;  // the view of all elements together: line 450 is the sum of their saved results
};

// The base tables of the three sections: svdoh_117, svras_117, svist_117.
QString element_table_117(int rasdel);

// Incomes and sources. With an element: every line of the section with the rows of its number, the lines of the
// sections before that feed the sources with what the element saved for them, and the scheme's totals in fifteen
// passes, in which only total lines take sums. Without one: the rows by code beside the saved 0503317. The rows that
// keep an amount, in the order of the lines.
Table element_totals_117(const YearFolder& folder, const Table& rows, const ElementOrder& order);

// Expenses: the totals by the structure of the code (КОСГУ, kind, section, the "9600" lines of all sections, the
// grand total) and the result of execution, line 450.
Table element_expense_totals_117(const YearFolder& folder, const Table& rows, const ElementOrder& order);

}  // namespace zelmina
