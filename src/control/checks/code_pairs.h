#pragma once

// What the dictionaries admit: the expense kinds of a section (`pril6`), those of a KOSGU (`pril5`), and the codes of
// the accounts of the financial result (`pbchet`).

#include "control/checks/kernels.h"

namespace zelmina::checks {

inline constexpr TextColumn kosgu{u"kosgu"};
inline constexpr TextColumn kodf{u"kodf"};      // the form in which a combination was found
inline constexpr TextColumn f_chet{u"f_chet"};  // the account that a 0503125 is made for

// Collects the pairs of a section and an expense kind that are not admitted.
class WrongSections {
public:
    // Where the rows of a form hold the pair, and how they are told.
    struct Source {
        QString form;
        TextColumn code = {};  // a whole budget code; without one, the two columns below
        TextColumn section = col::rasd, kind = col::vid;
        TextColumn account = {};
        TextColumn form_side = {};  // whose trimmed cell follows `form` in the form's code: "0503169." and "д"
        enum Told { once_per_pair, once_per_account, every_row } told = once_per_pair;
        bool with_totals_of_dictionary = false;  // its total rows admit pairs too
        bool in_every_section = false;           // also in those that the dictionary says nothing about
    };

    explicit WrongSections(ControlRun& run);

    void add(const Table& rows, const Source& source);
    // Of the pairs added so far, keeps the first row of each.
    void fold();

    // rasd, vid, chet, kodf
    const Table& rows() const { return rows_; }

private:
    CodeSet pairs_, pairs_with_totals_, uncovered_;
    Table rows_;
};

// The columns of the accounts that do not go with their codes: vid, kosgu, chet, kodf.
Table no_wrong_accounts();

// The expense kinds that do not go with their KOSGU, in 0503125 and, when it is due, in line 900 of a cash flow
// report. The columns are vid, eco_st, chet and kodf.
struct CashFlowReport {
    QString number;  // "123"
    QString table;
    Columns amounts;
};
Table wrong_kosgu(ControlRun& run, const TextColumn& shown_account, const CashFlowReport& cash_flows);
// The lines of 900 that have amounts; none when the report is not due.
Table cash_disposals(ControlRun& run, const CashFlowReport& cash_flows);

// The accounts of 0503110 as the chart describes them. The kind of financial support of an account is ignored.
class ResultAccounts {
public:
    explicit ResultAccounts(ControlRun& run);

    // An expense account that is reported without a KOSGU.
    bool is_undetailed(const QString& account) const;
    // These two take a line of 0503110.
    bool admits_expense(ConstRow line) const;
    bool admits_income(ConstRow line) const;
    // An account of 0503110 that admits no KOSGU of its own or several, such as the payments from the budget
    // (1 304 05) that a consolidated closing lists under the expense codes that they were paid by.
    bool is_exempt(const QString& account) const;

private:
    bool consolidated_;
    QString undetailed_;
    CodeSet expenses_, income_, with_one_kosgu_, exempt_;
};

}  // namespace zelmina::checks
