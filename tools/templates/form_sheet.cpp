#include "templates/form_sheet.h"

#include <numeric>

#include <QRegularExpression>

namespace zelmina {
namespace {

using Across = CellStyle::Across;
using Down = CellStyle::Down;
using Kind = PrintColumn::Kind;

constexpr double font_size = 8, line_height = 10.5;
constexpr int code_box_width = 13, narrowest_page = 95, widest_portrait = 125;
// Wider than this a landscape page would shrink the figures past reading, so the table goes on over more pages.
constexpr int widest_landscape = 240;

// Merged cells do not find their own height, so it is estimated. `width` is in digits of a 10-point font.
double height_of(const QString& text, int width, double size = font_size) {
    const int room = std::max(int(width * 8.6 / size), 1);
    int lines = 1, used = -1;
    for (const QString& word : text.split(u' ')) {
        const bool breaks = used > 0 && used + 1 + word.size() > room;
        used = int(word.size()) + (breaks ? 0 : used + 1);
        lines += breaks + (used - 1) / room;
        used = (used - 1) % room + 1;
    }
    return lines * line_height * size / font_size + 3;
}

// Empty for a column that stands under no upper caption.
QString upper_caption(const PrintColumn& column) {
    return column.caption.contains(u'|') ? column.caption.section(u'|', 0, 0) : QString();
}

CellStyle cell_style(const PrintColumn& column) {
    if (column.kind == Kind::name) return {.across = Across::left, .wrap = true};
    if (column.kind == Kind::code) return {.across = Across::centre, .wrap = false, .shrink = true};
    if (column.kind == Kind::codes) return {.across = Across::centre, .wrap = true};
    // Thousands may be printed with more than two decimals.
    return {.across = Across::right, .shrink = true, .number_format = "#,##0.00###"};
}

}  // namespace

int FormSheet::width_of(const PrintColumn& column) {
    if (column.width > 0) return column.width;
    return column.kind == Kind::name ? 42 : column.kind == Kind::code || column.kind == Kind::codes ? 12 : 15;
}

FormSheet::FormSheet(Sheet sheet, std::vector<int> widths, int key_columns)
    : sheet_(std::move(sheet)), widths_(std::move(widths)) {
    if (columns() < 3) widths_.resize(3, code_box_width);
    widths_.back() = std::max(widths_.back(), code_box_width);
    // What the page has to spare widens the widest column but the last: that one holds the box of codes beside the
    // requisites, and widened it would leave the organisation's and the budget's names the room of a narrow column.
    *std::ranges::max_element(widths_.begin(), widths_.end() - 1) += std::max(narrowest_page - width(1, columns()), 0);
    for (int column = 1; column <= columns(); ++column) sheet_.set_column_width(column, widths_[column - 1]);
    const int whole = width(1, columns());
    page_.landscape = whole > widest_portrait;
    page_columns_ = columns();
    key_columns = std::clamp(key_columns, 0, columns() - 1);
    if (whole <= widest_landscape || key_columns == 0) return;

    // Each page repeats the names and codes of the lines beside its share of the figures. What is written across the
    // sheet, the requisites and the signatures, keeps to the columns of the first page; the centred lines keep to
    // those that every page repeats (centred_columns()).
    const int keys = width(1, key_columns), share = widest_landscape - keys;
    page_.pages_wide = (whole - keys + share - 1) / share;
    page_.repeated_column = 1;
    page_.repeated_columns = key_columns;
    const int first_page = keys + (whole - keys) / page_.pages_wide;
    while (page_columns_ > key_columns + 1 && width(1, page_columns_) > first_page) --page_columns_;
}

int FormSheet::width(int first, int last) const {
    return std::accumulate(widths_.begin() + first - 1, widths_.begin() + last, 0);
}

// The one of these columns that ends nearest to this share of the page.
int FormSheet::column_at(double share, int first, int last) const {
    const auto miss = [&](int column) { return std::abs(width(1, column) - share * width(1, page_columns())); };
    while (first < last && miss(first + 1) < miss(first)) ++first;
    return first;
}

void FormSheet::put(const CellRange& range, const QString& text, const CellStyle& style) const {
    CellStyle whole = style;
    whole.font.size = style.font.size.value_or(font_size);
    sheet_.write(range.row, range.column, {{text}});
    sheet_.set_style({range}, whole);
    sheet_.merge(range);
}

void FormSheet::end_row(double height) {
    sheet_.set_row_height(row_++, height);
}

void FormSheet::title(const QString& text, double size) {
    put(across(1, centred_columns()), text,
        {.font = {.size = size, .bold = true}, .across = Across::centre, .down = Down::bottom, .wrap = true});
    end_row(height_of(text, width(1, centred_columns()), size * 1.1) + 6);
}

void FormSheet::words(const QString& text, double height) {
    put(across(1, page_columns()), text, {.down = Down::top, .wrap = true});
    end_row(std::max(height, height_of(text, width(1, page_columns()))));
}

void FormSheet::requisites(const QString& date, const std::vector<Requisite>& lines) {
    const int box = page_columns();
    int names = box - 1;
    while (names > 2 && width(names, box - 1) < code_box_width) --names;
    const CellStyle boxed{.across = Across::centre, .shrink = true, .borders = CellStyle::Line::thin};

    put(across(1, std::min(box - 1, centred_columns())), date, {.font = {.size = 9}, .across = Across::centre});
    put(across(box, box), "КОДЫ", boxed);
    end_row(line_height + 4);
    for (const Requisite& line : lines) {
        put(across(1, names - 1), line.words, {.wrap = true});
        put(across(names, box - 1), line.code_name + u' ', {.across = Across::right, .shrink = true});
        put(across(box, box), line.code, boxed);
        // Room is left for an organisation's long name, its founder's and that of the body exercising the founder's
        // powers, and for the long name of a kind of financial support.
        const QString widest = QString(line.words)
                                   .replace("<TEXT1>", QString("имя ").repeated(25))
                                   .replace("<TEXT15>", QString("имя ").repeated(25))
                                   .replace("<TEXT16>", QString("имя ").repeated(25))
                                   .replace("<TEXT2>", QString("вид ").repeated(17));
        end_row(height_of(widest, width(1, names - 1)));
    }
}

void FormSheet::captions(const std::vector<PrintColumn>& printed) {
    const CellStyle style{
        .across = Across::centre, .down = Down::centre, .wrap = true, .borders = CellStyle::Line::thin};
    const int count = int(printed.size());
    const int levels = std::ranges::all_of(printed, &QString::isEmpty, upper_caption) ? 1 : 2;
    double upper_height = 0, lower_height = 0, whole_height = 0;
    for (int column = 1, last = 0; column <= count; ++column) {
        const QString upper = upper_caption(printed[column - 1]), own = printed[column - 1].caption.section(u'|', -1);
        const int below = upper.isEmpty() ? 0 : 1;
        put({row_ + below, column, levels - below}, own, style);
        double& height = below ? lower_height : whole_height;
        height = std::max(height, height_of(own, widths_[column - 1]));
        if (upper.isEmpty() || column <= last) continue;

        for (last = column; last < count && upper_caption(printed[last]) == upper;) ++last;
        put(across(column, last), upper, style);
        // A caption that the print fills with a name is given the room of a long one.
        const QString widest = QString(upper).replace(QRegularExpression("<TEXT\\d+>"), QString("имя ").repeated(15));
        upper_height = std::max(upper_height, height_of(widest, width(column, last)));
    }
    page_.repeated_row = row_;
    page_.repeated_rows = levels + 1;
    if (levels == 2) end_row(upper_height);
    end_row(std::max(lower_height, whole_height - upper_height));

    std::vector<Value> numbers;
    for (int column = 1; column <= count; ++column) {
        const int official = printed[column - 1].number;
        numbers.push_back(official > 0 ? official : column);
    }
    sheet_.write(row_, 1, {numbers});
    sheet_.set_style({across(1, count)},
                     {.font = {.size = font_size}, .across = Across::centre, .borders = CellStyle::Line::thin});
    end_row(line_height + 2);
}

// Three rows for the table, then the format line between its two spare rows.
void FormSheet::table(const std::vector<PrintColumn>& printed, const QString& table_name, int format_line) {
    captions(printed);
    const int spare = row_ + 3, totals = spare + 1, count = int(printed.size());
    QStringList fields;
    for (const PrintColumn& column : printed) {
        fields << column.field.name();
        sheet_.set_style({{row_, int(fields.size()), 3}, {totals, int(fields.size())}}, cell_style(column));
    }
    sheet_.set_style({{row_, 1, 3, count}, {totals, 1, 1, count}}, {.font = {.size = font_size}});
    // A table of one or two lines leaves no empty lines drawn below it.
    sheet_.set_style({{row_, 1, 1, count}, {totals, 1, 1, count}}, {.borders = CellStyle::Line::thin});
    sheet_.border_when_filled({row_ + 1, 1, 2, count});
    sheet_.set_style({{totals, 1, 1, count}}, {.font = {.bold = true}});

    fields << u"formatline*%1 AS formatline"_s.arg(format_line);
    sheet_.write(row_, 1, {{QString("<TableName>=" + table_name)}});
    sheet_.write(spare, 1, {{QString("<TablePole>=" + fields.join(", "))}, {u"<FormatLine%1>"_s.arg(format_line)}});
    row_ = totals + 2;
}

void FormSheet::signatures(const std::vector<Signature>& signers) {
    // A title, such as that of the head of the financial and economic service, needs room too.
    int titles = column_at(0.3, 1, page_columns() - 2);
    while (titles < page_columns() - 2 && width(1, titles) < 2 * code_box_width) ++titles;
    int strokes = column_at(0.5, titles + 1, page_columns() - 1);
    while (strokes < page_columns() - 1 && width(titles + 1, strokes) < code_box_width) ++strokes;
    // A name and the words under it need room, however narrow the columns that they fall on.
    int names = column_at(0.8, strokes + 1, page_columns());
    while (names < page_columns() && width(strokes + 1, names) < 2 * code_box_width) ++names;
    const CellStyle hint{.font = {.size = 7}, .across = Across::centre, .down = Down::top, .shrink = true};
    for (const Signature& signer : signers) {
        put(across(1, titles), signer.title, {.wrap = true});
        put(across(titles + 1, strokes), QString(std::min(width(titles + 1, strokes), 28), u'_'),
            {.across = Across::centre});
        put(across(strokes + 1, names), signer.name,
            {.across = Across::centre, .shrink = true, .bottom_line = CellStyle::Line::thin});
        const QString& usual = signer.usual_title.isEmpty() ? signer.title : signer.usual_title;
        end_row(std::max(2 * line_height + 2, height_of(usual, width(1, titles))));
        put(across(titles + 1, strokes), "(подпись)", hint);
        put(across(strokes + 1, names), "(расшифровка подписи)", hint);
        end_row(line_height);
    }
    words("<TEXT12>");
}

void FormSheet::finish() const {
    sheet_.set_page(page_);
}

}  // namespace zelmina
