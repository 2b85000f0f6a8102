#pragma once

// What the sections of a report of obligations share as reports: the lines of their scheme, found by the section's
// number, the account and the administrator that these give each part, the rows that a new report starts with and
// those added below, and the marks of codes whose kind does not go with their KOSGU or section.

#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"

namespace zelmina {

// Which faults the import shows of the rows it read (see mark_imported).
struct ImportMarks {
    RowTest counted;              // the rows marked; without it the import shows the rows as the file has them
    bool code_needed = true;      // a row without its code is marked as one without its account
    bool section_checked = true;  // an expense row whose kind does not go with its section is marked
};

class ObligationSection : public creport, public ExchangeHooks {
public:
    ObligationSection(Context& context, FormRow form, Scope scope, int section, ImportMarks import_marks = {})
        : creport(context, std::move(form), std::move(scope)),
          section_(section),
          import_marks_(std::move(import_marks)) {}

    // The user sees the rows read as the import takes them, and which of them lack what the totals would mark.
    void import_preview(ImportPreview& preview, const ImportOptions& options) override;

protected:
    void new_templ() override { newstr(std::nullopt, {}); }
    // A new report starts with its first lines; an existing one gets a row below the current one.
    void newstr(std::optional<std::size_t> current, const Columns& copied) override;
    // The rows of a new report: a row for every KOSGU of expenses and every source account that the rules know.
    virtual Table first_lines() const;

    int section() const { return section_; }
    Table own_lines() const;
    // The account of a part, as the section's line of the scheme has it.
    QString scheme_account(int part) const;
    // "000" where codes keep no administrator, the chief administrator's code where the part's line says so, and
    // empty where each code keeps its own.
    QString administrator(int part) const;
    // The organisation's turnover file is there: of a budget, for an INN of four digits.
    virtual bool has_turnover_file() const;

    // A row of each part that has none, under the part's account, so that the user sees where to write.
    void add_empty_parts(Table& lines) const;
    // Every line may show all the columns of the description's mask but the report's total, which shows those that
    // the section's first line of the scheme leaves open; the cells closed there are emptied.
    void lay_masks(Table& lines) const;
    // Expense rows whose kind of expense goes with neither their KOSGU (`pril5`) nor their section (`pril6`).
    void mark_wrong_kinds(Table& lines, const RowTest& is_expense) const;
    // The expense rows whose kind goes with their KOSGU, as the import marks them: by the pairs of `pril5`.
    virtual RowTest kind_suits_kosgu() const;

private:
    // What the import shows of the rows it read, in their line numbers, of those that the marks count: 8 for an
    // expense row whose kind does not go with its KOSGU, then a 3 added for a row without its account or its KOSGU
    // (or its code, where the marks need it), then a 1 for an expense row whose kind does not go with its section
    // (where the marks check it). The totals give the rows line number 1 again once they are taken.
    void mark_imported(Table& rows) const;

    int section_;
    ImportMarks import_marks_;
};

}  // namespace zelmina
