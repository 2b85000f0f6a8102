#pragma once

// Сведения о финансовых вложениях учреждения (0503771): a row for each account, budget code, kind of investment and
// issuer, with totals by account group and the grand total.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f771 {

inline constexpr AmountColumn amount = col::c[2];
inline constexpr TextColumn kind_name{u"c3"}, kind_code{u"c4"}, okpo{u"c5"}, issuer{u"c6"};

// The sections of the rows, and those of the totals.
inline constexpr int of_expenses = 2, of_sources = 3, group_total = 8, grand_total = 9;
inline constexpr int grand_total_line = 888888888;

class b_771 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    // How many characters of a code the section keeps after its administrator; the pickers keep at most 14.
    int kept_characters(int section) const;
    bool keeps_codes() const;

    // The code and the account print as one number.
    Printout print_proc(const Table& shown) const override;
    // The account groups of three digits that the form admits.
    QString account_groups() const;
    // A view of several reports takes the rows with a budget code, which are the rows that its totals count.
    bool is_consolidated(ConstRow row, const ConsolidationOptions&) const override { return !row[col::kod].isEmpty(); }

private:
    FormDescription describe() const override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override { newstr({}, {}); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    CodePicker picker(const ColumnName& column) const;
};

}  // namespace zelmina::f771
