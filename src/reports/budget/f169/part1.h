/*
 * Holds one side's debt lines from filling to output. Lines arrive by import, from earlier
 * balances through new_templ, or from the pickers; new_templ ends in run_totals unless it falls
 * back on open_voc. Printing and the Keysystems steps work on row tables passed to them.
 */
#pragma once

// 0503169 part 1: one class for the debtors' and the creditors' form, each working on the lines of its side.

#include "reports/budget/f169/f169.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f169 {

class f_1691 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    // Returns the rows twice, unless the scheme wants one sheet or names: then once.
    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override;
    // Without c55 or kodbk the preview stays untouched.
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

    bool is_consolidated(ConstRow row, const ConsolidationOptions&) const override;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals&) override;
    Calculation from_members() override;
    Calculation from_postings() override;
    // In month 6, accepting March's balances first clears c2 to c4 on lines already carried, so
    // opening balances are not doubled.
    void new_templ() override;
    void open_voc(const std::optional<CodeCell>& cell) override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    // Imported c12 to c14 survive unless last year's folder yields amounts there.
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The totals' steps.
    void shape_codes(Table& details, const std::function<bool(int)>& keeps_codes, int width_1, int width_2) const;
    QString mask_of(QStringView account) const;
    std::function<QString(QStringView)> masks() const;
    Table with_totals(const Table& details) const;
    Table merged(Table details, const std::function<bool(int)>& keeps_codes) const;
    void check(Table& lines, const std::function<bool(int)>& keeps_codes, const Totals& totals) const;
    void check_endings(Table& lines, const std::function<bool(int)>& keeps_codes) const;
    void check_expense_pairs(Table& lines) const;
    void mark_amounts(Table& lines) const;

    // The calculation's.
    Table last_years_balances() const;
    Table exclusions() const;
    void keep_admitted(Table& rows, QStringView said_first);
    std::vector<PrintTemplate> prints() const;
    // Replacing an account offers only those serving the line's present section.
    CodePicker code_picker(const ColumnName& column) const;
    // Blank endings return no rows, even for 40140182.
    Table incomes_offered(const QString& endings, QStringView account) const;
    Table expenses_offered(const RowTest& of_kinds, QStringView account) const;
};

}  // namespace zelmina::f169
