#pragma once

// A list of line codes kept as text in a scheme or a mapping: "010,020-040", "010020-040", "110,-120".

#include <QString>
#include <optional>
#include <vector>

namespace zelmina {

// The lines that a text names, compared as numbers: "11" is not line 110, and "011" is line 11. Codes are parted by
// anything but digits, or follow each other with exactly `code_width` digits each; a minus sign before a code
// subtracts it, or reverses the sign on that line.
struct LineList {
    std::vector<int> added = {}, subtracted = {};

    static LineList parse(const QString& text, int code_width = 3);
    // The lines of an earlier report that a line takes its opening figures from. A text no longer than a code is one
    // line, by its number; a longer one is a list in which only the code after the first minus is subtracted, and
    // every other code added, whatever stands before it.
    static LineList of_earlier_report(const QString& text, int code_width = 3);

    bool empty() const { return added.empty() && subtracted.empty(); }
    bool names(int line) const { return sign_on(line).has_value(); }
    // -1 where the list names the line with a minus, 1 where without; none where it does not name it.
    std::optional<int> sign_on(int line) const;
};

}  // namespace zelmina
