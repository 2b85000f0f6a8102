#pragma once

// A section of balances by account and source code, at the start of the year and at the end of the period, in a table
// that holds several sections told apart by `rasdeln`: the credits and the debt of 0503172, the borrowings provided
// and received of 0503772. What the forms do alike; each says how it reads postings and shapes its codes. The
// guarantees of 0503172 share the table, and open and add their lines in the same way.

#include "calc/columns.h"
#include "reports/budget/f172/debt_codes.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/printout.h"
#include "reports/engine/report_column.h"

namespace zelmina::debt {

inline constexpr AmountColumn section_start = col::c[2], section_end = col::c[3];
const Columns& balances();  // at the start and at the end
// A detail line with a balance, and one of them whose code is short of its twenty characters.
bool has_balance(ConstRow row);
bool lacks_full_code(ConstRow row);
// The lines are told apart by section, marker, account and code.
const Columns& section_key();
// The hidden section and marker, the account and the code through their pickers, and the two balances.
std::vector<ReportColumn> section_columns(CodePicker accounts, CodePicker codes);
std::vector<PrintColumn> section_print_columns();

class SectionForm : public creport, public ExchangeHooks {
public:
    using creport::creport;

protected:
    // One line for each side of a posting on the group of accounts of `line`: signed by `sign` on the debit side, and
    // against it on the credit side; a posting with one account is the balance it brought into the year. `code`
    // makes the line's code of the side's administrator and the source code as the line keeps it. Summed by account
    // and code; lines without balances are dropped.
    Table lines_of_postings(
        const Postings& postings, int section, int marker, const SectionLine& line, int sign,
        const std::function<QString(const QString& administrator, const QString& source)>& code) const;
    // The detail lines merged by account and code, with the total line of each organisation, in their order.
    static Table totalled(Table rows, int section);
    // Last December's lines when there are any and the user wants them; otherwise one empty line of the section.
    void open_with(std::optional<Table> carried, int section, int marker);
    // An empty line after the current one, with the columns asked for; none on a total line.
    void add_line(std::optional<std::size_t> current, const Columns& copied, int section, int marker);
};

}  // namespace zelmina::debt
