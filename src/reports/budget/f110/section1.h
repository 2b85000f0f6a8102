#pragma once

#include "reports/budget/f110/closing_section.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f110 {

// Section 1, budget activity.
class f_110 : public ClosingSection, public ExchangeHooks {
public:
    using ClosingSection::ClosingSection;

    Printout print_proc(const Table& shown) const override;
    KeysystemsSteps keysystems_steps() override {
        return {{"sections of Keysystems", {}, [this](Table rows, KeysystemsExport&) { return in_sections(rows); }}};
    }
    Table import_old_layout(Table rows) const override;

protected:
    FormDescription describe() const override;

private:
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;
    void new_templ() override;
    // An account of results, or a code that the line's account admits.
    CodePicker picker(const TextColumn& column) const override;
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Table closed(Table rows, const Scheme& section);
    // The detail lines of result accounts under the sections that Keysystems numbers them by, and their total.
    Table in_sections(Table rows) const;
    PickRequest codes_for(ConstRow line) const;
};

// The digits of a row's error code.
inline constexpr ErrorDigit unknown_code{1}, wrong_kind_for_section{3}, group_kosgu{4}, wrong_payment{5};
inline constexpr ErrorDigit takes_any_code{6}, wrong_code_for_account{8};
inline constexpr ErrorDigit debit_overcorrected{7}, credit_overcorrected{9};

// The lines of incomes whose code need not end in a КОСГУ of their account: those on the accounts of the other
// incomes, and those of their group code.
bool takes_any_income_ending(ConstRow row);
// How the codes of incomes, expenses and sources were cut before they are checked; by default the certificate's own
// codes, whole but for the sub-kind of an income, as its scheme's lines keep them.
struct KnownCodes {
    std::optional<CodeRule> incomes, expenses, sources;
};
void check_lines(Table& rows, const Scheme& scheme, const YearFolder& folder,
                 const RowTest& takes_any_ending = takes_any_income_ending, const KnownCodes& known = {});
// Of those, the codes that their classifiers do not know: what can be checked without the pairs of sections and
// kinds of expenses.
void check_known_codes(Table& rows, const Scheme& scheme, const YearFolder& folder, const KnownCodes& known = {});

// The sum of the other organisations' certificates, less the settlements that they made with each other.
Table consolidated_lines(const creport& report, const Scheme& scheme);

}  // namespace zelmina::f110
