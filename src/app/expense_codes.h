#pragma once

// The five parts of an expense code and their classifiers.

#include "table/table.h"

namespace zelmina {

class Context;
class Transaction;
class YearFolder;

// The columns that hold the administrator, section, target article, kind of expense and KOSGU.
using ExpenseColumns = std::array<TextColumn, 5>;

inline constexpr ExpenseColumns debit_code{TextColumn{u"adm"}, TextColumn{u"rasdr"}, TextColumn{u"cst"},
                                           TextColumn{u"cstv"}, TextColumn{u"st"}};
inline constexpr ExpenseColumns credit_code{TextColumn{u"adm1"}, TextColumn{u"rasdr1"}, TextColumn{u"cst1"},
                                            TextColumn{u"cstv1"}, TextColumn{u"st1"}};

struct ExpenseClassifier {
    QStringView table;
    TextColumn code;
    TextColumn name;
    IntColumn ras_cl_id;  // where `ras_cl` keeps the id of a row
};

// In the order of the parts. KOSGU is one of them only up to 2015.
std::span<const ExpenseClassifier> expense_classifiers(int year);

// Those parts of a row, trimmed.
KeyOf whole_expense_code(int year);

// проверка кодов расходов: tells the user, in one message, which parts of the rows' codes the classifiers lack; rows
// without a section are not looked at. The rows of `marked` that have such a part on either side get a hint in
// `soo_erro`. The calculation goes on whatever is found.
void PROV_KODRAS(const Context& context, const Table& rows, const ExpenseColumns& code, const QString& title = {},
                 Table* marked = nullptr);

// Adds to `ras_cl` the rows' codes that it lacks, named after their last part. A code is passed over when a
// classifier lacks one of its parts, or has the last one as a total. `shown` marks the added codes for the pickers.
void add_to_ras_cl(Transaction& change, const Table& rows, int year, bool shown = false);

// добавить целевые статьи: adds to `statya` the `cst` that it lacks, and gives its nameless ones the rows' `st_name`.
void dob_cst(YearFolder& folder, const Table& rows);

}  // namespace zelmina
