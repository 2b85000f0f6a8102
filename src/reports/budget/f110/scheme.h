#pragma once

// The scheme `templ10`, which serves all three sections of 0503110 and each balance that the certificate goes with.
// A "part" is the part of the budget classification that a line's code belongs to.

#include <QSet>

#include "calc/account_codes.h"
#include "calc/expense_kosgu.h"
#include "table/table.h"

namespace zelmina {
class YearFolder;
class creport;
}  // namespace zelmina

namespace zelmina::f110 {

enum Part { no_code = 0, incomes = 1, expenses = 2, sources = 3, grand_total = 9 };

inline constexpr AmountColumn debit = col::c[2], credit = col::c[3];
inline constexpr AmountColumn ckorbd{u"ckorbd"}, ckorbk{u"ckorbk"};  // the corrections by 0503125

// Of the scheme.
inline constexpr FlagColumn by_kosgu{u"kosgu"};  // the line stands for an account of each КОСГУ

// Of the chart of accounts `pbchet`, and of the КОСГУ classifier `tspgs`.
inline constexpr TextColumn admitted_codes{u"kosgu"};  // a list: code endings, or groups of sources
inline constexpr IntColumn rasdel0{u"rasdel0"};        // the digits of the parts that the account is exported under
inline constexpr TextColumn st{u"st"};

// Group codes that a line may carry although the income classifier has them as totals.
inline constexpr QStringView asset_sales = u"00011400000000000000", other_property_income = u"00011109000000000120";
inline constexpr QStringView other_income = u"00011700000000000000", property_income = u"00011100000000000000";

// How much of its codes a part keeps. A part that the scheme lacks keeps them whole.
struct CodeRule {
    int kol_zn = 14;         // characters after the administrator
    bool kosgu = true;       // characters 18 to 20
    bool zam_kosgu = false;  // they are replaced by the account's КОСГУ
    bool voc_adm1 = false;   // the administrator is replaced by the chief administrator's code

    static CodeRule of(std::optional<ConstRow> line);
    QString cut(const QString& code) const;
};

class Scheme {
public:
    Scheme(const creport& report, int section);
    // The lines of another report's scheme, for the certificate of the balance `balance`.
    Scheme(const creport& report, int section, Table lines, QString balance);

    // "120", "130", "140" or "230".
    const QString& balance() const { return balance_; }
    const Table& all_lines() const { return all_; }
    const Table& lines() const { return lines_; }  // of the section
    // Those of them that are in use and serve the balance.
    Table lines_in_use() const;

    const CodeRule& rule(int part) const { return rules_.at(part); }
    bool keeps_administrator() const { return keeps_administrator_; }
    bool keeps_expense_kind() const { return keeps_expense_kind_; }
    // A code of part 1, 2 or 3 as the report shows it; any other stays as it is.
    QString cut(const QString& code, int part) const;

    // The accounts of the chart that a new report starts with: `chet`, in a row for each `rasdel` of its КОСГУ.
    Table shown_accounts() const;
    // The lines of a new report: those in use, each with the `accounts` of its part and synthetic account where
    // `detailed` has such a line, and as it stands unless it is kept by КОСГУ.
    Table laid_out(const Table& accounts, const Table& detailed) const;

    // The lines that totals add to a report, so that every account has its place.
    struct Expansion {
        std::function<bool(int part, int parts_of_kosgu)> takes;  // which КОСГУ a line stands for
        RowTest further_accounts = {};                            // shown accounts of the chart that come besides
    };
    Table expanded(const Expansion& expansion) const;

private:
    const YearFolder& folder_;
    int section_;
    QString balance_;
    Table all_, lines_;
    std::array<CodeRule, 4> rules_;
    bool keeps_administrator_, keeps_expense_kind_;
};

// The kind of support and the synthetic account, by which a row finds its line: "140110".
inline QString account_head(ConstRow row) {
    return slice(row[col::chet], 1, 6);
}

inline bool has_code_part(ConstRow row) {
    return one_of(row[col::rasdel], incomes, expenses, sources);
}

// A code that is empty or all zeros.
bool is_zero_code(const QString& code);

// The pairs of expense kind and КОСГУ of `pril5` that the form checks by.
ExpenseKosguPairs kinds_and_kosgu(const Table& pril5);
// The expense kinds that those pairs admit on an account of the chart, by the first two КОСГУ of its list.
QSet<QString> admitted_kinds(ConstRow account, const ExpenseKosguPairs& pairs);

}  // namespace zelmina::f110
