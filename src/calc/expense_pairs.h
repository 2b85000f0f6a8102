#pragma once

#include <QSet>

#include "base/dialogs.h"
#include "table/table.h"

namespace zelmina {

class YearFolder;

// Which expense kinds go with which subsections. A subsection that `pril6` does not list takes every kind.
class SectionKinds {
public:
    SectionKinds(const YearFolder& folder, const Table& pril6);

    // An expense code of 20 characters.
    bool admits(const QString& code) const;
    bool admits(const QString& section, const QString& kind) const;

private:
    QSet<QString> pairs_, unlisted_sections_;
};

// What the user has to do first, when the year folder has no `pril6` or an empty one.
std::optional<Message> lack_of_section_kinds(const YearFolder& folder);

}  // namespace zelmina
