#pragma once

// The three parts of 0503128 are entered and saved apart, but printed and exported together, with line 999 that
// adds them up.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

PrintTemplate print_128();

// The rows of each part as they are printed. A part that is open gives its own; the others are read as saved.
class ObligationsPrint {
public:
    explicit ObligationsPrint(const creport& report) : report_(report) {}

    bool has_subtotals() const;
    Table expenses(const Table& rows) const;
    Table saved_expenses() const;
    Table saved_sources() const;
    Table following_years(Table rows) const;
    Table saved_following_years() const;

    // The rows, or for want of any the part's lines of the scheme.
    Table or_scheme_lines(const Table& rows, int part) const;

    // The total lines of the open part that the grid hides from the `shown` rows.
    Table hidden_totals(const Table& shown) const;

    // The parts one after another, and line 999. A grid that hides the total lines leaves them out of the print, but
    // line 999 counts the `hidden` ones all the same: without them it would add up the other parts alone.
    Table whole(const Table& expenses, const Table& sources, const Table& following_years,
                const Table& hidden = {}) const;

private:
    Table saved(QStringView table) const;

    const creport& report_;
};

// The last step of a part's export: makes line 999 anew, in the table of part 3, from this part's rows and the other
// parts of the same export, and clears column 4 of all of them unless the scheme publishes it.
KeysystemsStep control_line_exported(const creport& report);

}  // namespace zelmina
