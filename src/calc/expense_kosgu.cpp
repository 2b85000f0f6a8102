/*
 * Keeps the distinct pairs of kind and KOSGU from one kind column and answers queries in both
 * directions: whether a pair exists, and which kinds go with given articles.
 */
#include "calc/expense_kosgu.h"

namespace zelmina {

ExpenseKosguPairs::ExpenseKosguPairs(const Table& pril5, const TextColumn& kind) {
    for (ConstRow row : pril5) {
        const QString own = row[kind].trimmed();
        if (!own.isEmpty()) pairs_.insert({own, row[col::eco_st].trimmed()});
    }
}

bool ExpenseKosguPairs::admits(QStringView kind, QStringView kosgu) const {
    return pairs_.contains({kind.trimmed().toString(), kosgu.trimmed().toString()});
}

QSet<QString> ExpenseKosguPairs::kinds_of(const QStringList& kosgu) const {
    QSet<QString> kinds;
    for (const auto& [kind, article] : pairs_) {
        // The pairs are ordered by kind, so a search by article has to go through the whole set.
        if (kosgu.contains(article)) kinds.insert(kind);
    }
    return kinds;
}

}  // namespace zelmina
