#pragma once

// Which target articles of the execution report (0503127, or 0503117 for the budget itself) the explanatory note's
// attachments carry amounts for, and under which code. The attachments fill themselves by these rules, and a check
// that sets an attachment beside its execution report takes the report's articles by the same rules.

#include <QString>
#include <optional>

#include "table/lookup.h"

namespace zelmina {

// 0503162 carries the plan and execution of the articles that `statya` marks federal, each under its own code.
// While no article is marked, its lines are made for every article but carry no amounts.
class FederalArticles {
public:
    explicit FederalArticles(Table statya);

    bool any_marked() const { return !marked_.table().empty(); }
    // Whether the form carries the amounts of this article.
    bool carries_amounts_of(QStringView cst) const;

private:
    Lookup marked_;
};

// The programme of a target article: its first five characters and "00000".
QString programme_of(QStringView cst);

// 0503166 sums the articles of each programme that `statya1` marks into one line under the programme's code.
class MarkedProgrammes {
public:
    explicit MarkedProgrammes(Table statya1);

    // The marked programme's row of `statya1` under which the form carries this article, if any.
    std::optional<ConstRow> programme_carrying(QStringView cst) const;

private:
    Lookup marked_;
};

}  // namespace zelmina
