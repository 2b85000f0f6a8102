// How the report builder reads a layout workbook, whose column A marks the rows and never reaches the report.

#include "output/report_builder.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// The head and end marks are sought down to row 100, the detail mark down to row 50. A head
// further down still leaves one row to try: a head in row 60 gives the range 61 to 61.
constexpr int last_marked_row = 100, last_detail_row = 50;

class LayoutCells {
public:
    explicit LayoutCells(const Sheet& sheet) : cells_(sheet.read(sheet.used_range())) {}

    // Rows and columns count from 1. Beyond the block the answer is a null value, which is what
    // ends the run of columns in read_layout().
    Value at(std::size_t row, std::size_t column) const {
        return row <= cells_.size() && column <= cells_[row - 1].size() ? cells_[row - 1][column - 1] : Value();
    }
    QString text(int row, int column) const { return at(row, column).to_string(); }
    bool is_marked(int row, QStringView mark) const { return text(row, 1).toUpper() == mark; }

    int marked_row(QStringView mark, int first, int last, const QString& complaint) const {
        for (int row = first; row <= last; ++row) {
            if (is_marked(row, mark)) return row;
        }
        throw Error(complaint);
    }

private:
    CellBlock cells_;
};

// A text with "$" is an expression over the first row of the data.
Value worked_out(const Value& value, Table data, const Names& names) {
    if (value.kind() != Value::Kind::text || !value.to_string().contains(u'$')) return value;
    // The blank row gives front() something to return when the report has no data.
    if (data.empty()) data.append();
    const Value result = Expression(value.to_string().remove(u'$').trimmed()).evaluate(data.front(), names);
    return result.kind() == Value::Kind::text ? rtrim(result.to_string()) : result;
}

e_report::FreeValue free_value(const Value& value, const CellStyle& style, e_report::Place row, int column) {
    return {.row = row,
            .column = {column},
            .value = value,
            .font = {.name = style.font.name, .size = style.font.size, .bold = style.font.bold},
            .shrink = *style.shrink,
            .wrap = *style.wrap};
}

// One below the detail row follows the table; the others stay where they are.
e_report::Picture placed(SheetPicture image, const Sheet& layout, int detail) {
    // Measured from column B, since column A is dropped; a picture that begins in column A moves
    // to the left edge.
    image.left = std::max(image.left - layout.column_left(2), 0.0);
    if (image.row <= detail) return {.image = image};
    image.top = 0;
    // With the detail mark in row 12, a picture in row 17 gets row 2 after the table, and those in
    // rows 13 to 16 get row 1.
    return {.row = {std::max(1, image.row - detail - 3), true}, .image = image};
}

}  // namespace

// The data and names must be set beforehand, because captions and free values with "$" are worked
// out here against data_ and names_. Columns are added before the end mark is sought, so a layout
// without that mark throws with the columns already added.
void e_report::read_layout(const QString& path) {
    if (!file_exists(path)) throw Error("Не найден шаблон " + path + " ...");
    const Workbook book = Workbook::open(path);
    const Sheet sheet = book.sheet(1);
    const LayoutCells cells(sheet);
    const auto value = [&](int row, int column) { return worked_out(cells.at(row, column), data_, names_); };

    const int head = cells.marked_row(u"PGHEAD", 1, last_marked_row, "Не найден заголовок страницы !!!");
    const int detail =
        cells.marked_row(u"DETAL", head + 1, std::max(head + 1, last_detail_row), "Не найдена полоса detal !!!");
    // The first empty head cell ends the table, so captions to the right of a gap are not read.
    // The detail row names the field, a value in the next row asks for a total, and the row after
    // that holds a formula.
    for (int column = 2; !cells.at(head, column).is_null(); ++column) {
        const QString formula = cells.text(detail + 2, column).trimmed();
        add_column({.name = cells.text(detail, column),
                    .caption = value(head, column).to_string(),
                    .width = sheet.column_width(column),
                    .rotation = *sheet.style(head, column).rotation,
                    .summed = !cells.at(detail + 1, column).is_null(),
                    .formula = formula.isEmpty() ? formula : u'=' + formula,
                    .format = *sheet.style(detail, column).number_format});
    }
    if (columns_.empty()) throw Error("В шаблоне не обнаружено колонок !!!");
    const int end = cells.marked_row(u"END", detail + 3, last_marked_row, "Не найдена граница отчета !!!");

    for (int row = 1; row <= end; ++row) {
        if (row >= head && row <= detail + 2) continue;
        // With the detail mark in row 12, a text in row 15 becomes row 1 after the table. The end
        // row itself is still read.
        const Place place = row < head ? Place{row} : Place{row - detail - 2, true};
        for (int column = 2; column <= int(columns_.size()) + 1; ++column) {
            if (cells.at(row, column).is_null()) continue;
            add_value(free_value(value(row, column), sheet.style(row, column), place, column - 1));
        }
    }
    // Group rows must follow the head without a gap; the first row with another mark ends them.
    for (int row = head + 1; cells.is_marked(row, u"GROUP"); ++row) {
        const CellStyle style = sheet.style(row, 2);
        add_group({cells.text(row, 2), cells.text(row, 3), *style.fill, style.font});
    }
    for (const SheetPicture& image : sheet.pictures()) add_picture(placed(image, sheet, detail));

    title_height = head - 1;
    landscape = sheet.is_landscape();
    sheet_name = sheet.name();
    pgtitle_height = sheet.row_height(head);
}

}  // namespace zelmina
