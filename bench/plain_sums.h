#pragma once

// The limit of reading postings: a plain loop that decodes the columns of each record of a .dbf straight from its
// bytes and sums the amounts by key, with nothing of the program in between.

#include <QStringList>

namespace zelmina::bench {

// The groups of the file's records by the key columns, each as its key texts and then the sum, joined by '|', and
// sorted. The other columns are decoded too, as a reader would. Names are in lower case; the amount has two decimals.
QStringList plain_sums(const QString& path, const QStringList& key, const QStringList& others, const QString& amount);

// What two lists of groups are compared by: their number and a hash of their lines.
QString digest_of(QStringList groups);

}  // namespace zelmina::bench
