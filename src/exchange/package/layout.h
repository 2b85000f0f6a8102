#pragma once

// The exchange package: a ZIP archive of one month's reports, by which an organisation reports to the one above it.
// Its writer and its reader take every name from here.
//
//     f127_d.dbf ...         an export table for each exchange alias, in code page 1251
//     data_mdk.dbf           the status stamps with `dback`, when there are any
//     f_160.xls, f_760.xls   the explanatory notes, when they were made

#include "table/table.h"

namespace zelmina {

class Context;
class creport;

namespace package_col {

inline constexpr TextColumn org_name{u"org_name"};
inline constexpr TextColumn mdk{u"mdk"};                                 // how the sender's control ended
inline constexpr TextColumn st_name{u"st_name"}, st_name1{u"st_name1"};  // of the row's target article
// The form of each row, in a table that forms of different base tables fill: a receiver that knows no such column
// reads the table as before.
inline constexpr TextColumn form_num{u"form_num"};

}  // namespace package_col

inline constexpr QStringView package_status_entry = u"data_mdk.dbf";
// The templates of the explanatory notes that travel.
inline constexpr QStringView package_notes[] = {u"f_160", u"f_760"};

QString package_table_entry(QStringView ei_alias);
QString package_note_entry(QStringView templ_name);

// The file that this station writes for the organisation of this INN; for an empty INN, its own.
QString sent_package_name(const Context& context, const QString& inn);
// The file that this station expects of the organisation of this INN.
QString expected_package_name(const Context& context, const QString& inn);

// The columns of a loaded report that are exchanged, in the order of its description.
Columns exchanged_columns(const creport& report);

// The export table of a loaded report, without rows and named by its alias: month_n, inn, org_name, plat_mark,
// calc_mark, mdk, the exchanged columns and str_num. The expenses of 0503117 and 0503127 end in st_name and st_name1.
Table export_structure(const creport& report);

}  // namespace zelmina
