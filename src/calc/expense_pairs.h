#pragma once

#include <QSet>

#include "table/table.h"

namespace zelmina {

class YearFolder;

// Which expense kinds go with which subsections. A subsection that `pril6` does not list takes every kind.
class SectionKinds {
public:
    SectionKinds(const YearFolder& folder, const Table& pril6);

    // An expense code of 20 characters.
    bool admits(const QString& code) const;

private:
    QSet<QString> pairs_, unlisted_sections_;
};

}  // namespace zelmina
