/*
 * Gives the parts of 0503128 their common ground: the amount columns with colouring rules, tests
 * that compare amounts within a row, the two remainders, and the conversion of another report's
 * rows to these columns. A part builds its column list from obligation_columns, often passing
 * tests made by obligation_above. Calculations bring foreign rows in through as_obligations, and
 * set_unfulfilled derives the remainders once the other amounts stand. The functions keep no
 * state, so whatever they decide depends on the report, scheme settings and rows they are given.
 */
#include "reports/budget/f128/f128.h"

#include "app/lookups.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "table/amounts.h"

namespace zelmina {

using namespace obligation_col;
using namespace scheme_col;

ReportColumns obligation_columns(QStringView caption_of_column_4, const ObligationColours& colours) {
    ReportColumns columns{
        amount_column(appropriations, caption_of_column_4),
        amount_column(limits, u"5.Утверждено на год лимитов"),
        amount_column(being_accepted, u"6.Принимаемые обязательства"),
        amount_column(accepted, u"7.Принятые обязательства "),
        amount_column(by_tender, u"8.из них с применением конкурентных способов"),
        amount_column(monetary, u"9.Денежные обязательства "),
        amount_column(executed, u"10.Исполнено денежных обязательств"),
        amount_column(unfulfilled, u"11.Не исполнено принятых бюджетных обязательств").read_only(),
        amount_column(unpaid, u"12.Не исполнено принятых денежных обязательств").read_only(),
    };
    // The caller's rules go in before the test for negatives, red ones before yellow ones, so the
    // order of the pushes is the order of the tests in the column. A read-only column such as
    // unfulfilled gets a warning for -5, while an editable one gets an error.
    for (ReportColumn& column : columns) {
        const AmountColumn amount(column.field);
        for (const auto& [rules, tint] : {std::pair(&colours.red, Tint::error), {&colours.yellow, Tint::warning}}) {
            for (const auto& [coloured, when] : *rules) {
                if (coloured == amount) column.colours.push_back({when, tint});
            }
        }
        if (!colours.marks_negative) continue;
        column.colours.push_back(
            {[amount](ConstRow row) { return row[amount] < 0; }, column.is_read_only ? Tint::warning : Tint::error});
    }
    return columns;
}

// The test captures its columns by value, so it stays valid after the caller's list is gone. The
// comparison is strict and one exceeded ceiling is enough: 100 against ceilings of 100 and 120
// passes, 110 does not. An empty list of ceilings never reports anything.
RowTest obligation_above(const AmountColumn& amount, const std::vector<AmountColumn>& ceilings) {
    return [=](ConstRow row) {
        return std::ranges::any_of(ceilings, [&](const AmountColumn& ceiling) { return row[amount] > row[ceiling]; });
    };
}

// The ceiling is chosen once, when the test is made, so a test must not be reused for a report of
// another organisation. An organisation that does not consolidate is held to its appropriations
// only if it is the user's own and is a financial body or works at region level; otherwise the
// limits apply.
RowTest executed_above_approved(const creport& report) {
    const Context& context = report.context();
    const bool is_own = report.org_id() != 0 && report.organisation().inn == context.inn();
    const bool holds_appropriations = consolidates(context, report.organisation()) ||
                                      (is_own && (context.OrgType() == OrganisationType::financial_body ||
                                                  context.budget_level() == BudgetLevel::region));
    return obligation_above(executed, {holds_appropriations ? appropriations : limits});
}

// Needs accepted, monetary and executed to be final. With 100 accepted, 80 monetary and 70
// executed the remainders are 30 and 10; a negative remainder is kept as it is.
void set_unfulfilled(Table& lines) {
    for (Row line : lines) {
        line[unfulfilled] = line[accepted] - line[executed];
        line[unpaid] = line[monetary] - line[executed];
    }
}

MemberSum members_128(RowTest rows, Columns sum_by) {
    return {.consolidator = Consolidator::either,
            .report_month_only = true,
            .rows = std::move(rows),
            .sum_by = std::move(sum_by)};
}

namespace {

bool takes_chief_administrator(const creport& report) {
    return voc_temp(report.context().folder(), u"templ27", voc_adm1).value_or(false);
}

}  // namespace

QString calculated_administrator(const creport& report) {
    const QString& kppp = report.context().kppp();
    // A chief administrator's code that is not exactly three characters long is passed over, and
    // the option of the scheme decides instead.
    if (takes_chief_administrator(report) && kppp.size() == 3) return kppp;
    return common_administrator(report.option(voc_adm), /*takes_kppp=*/false, {});
}

QString picked_administrator(const creport& report) {
    return common_administrator(report.option(voc_adm), takes_chief_administrator(report), report.context().kppp());
}

Table as_obligations(const Table& model, const Table& source, const AmountSources& amounts) {
    Table rows = model.structure();
    // The structure of the model brings columns but no rows, so row n of the result is row n of
    // the source, and the loop below relies on that to find its amounts by index. Amounts of the
    // same name in the source are left out first, as they would otherwise be added to the sums.
    rows.append(source.without(obligation_amounts + Columns{col::id}));
    for (Row row : rows) {
        for (const auto& [amount, parts] : amounts) {
            for (const ColumnName& part : parts) row[amount] += source[row.index()][AmountColumn(part)];
        }
    }
    return rows;
}

bool has_subordinate_budgets(const Context& context) {
    return context.consolidates_budgets() || context.budget_level() == BudgetLevel::region;
}

int line_in_0503317(ConstRow row) {
    return Decimal::leading(row.value(col::str317).to_string()).to_int();
}

bool has_line_code(ConstRow row) {
    const QString code = row[line_code];
    return !code.trimmed().isEmpty() && !code.startsWith(u' ');
}

Table own_details(const creport& report, QStringView table) {
    return read_if_present(report.context().folder(), table,
                           {.organisations = {{report.org_id()}}, .month = report.month(), .where = is_detail});
}

}  // namespace zelmina
