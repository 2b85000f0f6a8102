#pragma once

// Справка по заключению счетов бюджетного учета (0503110). Sections 1 and 2 list the balances of the accounts that
// are closed at the end of the year, and derive the closing entries from them; this is what the two share.

#include "reports/budget/f110/scheme.h"
#include "reports/engine/account_number.h"
#include "reports/engine/creport.h"

namespace zelmina::f110 {

class ClosingSection : public creport {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override { return {.tables = {with_account_numbers(shown)}}; }

protected:
    // The lines of the report's section, and how its codes are cut.
    virtual Scheme section_scheme() const { return {*this, form().selector.rasds}; }

    // The keys and amounts, with `result_accounts` as the captions of the closing entries name them.
    FormDescription common_description(const QStringList& result_accounts) const;
    // Whether the saved report has any balance; a new one is laid out only when it has none. A line counts by the sum
    // of its debit and credit.
    bool has_saved_balances() const;

    // A row for each account and code, with the line code and the mask of the first of `lines` that has its part
    // and account.
    static Table merged_on_lines(Table rows, const Table& lines);
    // Adds the totals of the synthetic accounts (for those `by_group`, of each first digit of the КОСГУ) and the
    // grand total, puts all in order, and only then empties the cells that the masks block.
    Table with_totals(const Table& details, const QStringList& by_group) const;

    // Rows of another program's layout, with whole accounts, and with codes just where the scheme wants them.
    Table completed_import(const Table& read) const;
    // The parts that the КОСГУ of each row's account serves, as digits.
    std::function<int(ConstRow)> parts_of_kosgu() const;

    // Income or source codes for the picker: each cut code once. Of the totals, only those that are `added`.
    PickRequest cut_codes(int part, const RowTest& offered, const RowTest& added) const;
    // A code of the classifier as the report keeps it: by default as the section's scheme cuts it.
    virtual QString offered_code(const Scheme& section, const QString& code, int part) const {
        return section.cut(code, part);
    }
    // What the account and the code columns choose from.
    virtual CodePicker picker(const TextColumn& column) const = 0;
};

inline const Message needs_coded_part{"Выберите счет с непустым разделом", "Прерывание"};

// A line with amounts needs its codes.
SavePolicy refusing(RowTest lacks_code);

inline constexpr QStringView certificate_title =
    u"СПРАВКА по заключению счетов бюджетного учета отчетного финансового года";

}  // namespace zelmina::f110
