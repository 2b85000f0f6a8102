#pragma once

// Brings income and source codes to the lines and reporting codes of their classifiers.

#include "table/table.h"

namespace zelmina {

class Context;

enum class CodeKind { income = 1, sources = 3 };

// `ist_fin` or `dohod`; `dohodst` for January to August 2018.
QString classifier_name(CodeKind kind, int year, int month);

// No amount goes without a word: the caller gets back the rows that the classifier does not know.
struct Recoded {
    Table rows;
    Table dropped;
};

// Gives each row the `str_num`, `calc_mark`, `k_name` and totals links of the first dictionary row of its `kod`: of
// the code itself, else of it without the administrator, else without the sub-kind too. Rows come in the order of
// these three matches. Rows without a code are dropped as well.
Recoded obnov_voc_kod(const Table& rows, const Table& dictionary);

// What nsi_kod() adds: the reporting code (empty when there is none), and its total mark, line and name.
namespace col {
inline constexpr TextColumn kkod_ot{u"kkod_ot"};
inline constexpr FlagColumn kcalc_mark{u"kcalc_mark"};
inline constexpr IntColumn kstr_num{u"kstr_num"};
inline constexpr TextColumn kk_name{u"kk_name"};
inline constexpr IntColumn k_zapkod{u"k_zapkod"};  // 1 when a reporting code was found
}  // namespace col

struct ReportingCodes {
    CodeKind kind;
    int month;                        // the month shown
    bool voc_kodp = true;             // the scheme keeps the digits of the sub-kind
    bool tells_of_classifier = true;  // asks the user to update a classifier whose reporting codes are not its own
};

// All the rows, in their order, with the reporting code of each one's `kod`. Asks the user to update a classifier in
// which some reporting code has no row of its own, unless told not to.
Table nsi_kod(const Context& context, const Table& rows, const ReportingCodes& codes);

// nsi_kod(), and then each row takes the line, the total mark and the name found (where it has those columns) and,
// unless the sub-kind is kept, the reporting code after its own administrator.
Recoded to_reporting_codes(const Context& context, const Table& rows, const ReportingCodes& codes);

}  // namespace zelmina
