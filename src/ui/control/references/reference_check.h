#pragma once

// A check of the page "Справки" is a row of the table in reference_checks.cpp: its button as the situation has it,
// how its levels are computed, how a row is keyed for the way down and back, and how its result is shown.

#include "control/references/reference_scope.h"
#include "ui/grid/grid_column.h"

namespace zelmina {

struct ButtonFace {
    QString caption, tip;
    bool shown = true;
    int width = 0;  // 0: as the caption needs
};

// What one level of a check shows.
struct ReferenceLevel {
    QString title;
    Table rows;
    GridColumns columns;
    std::function<QColor(ConstRow)> colour = {};  // of a whole row, where a column has none of its own
    RowTest differs = {};                         // the rows that show a difference; none: the level does not tell
    QString clean = {};                           // told when no row differs
    bool nothing_when_empty = false;              // without rows nothing is shown
    ColumnName filling = {};                      // the column that takes the room that the others leave
    bool filling_wraps = false;                   // the others give way to their values before it does
};

struct ReferenceCheck {
    int number = 0;  // of its button, by which the page lays the buttons out once another kind is chosen
    std::function<ButtonFace(const ReferenceSituation&)> face;
    // Whether a click does anything for the organisations and the form chosen. Where it does not, what the page
    // shows stays as it was; where it throws, it says why, and the page's display stays as well.
    std::function<bool(const ReferenceRun&)> applies = {};
    std::function<ReferenceLevel(const ReferenceRun&)> first;
    // What a right click on the button shows, where it differs from a left click: a variant of one level.
    std::function<ReferenceLevel(const ReferenceRun&)> other = {};

    // The organisations of one key of the first level; absent for a check of one level.
    std::function<ReferenceLevel(const ReferenceRun&, const QString& key)> second = {};
    std::function<QString(ConstRow)> key = {};       // of a row of the first level
    std::function<QString(ConstRow)> key_back = {};  // of a row of the second, as `key` has it of the first
    // The button's caption follows the organisations that a run is for: the one in scope, or none for several.
    bool faces_its_run = false;
};

// The colours of the result rows.
inline constexpr QColor reference_difference{186, 237, 197}, reference_total{216, 208, 200};

// The caption of a level: the check's, and the organisation's name when it runs for one.
QString reference_title(const QString& title, const ReferenceScope& scope);

}  // namespace zelmina
