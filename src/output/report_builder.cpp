/*
 * Turns a table and its declared columns, groups, free values and pictures into a formatted sheet.
 * Drawing first lays the body out in memory as lines, each heading noting the sheet rows it adds
 * up; a line's index plus top_ is its sheet row, and the subtotals, styles and heights rest on
 * that. The plain cells are then written, followed by the formulas, the header row, the free
 * values and at last the pictures. That order matters: later steps write over earlier cells, and
 * pictures are placed by the final row heights.
 */
#include "output/report_builder.h"

#include <QRegularExpression>

#include "platform/cell_names.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

const QString usual_font = u"Arial Cyr"_s;

QString number_format(const QString& declared) {
    if (declared.isEmpty()) return "General";
    return declared == u"0.00" ? u"## ### ### ##0.00"_s : declared;
}

// A value among formulas, where an apostrophe marks a text.
QString as_entry(const Value& value) {
    // Only numbers stay bare: the text "007" goes in as "'007" and keeps its zeros, and an empty
    // value gives an empty entry.
    if (value.kind() == Value::Kind::number) return value.to_string();
    return value.is_empty() ? QString() : u'\'' + value.to_string();
}

// How many lines a text takes when wrapped at the words into a column of a width in characters. An office fits heights
// by its own font metrics, which differ between the one that writes the workbook and the one that shows it; so the
// rows are made at least as high as this count, worked out with a little room to spare, as a printed form is.
int wrapped_lines(const QString& text, double width, double letters_per_width) {
    // A width of 10 at 0.8 letters gives room for 8; the lower bound of 1 keeps the divisions
    // below from dividing by zero.
    const qsizetype room = std::max<qsizetype>(1, qsizetype(width * letters_per_width));
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        qsizetype used = 0;
        ++lines;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            qsizetype length = word.size();
            if (used > 0 && used + 1 + length <= room) {
                used += 1 + length;
                continue;
            }
            if (used > 0) ++lines;
            // A word longer than the line is broken where the line ends.
            lines += int((length - 1) / room);
            // With room for 8, a word of 20 letters adds 19 / 8 = 2 lines and leaves 19 % 8 + 1 =
            // 4 letters on the last; a word of exactly 8 adds none and fills its line.
            used = (length - 1) % room + 1;
        }
    }
    return lines;
}

constexpr double line_height = 13;                         // of a line of ten points, in points
constexpr double body_letters = 0.95, bold_letters = 0.8;  // letters of a line for each character of width

}  // namespace

// The body is laid out in memory, and then written a block at a time.
class e_report::Drawing {
public:
    // One title row puts the header in row 2 and the start of the body in row 3. The body is laid
    // out here, because the drawing methods need the number of lines.
    explicit Drawing(const e_report& report)
        : report_(report), width_(int(report.columns_.size())), top_(report.title_height + 2) {
        lay_out_body();
    }

    void draw_body(const Sheet& sheet) const {
        CellBlock block;
        for (const Line& line : lines_) block.push_back(line.cells);
        for (int column = 1; column <= width_; ++column) format_column(sheet, column);
        sheet.write(top_, 1, block);
        // Columns with totals or formulas are written again as a whole, over the plain cells.
        for (int column = 1; column <= width_; ++column) write_formulas(sheet, column);
        if (lines_.empty()) return;

        sheet.set_style({{top_, 1, int(lines_.size()), width_}}, {.borders = CellStyle::Line::thin});
        // The total has no group of its own and borrows the defaults of Group, so it is grey and
        // bold, here in 12 points.
        format_headings(sheet, total_level, {.font = {.size = 12}});
        for (int level = 0; const Group& group : report_.groups_) format_headings(sheet, level++, group);
    }

    void draw_header_row(const Sheet& sheet) const {
        const int row = top_ - 1;
        std::vector<Value> captions;
        for (const Column& column : report_.columns_) {
            captions.push_back(column.caption);
            if (column.rotation == 0 && column.fill == no_colour) continue;
            sheet.set_style({{row, int(captions.size())}}, {.rotation = column.rotation, .fill = column.fill});
        }
        sheet.write(row, 1, {captions});
        sheet.set_style({{row, 1, 1, width_}}, {.font = {.bold = true},
                                                .across = CellStyle::Across::centre,
                                                .down = CellStyle::Down::centre,
                                                .wrap = true,
                                                .borders = CellStyle::Line::medium});
        int lines = 1;
        for (const Column& column : report_.columns_) {
            // Rotated captions are left out of the count, as the width of the column is not what
            // they run along.
            if (column.rotation == 0)
                lines = std::max(lines, wrapped_lines(column.caption, column.width, bold_letters));
        }
        // Four lines need 4 * 13 + 4 = 56 points and beat the default 50; three need 43 and leave
        // it.
        sheet.set_row_height(row, std::max(report_.pgtitle_height, lines * line_height + 4));
    }

    void draw_values(const Sheet& sheet) const {
        for (const FreeValue& free : report_.values_) {
            const int row = row_of(free.row), column = column_of(free.column);
            sheet.write(row, column, {{free.value}});
            sheet.set_style({{row, column}}, {.font = free.font, .wrap = free.wrap, .shrink = free.shrink});
            // The header row is spared, as fitting could undo the height set by draw_header_row.
            if (row != top_ - 1) sheet.fit_rows(row, 1);
        }
        if (lines_.empty()) return;
        sheet.set_style({{top_, 1, int(lines_.size()), width_}}, {.down = CellStyle::Down::top, .wrap = true});
        sheet.fit_rows(top_, int(lines_.size()));
        std::vector<double> heights;
        for (const Line& line : lines_) {
            int lines = 1;
            for (std::size_t column = 0; column < line.cells.size(); ++column) {
                const Value& cell = line.cells[column];
                if (cell.kind() != Value::Kind::text || report_.columns_[column].hidden) continue;
                lines = std::max(lines, wrapped_lines(rtrim(cell.to_string()), report_.columns_[column].width,
                                                      line.level == data_level ? body_letters : bold_letters));
            }
            // Three lines ask for 3 * 13 + 2 = 41 points; 0 asks for nothing, so a row of one line
            // keeps its fitted height.
            heights.push_back(lines > 1 ? lines * line_height + 2 : 0);
        }
        sheet.raise_rows(top_, heights);
    }

    void draw_pictures(const Sheet& sheet, Progress& progress) const {
        for (auto [row, column, image] : report_.pictures_) {
            image.file = resolve_path(image.file.trimmed());
            if (!file_exists(image.file)) continue;
            progress.step("Вставляю " + image.file + " ...");
            image.top += sheet.row_top(row_of(row));
            image.left += sheet.column_left(column_of(column));
            sheet.add_picture(image);
        }
    }

private:
    // Below zero, to stay apart from the groups, whose levels count from 0.
    static constexpr int data_level = -1, total_level = -2;

    struct Line {
        std::vector<Value> cells;
        int level = data_level;
        std::vector<int> addends = {};  // sheet rows
    };

    // With the body in rows 3 to 7, number 1 from the last means row 8, and number 0 the last row
    // itself.
    int row_of(Place place) const { return place.number + (place.from_last ? top_ + int(lines_.size()) - 1 : 0); }
    int column_of(Place place) const { return place.number + (place.from_last ? width_ : 0); }
    int next_row() const { return top_ + int(lines_.size()); }

    Line heading(const Value& text, int level) const {
        Line line{std::vector<Value>(width_), level};
        line.cells[0] = text.kind() == Value::Kind::text ? rtrim(text.to_string()) : text;
        return line;
    }

    // Walks the rows once, opening a heading wherever a key changes. With the body from row 3, two
    // rows under one key and one under the next give headings in rows 3 and 6, data in 4, 5 and 7,
    // and, if a column is summed, a total in row 8 whose addends are 3 and 6.
    void lay_out_body() {
        std::vector<std::optional<std::size_t>> fields;
        for (const Column& column : report_.columns_) {
            const bool is_field = column.name.contains(u'*');
            // Stays empty for a computed column, which write_formulas fills later, as well as for
            // a field that the data lack.
            fields.push_back(is_field ? report_.data_.find_column(ColumnName(plain_name(column))) : std::nullopt);
        }
        struct Level {
            Expression header, key;
            std::optional<Value> last_key = {};
            std::size_t line = 0;
        };
        std::vector<Level> levels;
        for (const Group& group : report_.groups_) levels.push_back({Expression(group.header), Expression(group.key)});

        Line total = heading("ИТОГО", total_level);
        for (ConstRow row : report_.data_) {
            Line* outer = &total;
            bool starts = false;
            for (int number = 0; Level & level : levels) {
                const Value key = level.key.evaluate(row, report_.names_);
                // Once an outer key has changed, `starts` stays true for the levels within, so
                // city 1 of region B gets its own heading even right after city 1 of region A.
                starts = starts || !level.last_key || *level.last_key != key;
                if (starts) {
                    // Noted before the push, while next_row() is still the row that the heading
                    // will take. The push may also move the lines in memory, which is why `outer`
                    // is taken anew below.
                    outer->addends.push_back(next_row());
                    level.last_key = key;
                    level.line = lines_.size();
                    lines_.push_back(heading(level.header.evaluate(row, report_.names_), number));
                }
                outer = &lines_[level.line];
                ++number;
            }
            outer->addends.push_back(next_row());
            Line& line = lines_.emplace_back();
            for (const auto& field : fields) line.cells.push_back(field ? row.value(*field) : Value());
        }
        if (std::ranges::any_of(report_.columns_, &Column::summed)) lines_.push_back(total);
    }

    static QString plain_name(const Column& column) { return QString(column.name).remove(u'*').trimmed(); }

    // Whole names of columns become their cells in this row. Excel divides arguments by commas, the office does not.
    QString f_trans(const QString& formula, int row) const {
        // A quoted text is one token, and a word takes its opening bracket along, so neither
        // "plan" in quotes nor a function such as plan( is mistaken for the column plan.
        static const QRegularExpression token(R"("[^"]*"|\w+\(?|.)", QRegularExpression::UseUnicodePropertiesOption);
        QString result;
        for (const auto& match : token.globalMatch(formula)) {
            const auto named = std::ranges::find_if(report_.columns_, [&](const Column& column) {
                return plain_name(column).compare(match.capturedView(), Qt::CaseInsensitive) == 0;
            });
            // In row 5, with plan and fact as columns 2 and 3, "=plan-fact" becomes "=B5-C5".
            if (named != report_.columns_.end()) {
                result += cell_name(row, int(named - report_.columns_.begin()) + 1);
            } else {
                result += match.captured() == u"," ? u";"_s : match.captured();
            }
        }
        return result;
    }

    QString sum_formula(const Line& line, int column) const {
        if (line.addends.empty()) return "0";
        // The data rows of an innermost heading follow one another, so the first and the last
        // suffice. Over subheadings a range would count their data rows twice, so the headings'
        // own cells are added one by one.
        if (lines_[line.addends.front() - top_].level == data_level) {
            return u"=SUM(%1:%2)"_s.arg(cell_name(line.addends.front(), column),
                                        cell_name(line.addends.back(), column));
        }
        QString formula = "=";
        for (const int row : line.addends) formula += u'+' + cell_name(row, column);
        return formula;
    }

    void write_formulas(const Sheet& sheet, int number) const {
        const Column& column = report_.columns_[number - 1];
        if (!column.summed && column.formula.isEmpty()) return;
        std::vector<QStringList> entries;
        for (const Line& line : lines_) {
            if (line.level == data_level && !column.formula.isEmpty()) {
                // Each line adds one entry, so the count so far gives the row of this one.
                entries.push_back({f_trans(column.formula, top_ + int(entries.size()))});
            } else if (line.level != data_level && column.summed) {
                entries.push_back({sum_formula(line, number)});
            } else {
                entries.push_back({as_entry(line.cells[number - 1])});
            }
        }
        sheet.write_formulas(top_, number, entries);
    }

    void format_column(const Sheet& sheet, int number) const {
        const Column& column = report_.columns_[number - 1];
        sheet.set_column_width(number, column.width);
        if (column.hidden) sheet.hide_column(number);
        if (lines_.empty()) return;
        sheet.set_style({{top_, number, int(lines_.size())}},
                        {.fill = column.fill, .number_format = number_format(column.format)});
    }

    void format_headings(const Sheet& sheet, int level, const Group& look) const {
        CellRanges rows, texts;
        for (int row = top_; const Line& line : lines_) {
            if (line.level == level) {
                rows.push_back({row, 1, 1, width_});
                texts.push_back({row, 1});
            }
            ++row;
        }
        CellFont font = look.font;
        font.name = font.name.value_or(usual_font);
        font.bold = font.bold.value_or(true);
        // The whole row gets the common heading look; the first cell is then set over it with the
        // group's font, so this order must stay.
        sheet.set_style(rows, {.font = {.size = 10, .bold = true}, .fill = look.fill});
        sheet.set_style(texts, {.font = font});
    }

    const e_report& report_;
    int width_;
    int top_;  // the first row of the body
    std::vector<Line> lines_;
};

void e_report::add_column(Column column) {
    // An unnamed third column becomes "field3", a name that formulas can use.
    if (is_blank(column.name)) column.name = u"field%1"_s.arg(columns_.size() + 1);
    columns_.push_back(std::move(column));
}

Workbook e_report::make_report(Dialogs& dialogs) const {
    // Must precede Drawing, whose headings write to the first cell of a line even when the table
    // has no rows.
    if (columns_.empty()) throw Error("В текущей рабочей области нет открытых таблиц ...");
    Progress progress(dialogs, "Формирование отчета ");
    const Drawing drawing(*this);

    progress.step("Устанавливаю связь с Excel ...");
    const Workbook book = Workbook::create();
    const Sheet sheet = book.sheet(1);
    progress.step("Формирую шапку отчета ...");
    drawing.draw_body(sheet);
    progress.step("Создаю колонки отчета...");
    drawing.draw_header_row(sheet);

    progress.step("Настройка параметров страницы ...");
    sheet.set_name(sheet_name);
    sheet.set_page({.landscape = landscape,
                    .top_margin = 30,
                    .pages_tall = 300,
                    .repeated_row = title_height + 1,
                    .page_label = "Лист "});
    book.hide_grid();
    book.select(sheet, title_height + 2, 1);
    drawing.draw_values(sheet);
    // Pictures wait for draw_values, which changes the row heights that their positions are
    // measured by.
    drawing.draw_pictures(sheet, progress);
    return book;
}

}  // namespace zelmina
