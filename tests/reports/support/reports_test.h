#pragma once

#include "reports/engine/consolidation.h"
#include "reports/engine/exchange_hooks.h"
#include "reports/engine/registry.h"
#include "support/context.h"

namespace zelmina {

// A chief administrator's starter folder in March: chapter 901, with two recipients, a third that is left out of
// consolidations, and the consolidating organisation.
class ReportsTest : public testing::Test, public StarterContext {
protected:
    static constexpr int school = 1, library = 2, outsider = 3, chief = 4;
    static constexpr int march = 3;

    ReportsTest();

    // Loaded, with what the load proposes applied, as the window does; what they have to say is shown to `dialogs`.
    std::unique_ptr<creport> open(const QString& form_num, int org_id = school, Caller caller = Caller::window);

    // Stores rows as an organisation's saved report, as they are.
    void store(QStringView table, int org_id, const Columns& columns, const Lines& lines, int month = march);
    Table stored(QStringView table, int org_id = school, int month = march) const;

    // Ticks and clears options in all the lines of a scheme; their names are parted by blanks.
    void set_scheme_options(QStringView scheme, const QString& on, const QString& off = {});

    static Table details_of(const creport& report) { return report.rows().filter(equals(col::calc_mark, false)); }
    // The amount columns that the thousands of roubles divide, by their names.
    static std::vector<std::string> columns_in_roubles(const creport& report);

    // Changes a column in all lines of a scheme, or in those that pass the test.
    void set_option(QStringView scheme, const ColumnName& column, const Value& value, const RowTest& lines = {});

    // The table that an export makes of a report: its exchanged columns, in the rows that have amounts.
    static Table export_table(const creport& report);
    // Its rows once that table has been read back into it and totalled, as a round trip through an export leaves them.
    static Lines after_its_export(creport& report, const Columns& columns);
    // The form's exchange hooks; a form that has none fails the test.
    static ExchangeHooks& hooks_of(creport& report);

    // The chief administrator's organisation becomes the consolidating organisation of a body of budgets: its INN is
    // the budget's code.
    void consolidate_as_budget();

    // The consolidation of the two recipients.
    Consolidation consolidated(const QString& form_num, const ConsolidationRequest& request = {});
};

// A report of December in one of the demo's working folders, loaded and calculated as the window does; what it has to
// say is shown to the context's dialogs.
std::unique_ptr<creport> calculated_in_demo(DemoContext& demo, QStringView form_num, int org_id);

// Whether the report's column of this field takes what the user types on the row.
bool takes_entry_at(const creport& report, const ColumnName& field, std::size_t row);

}  // namespace zelmina
