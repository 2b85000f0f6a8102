/*
 * Holds what the sections of the report share: the column lists behind their masks, the print
 * templates and two changes made to rows on their way out. The templates for incomes, expenses and
 * sources go through one helper, which puts the same four execution columns between what precedes
 * and what follows them. as_published() withholds the plan unless the scheme allows it, and
 * with_expense_line_codes() fills in blank line codes for print.
 */
#include "reports/budget/f127/f127.h"

#include "calc/columns.h"
#include "calc/other_reports.h"
#include "reports/budget/execution/expense_report.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

// The columns of the execution stand between the two lists.
PrintTemplate print_127(const QString& templ_name, const QString& heading, std::vector<PrintColumn> columns,
                        const std::vector<PrintColumn>& after) {
    columns.insert(columns.end(), {{col::k_fact, "Исполнено|через финансовые органы"},
                                   {col::b_fact, "Исполнено|через банковские счета"},
                                   {col::n_fact, "Исполнено|некассовые операции"},
                                   {col::fact, "Исполнено|итого"}});
    columns.insert(columns.end(), after.begin(), after.end());
    return {.templ_name = templ_name,
            .title =
                "ОТЧЕТ ОБ ИСПОЛНЕНИИ БЮДЖЕТА главного распорядителя, распорядителя, получателя бюджетных средств, "
                "главного администратора, администратора источников финансирования дефицита бюджета, "
                "главного администратора, администратора доходов бюджета <TEXT27>",
            .sheets = {{heading, columns}}};
}

}  // namespace

// The order is part of the meaning, since a position in a mask stands for the column at the same
// place here. Moving a column would apply the masks to the wrong amounts.
const Columns masked_127{col::plan, col::k_fact, col::b_fact, col::n_fact, col::fact, col::saldo};
const Columns masked_expenses_127{col::plan,   col::limit, col::k_fact,  col::b_fact,
                                  col::n_fact, col::fact,  col::p_saldo, col::l_saldo};

PrintTemplate income_print_127() {
    return print_127("f_127_d", "1. Доходы бюджета", {{col::k_name}, {col::schem_str}, {col::kod}, {col::plan}},
                     {{col::saldo}});
}

PrintTemplate expense_print_127() {
    return print_127("f_127_r", "2. Расходы бюджета",
                     {{col::eco_name},
                      {col::schem_str},
                      print_code(col::kod, u"Код расхода по бюджетной классификации", 27),
                      {col::plan},
                      {col::limit}},
                     {{col::p_saldo, "Неисполненные назначения|по ассигнованиям"},
                      {col::l_saldo, "Неисполненные назначения|по лимитам бюджетных обязательств"}});
}

PrintTemplate source_print_127() {
    return print_127("f_127_i", "3. Источники финансирования дефицита бюджета",
                     {{col::k_name}, {col::schem_str}, {col::kod}, {col::plan}}, {{col::saldo}});
}

// The remainder is cleared together with the plan, because it would give the plan away: 70 left
// beside an execution of 30 means a plan of 100.
Table as_published(const creport& report, Table rows) {
    if (!report.option(scheme_col::voc_pol4)) {
        // Rows with col::p_saldo are expenses, which have that remainder in place of col::saldo.
        for (Row row : rows) clear_amounts(row, {col::plan, rows.has(col::p_saldo) ? col::p_saldo : col::saldo});
    }
    return rows;
}

// A code that is already there is kept, and a row for which no positive line is found stays blank.
Table with_expense_line_codes(Table rows) {
    for (Row row : rows) {
        const int line = printed_expense_line(row);
        if (row[col::schem_str].trimmed().isEmpty() && line > 0) row[col::schem_str] = QString::number(line);
    }
    return rows;
}

}  // namespace zelmina
