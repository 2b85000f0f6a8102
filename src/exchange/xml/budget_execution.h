#pragma once

// The report on the execution of the budgets of a region and of its municipalities, as the regions' financial
// bodies take it: a Report, its Period, one Source for the region or one for each municipality, and under a
// Source one Form per section of a form, each with its Columns, Documents and Data. The layout of every form is
// fixed here; the rows come from tables that the caller has prepared, one per form or section, named by the
// stem of their file ("f_428d", compared in its exact case), and are written in the order they stand in:
// nothing is sorted, and a table is always read from its first row.
//
//     const ExecutionConditions month{.period = 3, .code = u"98"_s, .name = u"Область"_s, .date = {2026, 3, 1}};
//     const Written file = write_monthly_execution(template_path, {folder + "/f_414", folder + "/f_428d"},
//                                                  folder + "/report.xml", month);
//
// What every writer promises:
// - A missing template, a missing table (path + ".dbf") of a non-empty path, or a report without a valid date is
//   an error before anything is read or written; an empty path is passed over.
// - A table that lacks a column which its form reads, or holds a true logical or a date-time value, is an error
//   that names the table and the column; a false logical, like a zero, gives no value.
// - The result is written beside its file in the template's encoding and renamed into place, so that any failure
//   leaves an older file as it was. The result says where it was written.
// - Amounts are written with two decimals and a point (12.50, -3.00); a zero or empty cell gives no value, and a
//   row gives its Data also when none of its cells does.

#include <QDate>
#include <QString>
#include <vector>

#include "exchange/xml/described_writer.h"

namespace zelmina {

struct ExecutionConditions {
    int period = 5;       // 3 a month, 5 a year: the Period's code, and how its name reads
    int code_length = 2;  // of the region's report: 2 a region's source, 5 a municipality's, others neither
    QString code = {};    // of the reporting region or municipality
    QString name = {};
    QDate date = {};  // of the report
};

// The year's report of a region under the one Source of the conditions. The tables go by their place in the list:
// 1 the financial results (421), 2 the balance (43001), 3 to 9 the execution (f_428d, f_428dv, f_428r, f_428r1,
// f_428rv, f_428i, f_428iv), 10 the certificate to the balance (43002), 11 to 14 the non-financial assets
// (f_168a, f_168m, f_168n, f_168o), 15 the shortages (476), 16 to 19 the debts (f_169, f_169v, f_159, f_159v),
// 20 and 21 the deviations (f_164, f_164v), 22 the execution against last year (479). Places beyond 22 are only
// checked; a table whose name its place does not know gives nothing.
Written write_regional_execution(const QString& template_path, const std::vector<QString>& tables,
                                 const QString& result, const ExecutionConditions& conditions);

// The month's report of a region under the region's Source: f_414, f_428d, f_428dv, f_428r, f_428rv, f_428i,
// f_428iv, f_4871 to f_4874 in the order of the list; a table named twice gives its Forms twice, other names
// nothing. The conditions' code length is not read.
Written write_monthly_execution(const QString& template_path, const std::vector<QString>& tables, const QString& result,
                                const ExecutionConditions& conditions);

// The municipalities' report: f_120, f_12002, f_121, f_128d, f_128dv, f_128r, f_128rv, f_128i, f_128iv, f_12822
// and f_12822v, whose rows carry their municipality (`org_id_b`, `org_name`). A municipality gets its Source where
// it first occurs, named by that row, and every run of its rows in a table one Form. The conditions' code and
// name are not read.
Written write_municipal_execution(const QString& template_path, const std::vector<QString>& tables,
                                  const QString& result, const ExecutionConditions& conditions);

// One form of the regions' report from one table, appended to `source` in the order of the form's sections:
// "649", "650", "651", "414", "474" and "475", which the year's report does not hold, or one of those it does
// ("421", "43001", "428", "43002", "468", "476", "469", "464", "479"). An empty path appends nothing.
void append_regional_forms(const XmlNode& source, const QString& form, const QString& table);

}  // namespace zelmina
