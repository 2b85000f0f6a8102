#pragma once

#include "control/finding.h"

namespace zelmina {

// The columns of a formula table (data/tables/control/mdk.table says what they mean) and of a control result.
namespace control_col {

inline constexpr IntColumn nin{u"nin"}, nn{u"nn"};
inline constexpr TextColumn nfo{u"nfo"}, kodf{u"kodf"}, ngod{u"ngod"}, nstr{u"nstr"}, ngr{u"ngr"};
inline constexpr TextColumn sigr{u"sigr"}, signal{u"signal"}, treb{u"treb"}, coment{u"coment"};
inline constexpr DateColumn datai{u"datai"};
inline constexpr AmountColumn suma{u"suma"};  // the constant of a formula row, the amount of a result row

// Only of a formula table.
inline constexpr TextColumn bn{u"bn"}, bv{u"bv"}, kv{u"kv"}, vidbud{u"vidbud"}, usl00{u"usl00"}, pr{u"pr"};

// Only of a result.
inline constexpr IntColumn constant{u"const"};
inline constexpr TextColumn korg{u"korg"};  // the organisation's name

}  // namespace control_col

enum class ControlStatus {
    not_run,  // no formula table, a missing form table, a wrong condition
    stopped,  // by a preliminary check
    clean,
    deviations,
};

// No rows, with the columns nn, nfo, kodf, nstr, kod, ngr, const, sigr, signal, suma, inn, org_id, korg, calc_mark,
// ngod, coment, datai and treb.
Table empty_control_rows();

struct ControlResult {
    ControlStatus status = ControlStatus::not_run;
    QString reason = {};  // why it was not run, as the user was told

    // False after a stop, unless the run goes on to the formulas all the same, as an export of budget reports does.
    bool evaluated = false;

    // For each formula that deviates and each organisation a block: the operands, the computed side ("Итого"), the
    // summed side ("рез."), the deviation ("откл.") and a separator. A clean current control over several
    // organisations keeps here the deviations that cancel in their total.
    Table rows = empty_control_rows();
    // Several organisations took part, and the result is first shown by its total rows.
    bool vsego = false;

    std::vector<Finding> findings = {};  // of the preliminary checks
    // What a clean run says. The export, which judges all its controls together, tells it only when all are clean.
    QString when_clean = {};
};

// The `kodf` of a deviation row. The row is there even when the deviation rounds to zero.
inline constexpr QStringView deviation_kodf = u"откл.";

// Kinds of result rows.
bool is_deviation_row(ConstRow row);         // also one of a fraction of a kopeck, which shows 0.00
bool is_admissible_deviation(ConstRow row);  // it needs an explanation, and no correction
bool is_separator_row(ConstRow row);
bool is_over_all_organisations(ConstRow row);  // "Всего"

// A deviation of one of these organisations (of any, when none are named) decides, even when the deviations cancel
// in their total, which alone decides nothing unless `total_decides`. The result keeps the formulas that deviate so;
// its view by the total stays only while some total is among them.
void keep_deviations_of(ControlResult& result, const std::vector<int>& organisations, bool total_decides = false);

}  // namespace zelmina
