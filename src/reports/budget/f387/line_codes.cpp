/*
 * Splits a scheme list into codes and tests a row's code against it; a written condition overrides
 * the list, and an empty list admits every row.
 */
#include "reports/budget/f387/line_codes.h"

#include <QRegularExpression>

namespace zelmina {

QStringList list_of(const QString& text) {
    static const QRegularExpression parts(u"[,; ]+"_s);
    return text.split(parts, Qt::SkipEmptyParts);
}

// The prefix gives the condition's leading conjunction a left operand: ".T. and ...".
LineTest::LineTest(const QString& list, const QString& condition)
    : list_(list_of(list)),
      condition_(condition.trimmed().isEmpty() ? std::nullopt
                                               : std::optional(Expression(".T. " + condition.trimmed()))) {}

bool LineTest::holds(ConstRow row, const TextColumn& code) const {
    if (condition_) return condition_->holds(row);
    return list_.isEmpty() || list_.contains(row[code].trimmed());
}

}  // namespace zelmina
