#pragma once

// What the dictionary `pril5` admits: pairs of an expense kind and a KOSGU. A pair is read from one of its kind
// columns: `vid`, the kind under which cash is paid, or `vid110`, the kind where no cash moves.
//
//     const ExpenseKosguPairs paid(folder.read(u"pril5"), col::vid);
//     if (!paid.admits(slice(kod, 18, 3), kosgu)) ...

#include <set>

#include "table/table.h"

namespace zelmina {

class ExpenseKosguPairs {
public:
    // The rows without a kind in that column admit nothing.
    ExpenseKosguPairs(const Table& pril5, const TextColumn& kind);

    // Codes compare trimmed.
    bool admits(QStringView kind, QStringView kosgu) const;
    // The kinds admitted with any of these KOSGU.
    QSet<QString> kinds_of(const QStringList& kosgu) const;

private:
    std::set<std::pair<QString, QString>> pairs_;  // kind, KOSGU
};

}  // namespace zelmina
