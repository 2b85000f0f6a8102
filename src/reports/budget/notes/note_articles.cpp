/*
 * Looks up whether an article, or its programme, has a row flagged `voc_fed` in a classifier
 * table; the lookups are built once, in the constructors.
 */
#include "reports/budget/notes/note_articles.h"

#include "app/row_terms.h"
#include "base/text.h"
#include "calc/columns.h"

namespace zelmina {
namespace {

constexpr FlagColumn voc_fed{u"voc_fed"};  // of `statya` and `statya1`: reported in the attachment

Lookup marked_rows(const Table& classifier) {
    // Keys are trimmed here and in both searches, so padding on either side cannot hide a match.
    return Lookup(classifier.filter(equals(voc_fed, true)), [](ConstRow row) { return row[col::cst].trimmed(); });
}

}  // namespace

FederalArticles::FederalArticles(Table statya) : marked_(marked_rows(statya)) {}

bool FederalArticles::carries_amounts_of(QStringView cst) const {
    return marked_.contains({cst.trimmed().toString()});
}

// Article 0123456789 belongs to programme 0123400000.
QString programme_of(QStringView cst) {
    return slice(cst, 1, 5) + u"00000"_s;
}

MarkedProgrammes::MarkedProgrammes(Table statya1) : marked_(marked_rows(statya1)) {}

std::optional<ConstRow> MarkedProgrammes::programme_carrying(QStringView cst) const {
    return marked_.find({programme_of(cst).trimmed()});
}

}  // namespace zelmina
