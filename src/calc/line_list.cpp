/*
 * Turns text with the numbers of report lines into a list of added and a list of subtracted lines,
 * from which `sign_on` gives the sign of a line.
 */
#include "calc/line_list.h"

#include <QRegularExpression>
#include <algorithm>

namespace zelmina {

LineList LineList::parse(const QString& text, int code_width) {
    static const QRegularExpression item(R"((-?)\s*([0-9]+))");
    LineList list;
    for (const QRegularExpressionMatch& match : item.globalMatch(text)) {
        const QString digits = match.captured(2);
        // With a `code_width` of 3, "010020" splits into 10 and 20, while "1234" stays one number.
        // A minus reaches only the first code of its digits: "-010020" subtracts 10 and adds 20.
        const qsizetype step = digits.size() % code_width == 0 ? code_width : digits.size();
        for (qsizetype at = 0; at < digits.size(); at += step) {
            std::vector<int>& codes = at == 0 && match.capturedLength(1) > 0 ? list.subtracted : list.added;
            const int code = digits.mid(at, step).toInt();
            if (std::ranges::count(codes, code) == 0) codes.push_back(code);
        }
    }
    return list;
}

LineList LineList::of_earlier_report(const QString& text, int code_width) {
    QString rest = text.trimmed();
    if (rest.size() <= code_width) {
        bool number = false;
        const int line = rest.toInt(&number);
        return number && line > 0 ? LineList{.added = {line}} : LineList{};
    }
    LineList list;
    // Only the first minus subtracts. With a width of 3, "010-020-030" subtracts 20, and the other
    // minus becomes a comma, so 10 and 30 are added.
    if (const qsizetype minus = rest.indexOf(u'-'); minus >= 0) {
        const QString named = rest.mid(minus + 1, code_width);
        list.subtracted.push_back(named.toInt());
        rest.remove(u'-' + named);
    }
    list.added = parse(rest.replace(u'-', u','), code_width).added;
    return list;
}

std::optional<int> LineList::sign_on(int line) const {
    // A line that stands in both lists counts as subtracted.
    if (std::ranges::count(subtracted, line) > 0) return -1;
    if (std::ranges::count(added, line) > 0) return 1;
    return std::nullopt;
}

}  // namespace zelmina
