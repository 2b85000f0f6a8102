#pragma once

// What the blocks of the institutions' forms share. A form that an institution makes for each kind of its support
// has a formula code that ends in the kind's digit ("f_725.4"); the others are read under the base organisation.

#include "control/operands/scope.h"

namespace zelmina::operands {

// The kinds of support whose forms an institution makes apart: own income, temporary disposal, the state
// assignment, other purposes, capital investment.
inline constexpr Funding kinds_of_institutions[]{Funding::own_income, Funding::temporary_disposal,
                                                 Funding::state_assignment, Funding::other_purposes,
                                                 Funding::capital_investment};

// "f_725." and the kind's digit.
inline QString of_kind(const QString& code, Funding kind) {
    return code + digit_of(kind);
}

// A formula row that names a place on the form: neither empty nor the relation of a computed side.
inline OfFormula placed(const QString& code) {
    return form(code);
}

// The default column, and those that `ngr` names by their number.
inline ColumnMap columns(int by_default, std::initializer_list<int> named = {}) {
    return ColumnMap{c(by_default)}.with(named);
}

const OfRow not_computed = OfRow([](ConstRow row) { return !row.get(col::calc_mark).value_or(false); });

// The formula row's `kod` chooses an account's entries by their correspondent account: its five or six characters
// begin it; after a "-", the six characters that follow must not stand in it; an empty `kod` takes them all.
bool correspondent_fits(const FormulaRow& formula, ConstRow row);

// The participants whose saved rows of the month stand in `separate`, the form that replaces `usual` for them,
// with an amount in one of these columns. Each institution reports on one of the two.
Holders using_separate(Scope& scope, const Holders& of, QStringView separate, const Columns& amounts);
// Of those, the institutions whose figures are read from `separate`. Over several organisations an institution
// outside the consolidation (`krn` "0") is read from the usual form; one chosen alone is read as it reports.
Holders reporting_on_separate(Scope& scope, const Holders& of, QStringView separate, const Columns& amounts);
Holders without(const Holders& all, const Holders& left_out);

// The blocks of the month that follow those of the other forms: 0503769, 0503295, 0503710 (or 0503810), 0503790,
// 0503762, 0503766 and the four sections of 0503775.
Blocks late_institution_forms(Scope& scope);

// A column of a form's row and the column of the scheme's line that must agree with it, trimmed; `width`, where
// given, compares only the first characters of both.
struct SchemeKey {
    QString of_row, of_scheme;
    int width = 0;
};

// Each row gets the cell of the scheme's line that agrees with it in every key, as text; empty when none does.
std::function<Table(Table)> with_scheme_cell(ControlTables& tables, QString scheme, std::vector<SchemeKey> keys,
                                             QString cell);

// The threshold below which a section of a scheme is not reported, as `vvlim` for the conditions.
std::function<void(Names&)> threshold_of(ControlTables& tables, QString scheme, int section);

// Every block takes its zeros only where it reads rows: a kind that nobody has gives nothing.
Blocks of_existing_kinds(Blocks blocks);

}  // namespace zelmina::operands
