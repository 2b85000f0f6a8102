#pragma once

// The SKIF tables that more than one transfer makes of the same form. Each is made here once; where the
// transfers lay a table out otherwise, a parameter says how.
//
//     class Terminal : FormTables {
//         void run() { results_321(StatementColumns::numbered); ... }
//     };

#include "exchange/skif/skif_tables.h"

namespace zelmina::skif::tables {

// Which columns of 0503321 and 0503323 a line's SKIF table carries.
enum class StatementColumns {
    // The form's columns under their own numbers, c4 to c23. This system keeps the form's columns 4 to 16, the
    // budgets of each level in c8 to c16, so a line is taken when a budget holds an amount, and c17 to c23 are 0.
    numbered,
    // c4 to c6 repeat c7 to c9, which stand again beside c14 to c19; c10 to c13, c20 and c21 are 0. A line is
    // taken when one of c7 to c9 or c14 to c19 holds an amount.
    regrouped,
};

// Which columns of 0503320's balance its SKIF table carries.
enum class BalanceColumns {
    // c3 to c42 under their own numbers; a line is taken when it holds an amount at the start of the year (c5 to
    // c15, as this system keeps the form) or at the end of the period (c18 to c28).
    numbered,
    // c6 to c8 also as c3 to c5, and c24 to c26 also as c21 to c23, beside c13 to c18 and c31 to c36; the others
    // 0, up to c38. A line is taken when one of c6 to c8, c13 to c18, c24 to c26 or c31 to c36 holds an amount.
    regrouped,
};

// How the transfers' tables of 0503169 and 0503369 differ.
struct DebtLayout {
    QStringList removed;  // words taken out of a line's text first, after the words of an account's total
    bool with_totals;     // the line of "Всего" stands under `total_code`; otherwise computed lines stay out
    QString total_code;   // eight or nine eights
    bool kind_column;     // the kind of support in a column `vfo`; otherwise the first digit of the account
    enum class Marks { none, kept, ones } marks;  // c5 and c6: none, the line's own, or 1 in every row
    // The memo lines (row kind 5) repeat the debts of accounts that stand on lines of their own, under a text that is
    // no code: they stay out.
    bool without_memo_lines = false;
};

// The names of the three tables of 0503128.
struct ObligationNames {
    QString expenses, sources, total;
};

class FormTables : protected Maker {
protected:
    using Maker::Maker;

    // 0503321's lines under their SKIF codes, `qf121`.
    void results_321(StatementColumns columns);
    // 0503323's lines under their SKIF codes, by incomes, expenses and sources: `qf323d`, `qf323r`, `qf323i`.
    void flows_323(StatementColumns columns);

    // `qf130`: 0503320's balance under the SKIF codes of its lines, without the lines whose account holds "**".
    // Both layouts need the map `skif320`: its absence is shown, and stops the run.
    void balance_320(BalanceColumns columns);

    // 0503168 of the organisation rows 1 and 2 by their accounts, with the amounts c4 to c11: the start of the year,
    // the receipts, the disposals and the end of the year. The form keeps its accounts with "0" where the kind of
    // activity stands; `with_kind_digit` puts the digit of the organisation row there ("1" or "2"), or else the
    // account goes from its second character.
    void assets_268(bool with_kind_digit);
    // 0503368 of the organisation rows 1 and 2 under the SKIF codes of its lines, with the amounts c3 to c26: the
    // start of the year, the receipts and the disposals, and after them the end of the year.
    void assets_468();

    // `qf1691` to `qf1694`: the debts of a form of 0503169's layout by their sides and the kinds of support 1
    // and 2. A debt goes under the section of its budget code (`debt_code`).
    void debts_169(const QString& form, const DebtLayout& layout);

    // `qf176`: the table of the form kept in `g_376` under the SKIF codes of its lines.
    void form_376();

    // `qf161`: the participants of 0503161 or 0503361 under their codes, with the amounts c2 to `last`; a line
    // is taken when one before the last holds an amount.
    void participants_161(const QString& form, int last);

    // 0503317's incomes, sources and expenses, `prefix` + "d", "i" and "r", with the budget code and `columns`.
    // For the budget's annual file the incomes and sources take every line of the scheme's section, the change of
    // balances stands once more under the code that ends in "А", and the expenses take every line but the codes
    // of 96, whether the scheme has them or not; otherwise the scheme's excluded lines and the control lines stay
    // out.
    void execution_317(const QString& prefix, const std::vector<Shaped>& columns, bool annual_file);

    // The tables of the form kept in `kdoh_314`, `kist_314` and `kras_314`, `prefix` + "dv", "iv" and "rv", of the
    // second kind of support, with the budget code and `columns`. For the per-form files the sources go under the
    // codes of `skif314`, which must be there, or their own where the map has none.
    void execution_314(const QString& prefix, const std::vector<Shaped>& columns, bool annual_file);

    // `qras`: 0503127's expenses summed by code and article, with the plan, the limit and the execution in c0 to
    // c7 and the mark of the computed lines. `no_article` stands for an empty article.
    Table expenses_127(const QString& no_article);

    // 0503128: the obligations of expenses and sources, and their total, which is not made of no rows.
    void obligations_128(const ObligationNames& names);

    // The closing certificate's rows as its tables take them, each with its kind of activity in `vfo`, `adm`, the
    // whole `kod` and `chet`, and `rasdel`. This system keeps a row for each account, whose first digit is the kind
    // of activity, with the debit and credit of the form's columns 2 to 9 in c2 to c9: a row that holds an amount
    // in c2 to c5 stands once, with those columns as c0 to c7 and 0 in c8 to c15.
    static Table closing_rows(const Table& rows, const QString& administrator);
    // Whether such a row belongs to a table of the certificate's section: a row of that section, or a row of
    // none whose article is "000" or one that KOSGU gives to the section of incomes or expenses.
    bool in_closing_section(ConstRow row, int section);
    // `qf1104`: the sums of the columns c2 to c17 of the closing certificate's rows in c0 to c15. A total of no rows
    // is no report: without rows the table has none.
    void closing_total(const Table& rows);

    // A table of one total row of debts or investments by accounts: the kind of support and the account of the last
    // of `rows`, "888" in `pst`, the sums of `summed` and a blank in each of `blank`; no row without `rows`.
    void accounts_total(const QString& name, const Table& rows, const Columns& summed, const Columns& blank);

    // The administrator's code of the settings in `adm`.
    Shaped administrator() const;
};

// A row's key for numbering: the columns' texts trimmed and put together.
KeyOf trimmed_key(const Columns& columns);

// |c4| / |c3| × 100: how much of the plan was executed; 0 without a plan.
Decimal executed_percent(ConstRow row);

}  // namespace zelmina::skif::tables
