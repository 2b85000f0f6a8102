#pragma once

// 0503164, the explanatory note's list of the budget's execution lines that deviate from the plan: for each, the
// approved and the communicated amounts, what was executed, the percentage and the deviation, and the reason.
// Section 1 is income (line 10), 2 expenses (line 200), 3 the result (line 450), 4 the sources (500 and below).

#include "calc/deviation_thresholds.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina::f164 {

inline constexpr AmountColumn approved = col::c[3], communicated = col::c[4], executed = col::c[5], percent = col::c[6],
                              deviation = col::c[7];
inline constexpr TextColumn reason_code{u"c8"}, reason{u"c9"};
inline constexpr std::array quarters{col::c[31], col::c[32], col::c[33], col::c[34]};  // the plan by quarters
inline const Columns amounts{approved,   communicated, executed,   percent,   deviation,
                             col::c[31], col::c[32],   col::c[33], col::c[34]};
inline const Columns masked{approved, communicated, executed, percent, deviation, reason_code, reason};

inline constexpr int income = 1, expenses = 2, result = 3, sources = 4;
inline constexpr int income_line = 10, expense_line = 200, result_line = 450, sources_line = 500,
                     inner_sources_line = 520, outer_sources_line = 521, balances_line = 700;

// The scheme `templ64`, as the calculation and the totals read it.
class Scheme {
public:
    Scheme(const Table& lines, int month);

    // The first line of a section, or the line of that number.
    std::optional<ConstRow> section(int rasdel) const;
    std::optional<ConstRow> line(int str_num) const;
    bool option(const FlagColumn& name) const;  // of the first line
    bool section_option(int rasdel, const FlagColumn& name) const;
    bool line_option(int str_num, const FlagColumn& name) const;
    int kept_characters(int rasdel) const;  // `kol_zn`
    DeviationThreshold threshold_of_section(int rasdel) const;
    DeviationThreshold threshold_of_line(int str_num) const;
    int line_of(int rasdel) const;  // the line number of the section's first line
    QString name_of(int rasdel) const;
    QString mask_of(int rasdel) const;

    const Table& lines() const { return lines_; }

private:
    Table lines_;
    int month_;
};

bool is_detail_line(ConstRow row);  // a line with a code; the others are the sections' totals

class f_164 : public creport, public ExchangeHooks {
public:
    using creport::creport;

    Printout print_proc(const Table& shown) const override;
    bool mdblclick(ConstRow row, const ColumnName& column) const override;
    KeysystemsSteps keysystems_steps() override;
    Table after_krista(Table converted, const Table& read) const override;
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;
    std::optional<Table> own_export_layout(const Table& rows) const override;

    // Column 4 and the reasons that the calculation keeps of the saved report of the month; public for the tests.
    Table with_saved_reasons(Table rows, const Table& saved, const Scheme& scheme) const;

private:
    FormDescription describe() const override;
    Table itog_click(Table rows, const Totals& totals) override;
    KeyOf cross_key(const Totals& totals) const override;
    Calculation from_postings() override;
    Calculation from_members() override { return from_postings(); }
    void open_voc(const std::optional<CodeCell>& cell) override;
    Table import_rows(Table rows, const ImportOptions& options) override;

    Scheme read_scheme() const { return Scheme(scheme(), month()); }
    bool consolidating() const;
    bool from_117() const;  // the budget's own report is 0503117, the others' 0503127
    QString administrator_of(const QString& code) const;
    CodePicker reasons() const;
    CodePicker income_codes() const;

    Table income_lines(const Scheme& scheme);
    Table expense_lines(const Scheme& scheme, Decimal& communicated_total, bool& plan_from_limits);
    Table source_lines(const Scheme& scheme);
    Table total_rows(const Scheme& scheme, const Decimal& communicated_total, bool plan_from_limits) const;
    Table in_own_columns(Table converted) const;  // rows in the layout of Криста
    Table krista_income(Table rows, const Scheme& scheme);
    Table krista_expenses(Table rows, const Scheme& scheme);
    struct ImportedSection {
        int rasdel;
        int line;               // `str_num` of its lines
        AmountColumn replaced;  // the column that the import brings
    };
    Table merged_with_saved(const Table& rows, const Scheme& scheme, const ImportedSection& section) const;
};

}  // namespace zelmina::f164
