#pragma once

// Справка по консолидируемым расчетам (0503125). Every account of the scheme `templ25` is a form of its own, and the
// account's row of the scheme says which columns and total lines that form has.

#include "calc/account_codes.h"
#include "calc/settlements.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f125 {

using namespace settlement_col;

inline constexpr FlagColumn pr_den1{u"pr_den1"};  // only monetary settlements are consolidated and exported

inline constexpr int grand_total_line = 500;  // the one total line of a consolidation "Без итогов"

// A column that describes a settlement. Where the account has it, a row with amounts must fill it.
struct Descriptor {
    TextColumn field;
    FlagColumn present;
    TextColumn total_lines;  // the numbers of those that are grouped by it
    bool identifies;         // it tells lines apart in a cross table, and an import insists on it
};

inline constexpr Descriptor descriptors[] = {
    {col::k_name, has_name, {}, true},
    {inn125, has_inn, TextColumn(u"it_gr20"), false},
    {kod_ppp, has_chapter, TextColumn(u"it_gr2"), true},
    {okato, has_okato, TextColumn(u"it_gr3"), true},
    {vidb, has_element, TextColumn(u"it_gr4"), true},
    {col::kod, has_budget_code, TextColumn(u"it_gr5"), true},
    {korrch, has_correspondent, TextColumn(u"it_gr8"), true},
    {inn1251, has_own_inn, TextColumn(u"it_gr10"), false},
    {kod_ppp1, FlagColumn(u"gr11"), TextColumn(u"it_gr11"), false},
    {okato1, FlagColumn(u"gr12"), TextColumn(u"it_gr12"), false},
};

// The digits of a row's error code.
inline constexpr ErrorDigit wrong_element{1}, not_accrual{2}, wrong_correspondent{3}, wrong_own_inn{4};
inline constexpr ErrorDigit unknown_code{6}, no_correspondent{7}, wrong_expense_kind{8};

// The test that a row is not one of income, or has a code of the income classifier, whatever its sub-kind.
RowTest has_known_income_code(const YearFolder& folder);

// The columns that a total line of the scheme is grouped by for this account; none when the account lacks the line.
Columns grouping_of(ConstRow account, int total_line);

class f_125 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    // Leaves the three sections in the run's other tables, as "qf1251" to "qf1253".
    KeysystemsSteps keysystems_steps() override {
        return {{"sections and their tables", {}, [this](Table rows, KeysystemsExport& run) {
                     return in_sections(std::move(rows), run);
                 }}};
    }
    KristaMap krista_map() const override;
    Table after_krista(Table converted, const Table& read) const override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    bool is_consolidated(ConstRow saved, const ConsolidationOptions& options) const override;
    KeyOf cross_key(const Totals& totals) const override;
    // The picker itself says what is wrong with a total line.
    bool mdblclick(ConstRow row, const ColumnName& column) const override {
        return row.value(column).get_if<QString>();
    }

    const QString& account_code() const { return form().form_num; }
    // Its row of the scheme. Throws when the scheme no longer has one.
    ConstRow account() const;
    // An account that ends in "000" stands for all its КОСГУ.
    bool covers_every_kosgu() const { return account_part::kosgu(account_code()) == u"000"; }
    // The organisation's own chapter, when the scheme puts it into the codes; else empty.
    QString own_chapter() const;

private:
    Table in_sections(Table rows, KeysystemsExport& run);
    FormDescription describe() const override;
    Table as_loaded(Table rows) const override;
    void after_load() override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    // The pickers of counterparties, accounts and codes: a row is added after the current one.
    CodePicker picker(const ColumnName& column) const;
    Table import_rows(Table rows, const ImportOptions& options) override;

    void find_sections(Table& rows) const;
    bool offer_monetary_settlements();
    bool offer_earlier_report();
    // The row once for each section of the account.
    Table in_each_section(ConstRow row) const;

    void unify_accounts(Table& rows);
    void check_rows(Table& rows, bool in_entry);
    Calculation nothing_to_consolidate();
};

}  // namespace zelmina::f125
