#pragma once

#include "base/dialogs.h"
#include "expr/expression.h"
#include "platform/workbook.h"

namespace zelmina {

// The report builder: draws a table as a sheet with title rows, a header row that is printed on every page, group
// headers with subtotals, and a total row. The rows must come sorted by the keys of the groups.
//
//     e_report report(rows);
//     report.add_column({.name = "fact*", .caption = "Исполнено", .width = 15, .summed = true, .format = "0.00"});
//     report.add_value({.value = title, .font = {.bold = true}});
//     report.make_report(dialogs).save(path);
class e_report {
public:
    static constexpr int grey = 0xC0C0C0;

    struct Column {
        QString name;  // with "*" a field of the data, blank if there is none such; otherwise a computed column
        QString caption = {};
        double width = 10;
        int rotation = 0;  // of the caption
        bool summed = false;
        QString formula = {};  // in the names of columns: "=plan-fact"
        QString format = {};   // "0.00" stands for grouped thousands
        bool hidden = false;
        int fill = no_colour;
    };

    // Both expressions are over the fields of a row.
    struct Group {
        QString header;
        QString key;
        int fill = grey;
        CellFont font = {};  // by default bold, of 10 points
    };

    // A row or a column of the finished sheet; `from_last` counts on from the table's last one.
    struct Place {
        int number = 1;
        bool from_last = false;
    };

    struct FreeValue {
        Place row = {}, column = {};
        Value value;
        CellFont font = {};
        bool shrink = false, wrap = false;
    };

    // Its `left` and `top` count from the corner of the cell. A file that is missing is passed over.
    struct Picture {
        Place row = {}, column = {};
        SheetPicture image;
    };

    // `names` are what expressions may use besides the fields.
    explicit e_report(Table data, Names names = {}) : data_(std::move(data)), names_(std::move(names)) {}

    QString sheet_name = "Отчет";
    bool landscape = false;
    int title_height = 1;        // rows above the header row
    double pgtitle_height = 50;  // of the header row, in points

    void add_column(Column column);
    // Inside the levels declared before.
    void add_group(Group group) { groups_.push_back(std::move(group)); }
    void add_value(FreeValue value) { values_.push_back(std::move(value)); }
    void add_picture(Picture picture) { pictures_.push_back(std::move(picture)); }

    // Declares all of the above as a layout workbook describes it; see docs/templates.md. Throws when a mark is
    // missing.
    void read_layout(const QString& path);

    Workbook make_report(Dialogs& dialogs) const;

private:
    class Drawing;

    Table data_;
    Names names_;
    std::vector<Column> columns_;
    std::vector<Group> groups_;
    std::vector<FreeValue> values_;
    std::vector<Picture> pictures_;
};

}  // namespace zelmina
