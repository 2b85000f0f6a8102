#pragma once

// How a line of the scheme of 0503387 names the codes it takes: lists of codes, or a condition written in their place.

#include <optional>

#include <QStringList>

#include "expr/expression.h"

namespace zelmina {

// A list of the scheme: codes parted by commas, semicolons or blanks.
QStringList list_of(const QString& text);

// Whether a row's code meets a line's list, or the condition that the line writes in its place. The condition
// begins with its own conjunction ("and subs(rasd,1,2)='01'"), as it is joined to the others.
class LineTest {
public:
    LineTest(const QString& list, const QString& condition);
    LineTest(const QStringList& list, const QString& condition) : LineTest(list.join(u','), condition) {}

    bool empty() const { return list_.isEmpty() && !condition_; }
    bool holds(ConstRow row, const TextColumn& code) const;

private:
    QStringList list_;
    std::optional<Expression> condition_;
};

}  // namespace zelmina
