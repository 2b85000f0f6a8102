#pragma once

#include "storage/year_folder.h"

namespace zelmina {

// The tables of a year folder that is about to be made.
class YearContent {
public:
    // The starter tables, with the year in their settings.
    explicit YearContent(int year);

    Table& operator[](QStringView table);

    // Names the folder of the year before in the settings.
    void set_last_year(const QString& path);

    // Every table is left with its fields and no rows.
    void drop_rows();

    // Creates the folder with its container and tables.
    void write(const QString& path) const;

private:
    std::vector<NewTable> tables_;
};

}  // namespace zelmina
