/*
 * Sets up a starter folder for report tests and drives reports through loading, saving, export and
 * consolidation. The constructor writes settings and organisations first, and the later steps work
 * on that shared context. Rows saved with store() are what a report opened afterwards for the same
 * organisation and month can load. Opening a report also shows its messages to the shared dialogs,
 * where a test can read them.
 */
#include "reports/support/reports_test.h"

#include "reports/engine/cell_rules.h"

#include "table/amounts.h"

namespace zelmina {

ReportsTest::ReportsTest() {
    context.settings.qmembase.month_bas = march;
    context.settings.qmembase.set_type(OrganisationType::chief_administrator, BudgetLevel::municipal_district);
    context.settings.qmembud.ved_bud = "901";
    context.settings.qmembud.inn_bud = "7700000009";
    // The first two rows stop before krn, while the last two give it as 0. The fourth has the
    // chapter code 901 in place of an INN.
    put(u"org", {col::id, col::inn, col::plat_mark, ColumnName(u"org_name"), ColumnName(u"krn")},
        {"1|7700000001|БД|Школа \"Заря\"", "2|7700000002|БД|Библиотека", "3|7700000003|БД|Архив|0", "4|901|БД|Свод|0"});
    context.rebuild_forms();
}

// Shows the outcome only after the pending work has been added to it, so messages from both steps
// reach the dialogs together.
std::unique_ptr<creport> ReportsTest::open(const QString& form_num, int org_id, Caller caller) {
    auto report = make_report(context, context.forms().at(form_num), {org_id, context.ReportMonth(), caller});
    Outcome outcome = report->load();
    // As the window does, what the opening proposes is done at once.
    if (outcome.pending) outcome.add(report->apply_pending());
    outcome.show(dialogs);
    return report;
}

// The organisation and month are filled into every row, so the lines need not carry them. Storing
// again for the same pair replaces its earlier rows instead of adding to them.
void ReportsTest::store(QStringView table, int org_id, const Columns& columns, const Lines& lines, int month) {
    Table rows = rows_of(folder().structure(table), columns, lines);
    rows.fill(col::org_id, org_id);
    rows.fill(col::month_n, month);
    folder().transact(
        [&](Transaction& change) { change.replace(table, {.organisations = {{org_id}}, .month = month}, rows); });
}

Table ReportsTest::stored(QStringView table, int org_id, int month) const {
    return folder().read(table, {.organisations = {{org_id}}, .month = month});
}

// Options are switched on first, so a name given in both lists ends up off.
void ReportsTest::set_scheme_options(QStringView scheme, const QString& on, const QString& off) {
    for (const QString& option : on.split(u' ', Qt::SkipEmptyParts)) set_option(scheme, ColumnName(option), true);
    for (const QString& option : off.split(u' ', Qt::SkipEmptyParts)) set_option(scheme, ColumnName(option), false);
}

void ReportsTest::set_option(QStringView scheme, const ColumnName& column, const Value& value, const RowTest& lines) {
    folder().transact([&](Transaction& change) {
        change.update(scheme, {.where = lines}, [&](Row line) { line.set(column, value); });
    });
}

Table ReportsTest::export_table(const creport& report) {
    Columns columns{col::month_n, col::calc_mark, col::str_num};
    // The three columns above are always present; the check keeps a form that exchanges one of
    // them from getting it twice.
    for (const ReportColumn& column : report.description().columns) {
        if (column.is_exchanged && !contains(columns, column.field)) columns.push_back(column.field);
    }
    Table rows = report.rows().select(columns);
    rows.add_column(text_field(col::inn, 12));
    rows.fill(col::inn, report.organisation().inn);
    // The amount columns are worked out once, when the lambda is created, and not again for each
    // row.
    return rows.filter([amounts = amount_columns(rows)](ConstRow row) { return has_amounts(row, amounts); });
}

void ReportsTest::consolidate_as_budget() {
    // The code set below equals the INN of the fourth organisation, which is how the two are
    // matched.
    context.settings.qmembase.orgtyp_bas = int(OrganisationType::budgets);
    context.settings.qmembud.kodb_bud = "901";
    context.rebuild_forms();
}

Consolidation ReportsTest::consolidated(const QString& form_num, const ConsolidationRequest& request) {
    const auto report = make_report(context, context.forms().at(form_num),
                                    {.month = context.ReportMonth(), .members = {school, library}, .tab = "БД"});
    // Unlike open(), this neither applies what the load proposes nor shows its messages.
    report->load();
    return consolidate(*report, request);
}

ExchangeHooks& ReportsTest::hooks_of(creport& report) {
    ExchangeHooks* hooks = exchange_hooks(report);
    // Throws because gtest's fatal assertions need a function returning void, and this one must
    // return a reference.
    if (!hooks) throw std::logic_error("the form has no exchange hooks: " + report.form().form_num.toStdString());
    return *hooks;
}

Lines ReportsTest::after_its_export(creport& report, const Columns& columns) {
    // The export is complete before the import starts to change the report.
    report.take_imported(export_table(report), {});
    report.total();
    return lines_of(report.rows(), columns);
}

std::vector<std::string> ReportsTest::columns_in_roubles(const creport& report) {
    std::vector<std::string> in_roubles;
    for (const ReportColumn& column : report.description().columns) {
        if (column.is_amount && column.in_roubles) in_roubles.push_back(column.field.name().toStdString());
    }
    return in_roubles;
}

std::unique_ptr<creport> calculated_in_demo(DemoContext& demo, QStringView form_num, int org_id) {
    auto report = make_report(demo.context, demo.context.forms().at(form_num), {org_id, 12, Caller::window});
    report->load();
    report->calculate().show(demo.dialogs);
    return report;
}

bool takes_entry_at(const creport& report, const ColumnName& field, std::size_t row) {
    const FormDescription& form = report.description();
    const auto column = std::ranges::find(form.columns, field, &ReportColumn::field);
    // An unknown field is an error, not false, so a mistyped name cannot pass for a column that
    // refuses entry.
    if (column == form.columns.end()) throw Error("Нет колонки " + field.name() + " в отчете");
    return takes_entry(form, *column, report.rows()[row]);
}

}  // namespace zelmina
