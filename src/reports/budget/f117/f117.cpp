/*
 * Holds what the sections of 0503117 have in common: their amount columns, the choice of
 * calculation, the total's remainder and printing. A section takes its print templates from
 * prints_117 when it is described, and printout_117 later picks one of them by name. Both build
 * that name in template_name, so the two agree on it. The percentage is not an entered amount: it
 * is worked out on the rows being printed.
 */
#include "reports/budget/f117/f117.h"

#include "calc/derived/r117_114.h"
#include "calc/derived/ras117.h"
#include "calc/other_reports.h"
#include "reports/budget/execution/execution_report.h"

namespace zelmina {
namespace {

constexpr FlagColumn voc_prn{u"voc_prn"};    // the percentage of execution is printed,
constexpr FlagColumn voc_prn1{u"voc_prn1"};  // and the remainder

// It is text, so that a print in thousands leaves it alone.
constexpr TextColumn percent{u"percent"};

// The suffixes come in a fixed order: the stem "f_117_d" with the percentage and without the
// remainder gives "f_117_dpb".
QString template_name(const QString& stem, bool with_percent, bool with_remainder) {
    return stem + (with_percent ? "p" : "") + (with_remainder ? "" : "b");
}

}  // namespace

ReportColumns amount_columns_117(ReportColumn plan, ReportColumn fact) {
    return {std::move(plan), std::move(fact), amount_column(col::saldo, u"6.Неисполненные назначения").read_only(),
            settlement_control_column().red_if(differs_from_settlements)};
}

Calculation sum_of_members_117(Context& context, const CalculationOrder& order, int rasdel) {
    return context.OrgType() == OrganisationType::financial_body ? ras117(context, order, rasdel)
                                                                 : r117_114(context, order, rasdel);
}

Calculation no_calculation_117(Context& context) {
    context.dialogs().inform({"Расчёт для данной организации недоступен"});
    return Calculation::failure();
}

// For a body that consolidates budgets the answer is yes only in entry, for a report whose INN is
// not KodB; for any other type except a financial body it is no.
bool is_of_one_budget(const creport& report, const Totals& totals) {
    const Context& context = report.context();
    return context.OrgType() == OrganisationType::financial_body ||
           (context.OrgType() == OrganisationType::budgets && totals.entry() &&
            report.organisation().inn != context.KodB());
}

// Needs the total line to be in the table already. A plain difference, it can be negative: plan
// 100 and fact 120 give -20.
void set_total_remainder(Table& lines, int total_line) {
    lines.update(equals(col::str_num, total_line),
                 [](Row total) { total[col::saldo] = total[col::plan] - total[col::fact]; });
}

std::vector<PrintTemplate> prints_117(const QString& stem, const QString& heading,
                                      const std::vector<PrintColumn>& keys) {
    std::vector<PrintTemplate> templates;
    for (const bool with_remainder : {true, false}) {
        for (const bool with_percent : {false, true}) {
            std::vector<PrintColumn> columns = keys;
            columns.insert(columns.end(), {{col::plan}, {col::fact}});
            if (with_remainder) columns.push_back({col::saldo});
            if (with_percent) columns.push_back(print_code(percent, u"% исполнения", 12));
            templates.push_back({.templ_name = template_name(stem, with_percent, with_remainder),
                                 .title = "ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА",
                                 .sheets = {{heading, columns}}});
        }
    }
    return templates;
}

Printout printout_117(const creport& report, const QString& stem, Table rows, bool always_with_remainder) {
    rows.add_column(text_field(percent, 24));
    // A cross table has amounts of its own.
    if (rows.has(col::plan)) {
        // A plan of zero would mean a division by zero, so such a row gets no percentage. Plan 200
        // and fact 50 print as 25,00, with a comma.
        rows.update(std::not_fn(equals(col::plan, 0)), [](Row row) {
            row[percent] = mul_div(row[col::fact], 100, row[col::plan]).to_string(2).replace(u'.', u',');
        });
    }
    return {template_name(stem, report.option(voc_prn), always_with_remainder || report.option(voc_prn1)), {rows}};
}

std::vector<KristaColumn> krista_amounts_117() {
    return {{col::c[0], col::plan}, {col::c[1], col::fact}, {col::c[2], col::saldo}};
}

}  // namespace zelmina
