#pragma once

#include "storage/year_folder.h"

namespace zelmina {

// The layouts that users have made for the reports of one table: `katal.dbf` and the workbooks beside it, in the
// folder `ze_exl` that the stations of a working folder share.
class LayoutCatalogue {
public:
    static constexpr TextColumn imf{u"imf"};        // имя файла: the table
    static constexpr IntColumn fnom{u"fnom"};       // its number in the table's list
    static constexpr TextColumn im{u"im"};          // имя: the title
    static constexpr TextColumn cshabl{u"cshabl"};  // шаблон: the workbook's stem

    // A table that is not yet listed gets its first entry, under this title.
    LayoutCatalogue(const QString& work_dir, const QString& table, const QString& title);

    Table entries() const;
    // The entries of other tables stay as they are.
    void save(const Table& entries);

    // Empty when the entry names no workbook.
    QString layout_path(ConstRow entry) const;

private:
    Selection own_entries() const;

    YearFolder folder_;
    QString table_;
};

}  // namespace zelmina
