#pragma once

#include <QStringList>

namespace zelmina {

// "Внимание!": up to three centred lines in a small window, which replaces an earlier one of the same name.
// The words of `par`, in any case: NOWAIT returns at once and leaves the window, without a button, on the screen;
// LEN fits its width to the longest line; MINI counts only the lines that are not empty for its height.
void vx_wait(const QStringList& lines, const QString& par = {}, const QString& wind_name = {});

}  // namespace zelmina
