#include "calc/expense_pairs.h"

#include "base/text.h"
#include "storage/year_folder.h"

namespace zelmina {

SectionKinds::SectionKinds(const YearFolder& folder, const Table& pril6) {
    for (ConstRow section : folder.read(u"rasdel")) {
        if (!section[col::calc_mark] && section[col::rasd] != u"0000") unlisted_sections_.insert(section[col::rasd]);
    }
    for (ConstRow pair : pril6) {
        pairs_.insert(pair[col::rasd] + pair[col::vid]);
        unlisted_sections_.remove(pair[col::rasd]);
    }
}

bool SectionKinds::admits(const QString& code) const {
    const QString section = slice(code, 4, 4);
    return unlisted_sections_.contains(section) || pairs_.contains(section + slice(code, 18, 3));
}

}  // namespace zelmina
