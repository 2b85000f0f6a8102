// "Расчет" of 0503769 part 1: the founder sums its institutions' saved reports of the same kind of support; an
// institution takes its debts from its postings, with last year's of the same date as columns 12 to 14.

#include "app/row_terms.h"
#include "calc/zapot.h"
#include "reports/institutions/f769/part1.h"
#include "storage/year_folder.h"

namespace zelmina::f769 {
namespace {

using namespace debt_col;

constexpr FlagColumn show_flag2{u"show_flag2"};

}  // namespace

// The members' lines of the accounts that the form shows, summed by account and code; the founder's own report is
// not among them. No line is refused here: the totals mark what the kind of support does not admit. Where no member
// has a line of the side, the report keeps what it holds.
Calculation b_7691::from_members() {
    const DebtSide side = side_terms(folder(), side_of(*this));
    QSet<QString> shown;
    for (ConstRow account : folder().read(u"pbchet1")) {
        if (account[show_flag2]) shown.insert(slice(account[col::chet].trimmed(), 2, 3));
    }
    Table rows = members_rows().filter([&](ConstRow row) {
        const QString account = row[chet].isEmpty() ? row[col::kod] : row[chet];
        return shown.contains(slice(account, 2, 3)) || side.lists(account);
    });
    // A code is summed in its full length; a line saved without one is summed with the lines of twenty zeros.
    for (Row row : rows) row[kodbk] = row[kodbk].trimmed().rightJustified(20, u'0', true);
    rows = rows.sum_by({dk, chet, col::kod, kodbk, rasdell, col::rasdel, rasdeln}, debt_amounts);
    for (Row row : rows) {
        row[col::org_id] = org_id();
        row[col::month_n] = month();
        row[col::calc_mark] = false;
        row[col::str_num] = 1;
    }
    if (rows.empty()) return {};
    DebtScheme::of(scheme()).shape(rows, false);
    // Other settlements and payments to budgets carry no code, whatever a member's report held.
    for (Row row : rows) {
        if (one_of(slice(row[col::kod], 2, 5), u"21005", u"30406")) row[kodbk] = no_code.toString();
    }
    return Calculation::of(own_form(rows));
}

// Postings that leave no debt of the side change nothing: the lines typed by hand stay.
Calculation b_7691::from_postings() {
    Calculation calculation = zapot(context(), calculation_order());
    if (calculation.end != Calculation::End::replaced && calculation.end != Calculation::End::emptied) {
        return calculation;
    }
    Table rows = calculation.rows.filter(equals(dk, side_of(*this)));
    if (rows.empty()) return {};
    rows.append(last_years(month(), {c12, c13, c14}));
    calculation.rows = own_form(rows);
    calculation.end = Calculation::End::replaced;
    return calculation;
}

}  // namespace zelmina::f769
