#pragma once

// The terms of an institution's debts (0503769): what its scheme says of the codes, and how the codes of a debt are
// shaped. The calculation from postings, the sum of the members and the totals read them here.
//
// An institution stores its accounts under the digit "0": the synthetic account at 2 to 6, and "000" at 7 to 9
// except on class 4, which keeps its КОСГУ there. The print and the exports put the kind of support in front.

#include "calc/budget_codes.h"
#include "calc/debt_terms.h"

namespace zelmina {

class YearFolder;

namespace institution_debts {

inline constexpr QChar stored_digit = u'0';

// The key that orders a detail line: the account without its КОСГУ.
inline QString account_key(QStringView kod) {
    return stored_digit + slice(kod, 2, 5) + u"000"_s;
}

// The lines of part 1 of the scheme `templ769`, and the options that they hold.
struct DebtScheme {
    Table lines;
    bool keeps_codes = false;          // voc_bk: otherwise no line has a code
    bool keeps_administrator = false;  // voc_adm
    bool chief_administrator = false;  // voc_adm1: the administrator is the chief administrator's code
    bool kosgu = false;                // voc_kosgu of the first line
    CodeLengths lengths;               // kol_zn of the lines of each section

    static DebtScheme of(const Table& templ769);

    // Whether a section's codes keep their last three characters.
    bool keeps_kosgu(int section) const;
    int length(int section) const { return lengths.of(section); }
    // The accounts whose settlements are monetary: `k_chet`.
    QString monetary_accounts() const;

    // The codes of detail rows (`rasdel` 0) as the settings say. Income codes keep what they have but for the
    // administrator when `incomes` is off, as a sum of saved reports does.
    void shape(Table& rows, bool incomes = true) const;
};

// The side list of the balance's scheme: the synthetic accounts of the other class whose balance may fall on it.
DebtSide side_terms(const YearFolder& folder, QStringView dk);

// The accounts that the side admits for the kind of support: those of the chart flagged for this form, of the
// side's class (and of class 4 for creditors), or listed by the balance's scheme, that the table of analytic codes
// names. An import takes the accounts of results on either side, as the totals admit them.
DebtAccounts side_accounts(const YearFolder& folder, const DebtSide& side, QStringView vbd,
                           bool results_on_either_side = false);

}  // namespace institution_debts
}  // namespace zelmina
