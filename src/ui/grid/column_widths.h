#pragma once

#include <QFontMetrics>

#include "ui/grid/grid_model.h"

namespace zelmina {

// The widths that the columns ask for, or that fit their first rows.
std::vector<int> starting_widths(const GridModel& model, const QFontMetrics& metrics);

// The same or wider, so that no number or code is cut.
std::vector<int> widened(std::vector<int> widths, const GridModel& model, const QFontMetrics& metrics);

// The least room of a column of lists of codes when the figures need the rest: its first code whole and "…"; 0 for
// other columns, which keep theirs.
int narrowest_code_list(const GridModel& model, int column, const QFontMetrics& metrics);

// The room that a column of lists of codes cut in `width` needs to show the same whole codes and "…": a cut list shows
// no part of a code, so the room beyond its last whole code is of no use to it. `width` when no list is cut.
int shown_code_lists_width(const GridModel& model, int column, const QFont& font, int width);

// The least room of any other column when the figures need the rest: its values whole, the widest amount that it keeps
// room for among them, and its caption broken only between words. Never more than `width`.
int narrowest_width(const GridModel& model, int column, const QFont& font, int width);

// The least room of a text that breaks into lines without breaking a word: its widest word, or a code or list of
// codes that its first rows hold whole.
int narrowest_unbroken_width(const GridModel& model, int column, const QFont& font);

// The text of a cell as it is drawn in `width`: cut with "…" when it does not fit, a list of codes after a whole code.
QString fitted_text(const QString& line, const QFontMetrics& metrics, int width);

}  // namespace zelmina
