#pragma once

// Справка по консолидируемым расчетам учреждения (0503725). As in 0503125, every account of the scheme `templ725` is
// a form of its own, whose rows `m_725` tells apart by `f_chet`, and the account's row of the scheme says which
// columns and total lines that form has.

#include "calc/settlements.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f725 {

using namespace settlement_col;

// Of an account's row in `templ725`: its form has this column. The subdivision's code is kept in `kod_ppp`.
inline constexpr FlagColumn has_subdivision = has_chapter;
// The total lines that are grouped by the form's account, the subdivision, the code, the row's account and the
// correspondent account.
inline constexpr TextColumn it_gr1{u"it_gr1"}, it_gr2{u"it_gr2"}, it_gr5{u"it_gr5"}, it_gr51{u"it_gr51"};
inline constexpr TextColumn it_gr8{u"it_gr8"};
inline constexpr FlagColumn pr_den1{u"pr_den1"};  // only monetary settlements are consolidated

class b_725 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    // The account, as the form list names the form.
    const QString& account_code() const { return form().form_num; }
    // Its row of the scheme. Throws when the scheme no longer has one.
    ConstRow account() const;
    // An account that ends in "000" stands for all its КОСГУ.
    bool covers_every_kosgu() const;
    // The administrator that codes take from the directory, when the scheme says so; else empty.
    QString own_administrator() const;
    // A BK code as the form shows it: with "000" for its КОСГУ and with the directory's administrator where the
    // scheme says so. Codes that this makes one are one settlement.
    QString shown_code(const QString& kod) const;

    Printout print_proc(const Table& shown) const override;
    ExportTables export_fns(Table exported) override;
    // Keysystems works the total lines out itself: each account goes with its own rows alone.
    KeysystemsSteps keysystems_steps() override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

private:
    FormDescription describe() const override;
    Table as_loaded(Table rows) const override;
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;
    CodePicker picker(const ColumnName& column) const;
    Calculation without_account();

    // The sections of the codes: 1 incomes, 2 expenses, 3 sources. Total rows take part only when asked.
    void find_sections(Table& rows, bool with_totals) const;
    void unify_accounts(Table& rows);
    Table total_lines(const Table& details) const;
};

}  // namespace zelmina::f725
