#pragma once

// 0503769 part 1: an institution's receivables or payables by account and budget code. One class serves the
// debtors' and the creditors' form; the row of the form list says which side it works on.
//

#include "calc/institution_debts.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f769 {

using namespace institution_debts;

// The roles of the lines: `rasdel` of a row.
enum Role { detail = 0, of_synthetic = 3, of_account = 4, of_40140 = 5, of_40160 = 6, all_debts = 7 };

// The side of the form, "д" or "к".
inline QString side_of(const creport& report) {
    return report.form().selector.dk;
}

class b_7691 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    ExportTables export_fns(Table rows) override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    bool is_consolidated(ConstRow row, const ConsolidationOptions&) const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The totals' steps.
    bool is_budgets_own() const;
    Table normalised(Table details, const DebtScheme& part) const;
    Table with_totals(const Table& details, const DebtScheme& part) const;
    void check_codes(Table& lines, const DebtScheme& part) const;
    void check_accounts(Table& lines, const DebtScheme& part) const;
    void mark_amounts(Table& lines, const Totals& totals) const;

    // Last year's debts at the end of `month` as this year's columns: 9 to 11 as 2 to 4 of December's, as 12 to 14
    // of the same month's.
    Table last_years(int of_month, const Columns& into) const;
    CodePicker code_picker(const ColumnName& column) const;
    std::vector<PrintTemplate> prints() const;
};

}  // namespace zelmina::f769
