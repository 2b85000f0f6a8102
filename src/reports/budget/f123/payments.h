#pragma once

// 0503123.4: the payments of 0503123 by КОСГУ, section and kind of expense. Each line of its scheme is a head row,
// which is a total, followed by detail rows.

#include "reports/budget/f123/f123.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

class f_1232 : public CashFlowAnalytics, public ExchangeHooks {
public:
    using CashFlowAnalytics::CashFlowAnalytics;

    KeysystemsSteps keysystems_steps() override {
        return {{"lines of the export", {}, [this](Table rows, KeysystemsExport& run) {
                     return with_refunds_total(std::move(rows), run);
                 }}};
    }

private:
    Table with_refunds_total(Table rows, KeysystemsExport& run);
    // The lines that have rules of their own.
    static inline const QString expenses = "900";
    static inline const QString refunds = "980";  // of last years' receivables: one amount, under one section
    static inline const QString others = "990";   // entered by hand

    static constexpr int refunds_line_123 = 421;
    static inline const Columns codes{col::eco_st, col::rasd, col::vid};

    static constexpr ErrorDigit kind_against_kosgu{1}, kind_against_section{2}, no_kosgu{6}, differs_from_123{7},
        no_section{8}, no_kind{9};

    // payments.cpp: entry and exchange.
    FormDescription describe() const override;
    void new_templ() override;
    // The codes of a row depend on one another: a КОСГУ of the section, a kind or section without a КОСГУ, or else a
    // pair of section and kind that suits the КОСГУ.
    CodePicker picker(const TextColumn& column) const;
    std::optional<CodePicker> other_columns() const override { return picker(TextColumn(u"")); }
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    // The scheme's head row of a line. Throws when it lacks the line.
    ConstRow head_of(const QString& code) const;
    Row add_head(Table& rows, const QString& code) const;
    Row add_detail(Table& rows, const QString& code) const;
    bool has_older_kosgu() const { return context().year() < 2018 || (context().year() == 2018 && month() < 9); }
    // Whether a line of the scheme of 0503123 is one of payments, and calculated from postings.
    static bool takes_payments(ConstRow line) {
        return line[col::rasdel] == cash_payments && !is_blank(line[col::chet]);
    }
    // The rows of a saved 0503123 that line 900 explains.
    Table explained_payments(const Table& flows) const;
    Table offered_kosgu(ConstRow row, const QString& undetailed) const;
    Table offered_pairs(const QString& code, const QString& undetailed) const;
    Table from_workbook(const Table& imported) const;

    // payments_totals.cpp: calculation, totals and checks.
    Calculation from_members() override;
    Calculation from_postings() override;
    Table itog_click(Table rows, const Totals& totals) override;

    Table expenses_from(const Postings& postings, const Table& templ23) const;
    Table refunds_from(const Postings& postings, const Table& templ23) const;
    Table prepared_details(Table details) const;
    void check_codes(Table& lines) const;
    void compare_with_123(Table& lines) const;
};

}  // namespace zelmina
