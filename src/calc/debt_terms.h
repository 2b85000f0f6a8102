#pragma once

// The terms of the debts of 0503169: which side a form is of, which accounts it admits, and how its budget codes
// are shaped. The calculation from postings, the sum of the members, the import and the totals all read them here.
//
// An account is the digit of the kind of support, the synthetic account (its class at 2, its group at 2 to 4) and
// the КОСГУ. A debt keeps its account as the chart of accounts has it, under the chart's digit: "1" + the synthetic
// account + "000", and its КОСГУ only on class 4. The print and the exports put the organisation's digit in place.

#include <QSet>

#include "calc/budget_codes.h"
#include "table/table.h"

namespace zelmina {

class YearFolder;

namespace debt_col {
inline constexpr TextColumn dk{u"dk"};           // "д" debtors, "к" creditors
inline constexpr IntColumn rasdeln{u"rasdeln"};  // the part of the form
inline constexpr IntColumn rasdell{u"rasdell"};  // the section of the code: 1 income, 2 expenses, 3 sources
inline constexpr TextColumn kodbk{u"kodbk"};     // administrator and 17 characters
inline constexpr TextColumn chet{u"chet"};       // the key that orders the lines
// The amounts, by printed column: at the start of the year; its increase and decrease, each in all and by monetary
// and other settlements; at the end of the period; at the end of that period last year.
inline constexpr AmountColumn c2 = col::c[2], c3 = col::c[3], c4 = col::c[4];
inline constexpr AmountColumn c55{u"c55"}, c5 = col::c[5], c6 = col::c[6];
inline constexpr AmountColumn c77{u"c77"}, c7 = col::c[7], c8 = col::c[8];
inline constexpr AmountColumn c9 = col::c[9], c10 = col::c[10], c11 = col::c[11];
inline constexpr AmountColumn c12 = col::c[12], c13 = col::c[13], c14 = col::c[14];
// The settlements of 0503125 that a consolidation leaves out of the increase and the decrease.
inline constexpr AmountColumn ckor55{u"ckor55"}, ckor5{u"ckor5"}, ckor6{u"ckor6"};
inline constexpr AmountColumn ckor77{u"ckor77"}, ckor7{u"ckor7"}, ckor8{u"ckor8"};
}  // namespace debt_col

// The fifteen amounts of a line, in the order of the form's mask; the settlements that a consolidation leaves out.
inline const Columns debt_amounts{debt_col::c2,  debt_col::c3,  debt_col::c4,  debt_col::c55, debt_col::c5,
                                  debt_col::c6,  debt_col::c77, debt_col::c7,  debt_col::c8,  debt_col::c9,
                                  debt_col::c10, debt_col::c11, debt_col::c12, debt_col::c13, debt_col::c14};
inline const Columns debt_exclusions{debt_col::ckor55, debt_col::ckor5, debt_col::ckor6,
                                     debt_col::ckor77, debt_col::ckor7, debt_col::ckor8};

inline constexpr QStringView debtors = u"д", creditors = u"к";
inline constexpr QStringView no_code = u"00000000000000000000";

inline constexpr QChar chart_digit = u'1';

// The chart's digit + the synthetic account, and the КОСГУ on class 4, "000" on the others.
QString debt_account(QStringView account);
// The class of an account: "2", "3" or "4".
inline QString account_class(QStringView account) {
    return account.mid(1, 1).toString();
}

// A package that has only the monetary parts of the turnovers holds their totals in them: where no row has an
// increase (a decrease) in all, each row's monetary part becomes it. A column that sums to nothing is not enough:
// +100 and -100 are totals all the same.
void totals_of_turnovers(Table& rows);

// One side of the form and its list: the `chet1` texts of the balance's scheme that name the side's letter.
struct DebtSide {
    QString dk;
    QString class_digit;  // "2" debtors, "3" creditors
    QString word;         // "дебиторской", "кредиторской"
    QString list;         // the side list, each text followed by a comma

    static DebtSide of(QStringView dk, const Table& templ30);

    bool is_creditors() const { return dk == creditors; }
    // Whether the account's group stands in the side list; on the creditors' side an account of class 4 counts as
    // listed too, unless by the list alone.
    bool lists(QStringView account, bool by_list_alone = false) const;
    // Whether this is the account's own side: class 2 for debtors, 3 and 4 for creditors.
    bool is_natural_for(QStringView account) const;
};

// The accounts of the chart that the form admits on its side, and the synthetic accounts that it shows.
class DebtAccounts {
public:
    // The accounts of results (class 4) are the creditors' own, and either side's where `results_on_either_side`.
    DebtAccounts(const Table& pbchet, const Table& pril69, const DebtSide& side, QStringView vbd,
                 bool results_on_either_side = false);
    static DebtAccounts of(const YearFolder& folder, const DebtSide& side, QStringView vbd);

    // Compared without the digit of the kind of support.
    bool admits(QStringView account) const { return admitted_.contains(account.mid(1, 8).toString()); }
    // The first eight characters are those of an admitted account.
    bool admits_beginning(QStringView account) const;
    bool shows(QStringView account) const { return shown_.contains(account.mid(1, 5).toString()); }

private:
    QSet<QString> admitted_, shown_;
};

// Leaves out the rows whose accounts the side does not admit, and gives those of them that had amounts, under the
// digit of the kind of support, sorted, each once: the user is told of them. An account of class 4 keeps its КОСГУ
// and is admitted by its synthetic account, as the chart lists it.
QStringList drop_inadmissible(Table& rows, const DebtAccounts& accounts, QStringView vbd, const Columns& amounts);

// How the codes of the debts are shaped. The options come from the form's part of the scheme.
struct DebtCodes {
    bool keeps_codes = true;          // voc_bk: without codes every row has section 0 and twenty "0"
    bool keeps_administrator = true;  // voc_adm: otherwise "000"
    bool keeps_sub_kind = true;       // voc_kodp: otherwise incomes take their reporting code
    CodeLengths lengths;              // kol_zn of each section

    // From the first lines of the part, as the scheme has them.
    static DebtCodes of(const Table& part_lines, bool keeps_administrator);

    // The reporting income code of each row in `kod_ot`, from `dohod`; the codes without blanks and padded to 20.
    // The rows have `kodbk` and `rasdell`.
    void prepare(Table& rows, const Table& dohod) const;
    // Sections and codes as the options say.
    void shape(Table& rows) const;
};

}  // namespace zelmina
