#pragma once

#include "platform/workbook.h"
#include "reports/engine/printout.h"

namespace zelmina {

// Draws the blocks of an official form on a sheet, each below the one before. The columns are those of its table;
// all else is laid over them with merged cells.
class FormSheet {
public:
    // A line of the requisites: words on the left, and a code in the box on the right.
    struct Requisite {
        QString words = {};
        QString code_name = {};
        QString code = {};
    };

    struct Signature {
        QString title;
        QString name;
        QString usual_title = {};  // what a placeholder of a title usually becomes, for the height of its row
    };

    // The first `key_columns` name and code the lines: they are printed on every page of a table too wide for one.
    FormSheet(Sheet sheet, std::vector<int> widths, int key_columns = 0);

    void title(const QString& text, double size);
    void words(const QString& text, double height = 0);
    void requisites(const QString& date, const std::vector<Requisite>& lines);
    // Its captions, the room for its rows and the format line of its totals.
    void table(const std::vector<PrintColumn>& columns, const QString& table_name, int format_line);
    void signatures(const std::vector<Signature>& signers);
    void finish() const;

    static int width_of(const PrintColumn& column);

private:
    int columns() const { return int(widths_.size()); }
    // Those over which the words across the sheet stand: all, or those of the first page of a wide table.
    int page_columns() const { return page_columns_; }
    // Those over which a centred line stands. A table too wide for one page repeats its first columns on every page,
    // with the part of each line that stands over them: the title, the date and the headings keep to those columns
    // then, so that every page carries them whole instead of a piece cut out of their middle.
    int centred_columns() const { return page_.repeated_column > 0 ? page_.repeated_columns : page_columns(); }
    int width(int first, int last) const;
    int column_at(double share, int first, int last) const;
    CellRange across(int first, int last) const { return {row_, first, 1, last - first + 1}; }
    void put(const CellRange& range, const QString& text, const CellStyle& style) const;
    void end_row(double height);
    void captions(const std::vector<PrintColumn>& columns);

    Sheet sheet_;
    std::vector<int> widths_;
    int row_ = 1;
    int page_columns_ = 0;
    PageSetup page_{.side_margin = 28, .top_margin = 40, .bottom_margin = 28};
};

}  // namespace zelmina
