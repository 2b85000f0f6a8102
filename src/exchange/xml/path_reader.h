#pragma once

// Reads the elements that a path of steps leads to into a table: every child of the element reached is a
// row, and each field takes the value of a named attribute of that child.
//
//     PathReading reading{.file = path, .path = {{"Report"}, {"Form", {{"Code", "1"}}}},
//                         .fields = {{"Code", ColumnName(u"kod"), 'C', 20}, {"Sum", ColumnName(u"c3"), 'N', 20, 2}}};
//     write_dbf(target, read_by_path(reading));

#include "table/table.h"

namespace zelmina {

struct PathStep {
    QString element;                                           // the child's name, letter case counting
    std::vector<std::pair<QString, QString>> attributes = {};  // that the child must carry, with these values
};

struct PathField {
    QString attribute;  // of a row's element, letter case counting; a row without it reads "0"
    ColumnName name;
    char type = 'C';  // 'N' or 'C'
    int width = 10;
    int decimals = 0;

    // "20.2" is a width of 20 with 2 decimals, "8" a width of 8 without.
    static std::pair<int, int> width_of(const QString& length);
};

struct PathReading {
    QString file;
    std::vector<PathStep> path;  // from the root's children down; the root itself is not matched
    std::vector<PathField> fields;
};

// "c1 N(20,2), c2 C(50)", or with `names_only` "c1, c2".
QString field_list(const std::vector<PathField>& fields, bool names_only = false);

// The whole reading or an error: a step that finds no child, an element reached that holds text or a comment
// beside its rows, a field of another type than N or C, a value that is not a number for an N field, or one that
// its field is too narrow for (a text is never cut), named in the message. A comma reads as the decimal point.
Table read_by_path(const PathReading& reading);

}  // namespace zelmina
