/*
 * Turns a template workbook into a finished one: tags in its cells are replaced by texts and
 * dates, and a table is put where a table tag stands. ExportToExel() opens the template, hands it
 * to a Filling for one run and saves the result, so the setters have to be called before it.
 * Filling goes sheet by sheet and keeps its maps of format rows and table ends in step with the
 * rows it inserts and deletes. Format rows, page breaks, text formats and unwanted sheets are
 * dealt with after the tables.
 */
#include "output/template_filler.h"

#include <QRegularExpression>

#include <ranges>
#include <set>

#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr int table_room = 3;  // rows that a template keeps for its table

// A cell of the template that holds a text with "<".
struct TaggedCell {
    int row;
    int column;
    QString text;
};

// In the order in which tags are looked for: row by row, the top left cell last.
std::vector<TaggedCell> tagged_cells(const Sheet& sheet) {
    std::vector<TaggedCell> cells;
    const CellBlock block = sheet.read(sheet.used_range());
    for (std::size_t row = 0; row < block.size(); ++row) {
        for (std::size_t column = 0; column < block[row].size(); ++column) {
            const auto* text = block[row][column].get_if<QString>();
            if (text && text->contains(u'<')) cells.push_back({int(row + 1), int(column + 1), *text});
        }
    }
    if (!cells.empty() && cells[0].row == 1 && cells[0].column == 1) std::ranges::rotate(cells, cells.begin() + 1);
    return cells;
}

// The first cell that starts with the tag, with the text after it. The cell is emptied.
std::optional<TaggedCell> take_tag(const Sheet& sheet, const std::vector<TaggedCell>& cells, const QString& tag) {
    for (const TaggedCell& cell : cells) {
        if (!cell.text.startsWith(tag, Qt::CaseInsensitive)) continue;
        // `cells` keeps the old text, so a second call with the same tag would find this cell
        // again.
        sheet.write(cell.row, cell.column, {{Value()}});
        return TaggedCell{cell.row, cell.column, cell.text.sliced(tag.size()).trimmed()};
    }
    return std::nullopt;
}

// Reads the sheet afresh, since the table was written after the first reading. The edits must run
// in the order given, as each erasure shifts the characters behind it.
void apply_text_formats(const Sheet& sheet) {
    TextFormats formats;
    for (const auto& [row, column, text] : tagged_cells(sheet)) {
        for (const TextEdit& edit : formats.edits(text)) {
            if (edit.font) {
                sheet.set_text_font(row, column, edit.from, edit.length, *edit.font);
            } else {
                sheet.erase_text(row, column, edit.from, edit.length);
            }
        }
    }
}

// The columns of a block from `first` up to, but not including, `last`.
CellBlock columns_of(const CellBlock& block, std::ptrdiff_t first, std::ptrdiff_t last) {
    CellBlock part;
    for (const auto& row : block) part.emplace_back(row.begin() + first, row.begin() + last);
    return part;
}

QString text_of(const Value& value) {
    if (const auto* flag = value.get_if<bool>()) return *flag ? "Да" : "Нет";
    if (const auto* number = value.get_if<Decimal>()) return number->to_string(0);
    return value.kind() == Value::Kind::date_time ? "Ошибка, тип данных T" : value.to_string();
}

}  // namespace

// The work on one opened template.
class CExportTableToExcel::Filling {
public:
    Filling(const CExportTableToExcel& filler, Workbook book, Copy copy)
        : filler_(filler), book_(std::move(book)), copy_(copy) {}

    // The order matters. Format rows are deleted after the last sheet is filled, as later tables
    // may copy them; page breaks follow, once the table ends have settled; text formats need the
    // cells already written. The sheets are walked backwards so that the first one is selected
    // last.
    void fill() {
        const int sheets = book_.sheet_count();
        for (int number = 1; number <= sheets; ++number) fill_sheet(number);
        remove_format_lines();
        for (const auto& [number, last_row] : table_ends_) keep_closing_rows_together(book_.sheet(number), last_row);
        for (int number = sheets; number >= 1; --number) {
            if (with_text_formats_.contains(number)) apply_text_formats(book_.sheet(number));
            book_.select(book_.sheet(number), 1, 1);
        }
        // From the last, so that the numbers of those still to go stand.
        for (const int number : filler_.left_out_ | std::views::reverse) {
            if (number >= 1 && number <= book_.sheet_count() && book_.sheet_count() > 1) book_.remove_sheet(number);
        }
    }

private:
    struct FormatLine {
        int sheet;
        int row;
    };

    // A sheet gets at most one table: TableSelect goes before TableName, which is then not looked
    // at. Markers are collected before the table is put, so a table can copy format rows of its
    // own sheet and of earlier ones, but not of later ones.
    void fill_sheet(int number) {
        const Sheet sheet = book_.sheet(number);
        std::vector<TaggedCell> cells = tagged_cells(sheet);
        for (TaggedCell& cell : cells) {
            // Twice, since a text may bring a date tag with it.
            const QString text = replaced(number, replaced(number, cell.text));
            // The exchange stores the new text in `cells` too, so the tag search below sees what
            // the sheet now holds, for instance a table name brought in by a text.
            if (text != std::exchange(cell.text, text)) sheet.write(cell.row, cell.column, {{text}});
        }
        for (int line = 1; line <= 10; ++line) {
            // The marker must fill its cell and match in case, unlike the table tags.
            const auto marker = std::ranges::find(cells, u"<FormatLine%1>"_s.arg(line), &TaggedCell::text);
            if (marker == cells.end()) continue;
            sheet.write(marker->row, marker->column, {{Value()}});
            format_lines_[line] = {number, marker->row};
        }

        if (const auto query = take_tag(sheet, cells, "<TableSelect>=")) {
            put_table(number, *query, select_query(query->text, [&](const QString& name) { return find_table(name); }));
        } else if (const auto tag = take_tag(sheet, cells, "<TableName>=")) {
            const QString fields = take_tag(sheet, cells, "<TablePole>=").value_or(TaggedCell()).text;
            const QString sort = take_tag(sheet, cells, "<TableSort>=").value_or(TaggedCell()).text;
            put_table(number, *tag, select_fields(named_table(tag->text), fields, sort));
        }
    }

    // Remembers the sheet, so that fill() looks for text formats only where some were met, be it
    // in the template's cells or in the table's.
    QString replaced(int sheet, const QString& text) {
        const QString result = filler_.tags_.replaced(text);
        if (TextFormats::occur_in(result)) with_text_formats_.insert(sheet);
        return result;
    }

    std::optional<Table> find_table(QString name) const {
        if (name.endsWith(u".dbf", Qt::CaseInsensitive)) name.chop(4);
        return filler_.others_ ? filler_.others_(name.toLower()) : std::nullopt;
    }

    Table named_table(const QString& name) const {
        const std::optional<Table> table = name.isEmpty() ? filler_.main_ : find_table(name);
        if (!table) throw Error(u"Шаблон %1 требует таблицу «%2», которой нет."_s.arg(filler_.template_name_, name));
        // The filter applies here and not to the tables of a TableSelect query, which come from
        // find_table() directly.
        return filler_.filter_ ? table->filter(filler_.filter_) : *table;
    }

    // Suppose zeros are replaced by "-". The number 0 then prints as "-" in both copies, the text
    // "0" only in the fast one, and a blank date only in the slow one.
    Value printed(int sheet, const Value& value) {
        const bool slow = copy_ == Copy::slow;
        if (const auto* text = value.get_if<QString>()) {
            if (!slow && filler_.replaces_zeros_ && *text == u"0") return filler_.null_text_;
            return replaced(sheet, slow ? text->trimmed() : *text);
        }
        const bool is_date = one_of(value.kind(), Value::Kind::date, Value::Kind::date_time);
        const bool is_replaced = is_date ? slow : value.kind() == Value::Kind::number && filler_.replaces_zeros_;
        return is_replaced && value.is_empty() ? filler_.null_text_ : value;
    }

    void put_table(int number, const TaggedCell& tag, SelectedRows table) {
        const Sheet sheet = book_.sheet(number);
        const int count = int(table.rows.size());
        // For a tag in row 10 this is row 12; with 8 rows of data make_room() inserts 5 and moves
        // it to 17, the last row of data. It is set before the test for an empty table, because
        // the page breaks need it there as well.
        table_ends_[number] = tag.row + table_room - 1;  // moved on as rows are inserted
        if (copy_ == Copy::slow) sheet.write(tag.row, tag.column, {{" "}});
        if (table.rows.empty()) return;

        const int width = std::max(sheet.used_range().columns, tag.column + int(table.names.size()) - 1);
        make_room(number, tag.row, count - table_room, width);

        // Given a regular expression, indexOf() matches the whole name, here in either case.
        const qsizetype format_field = table.names.indexOf(QRegularExpression("(?i)formatline"));
        std::map<int, std::vector<int>> rows_by_format;
        for (int row = tag.row; std::vector<Value> & cells : table.rows) {
            if (format_field >= 0) {
                // These are row numbers after the insertion, and the number itself leaves the row
                // before the values are printed.
                rows_by_format[cells[format_field].as<int>()].push_back(row++);
                cells.erase(cells.begin() + format_field);
            }
            for (Value& cell : cells) cell = printed(number, cell);
        }
        for (const auto& [line, rows] : rows_by_format) {
            const auto model = format_lines_.find(line);
            if (model == format_lines_.end()) continue;
            sheet.copy_formats(book_.sheet(model->second.sheet), model->second.row, width, rows);
        }

        // The data is written around the FORMATLINE column. With 5 names and FORMATLINE third, two
        // columns start at the tag and the other two start three columns to its right; the one
        // between is not written.
        if (copy_ == Copy::slow && format_field >= 0) {
            sheet.write(tag.row, tag.column, columns_of(table.rows, 0, format_field));
            sheet.write(tag.row, tag.column + int(format_field) + 1,
                        columns_of(table.rows, format_field, table.names.size() - 1));
        } else {
            sheet.write(tag.row, tag.column, table.rows);
        }
        sheet.fit_rows(tag.row, std::max(count, table_room));
    }

    // For a tag in row 10 and 5 missing rows, the fast copy inserts rows 11 to 15, the slow one
    // rows 12 to 16 as repeats of row 11. Both insert within the three rows kept for the table, so
    // what follows it moves down whole.
    void make_room(int number, int tag_row, int missing, int width) {
        if (missing <= 0) return;
        const Sheet sheet = book_.sheet(number);
        // Copies of a row may as well stand below it as above.
        sheet.insert_rows(tag_row + (copy_ == Copy::slow ? 2 : 1), missing);
        if (copy_ == Copy::slow) sheet.repeat_row_above(tag_row + 2, missing, width);
        move_format_lines(number, tag_row, missing);
    }

    // Has to follow each insertion and deletion of rows, with a negative shift for the latter.
    // Rows up to `below_row` keep their numbers.
    void move_format_lines(int sheet, int below_row, int shift) {
        for (auto& [number, line] : format_lines_) {
            if (line.sheet == sheet && line.row > below_row) line.row += shift;
        }
        if (const auto end = table_ends_.find(sheet); end != table_ends_.end() && end->second > below_row) {
            end->second += shift;
        }
    }

    // What stands below a table, its signatures above all, is not split over two pages: a page that would begin
    // among those rows begins a few rows of the table earlier, so that the signatures are not left alone either.
    static void keep_closing_rows_together(const Sheet& sheet, int table_end) {
        constexpr int rows_taken_along = 2;
        const int last = sheet.used_range().rows;
        const std::vector<int> breaks = sheet.row_page_breaks();
        if (std::ranges::none_of(breaks, [&](int row) { return row > table_end && row <= last; })) return;
        int page_start = 1;
        for (const int row : breaks) {
            // Relies on ascending breaks: the last one up to the table's end is the first row of
            // the page on which the table ends.
            if (row <= table_end) page_start = row;
        }
        // A table that ends in row 40 on a page from row 30 gives a break before row 39, so two of
        // its rows go along. If that page began at row 40, the break would come before row 41,
        // leaving the page one row.
        sheet.break_page_before(std::max(table_end + 1 - rows_taken_along, page_start + 1));
    }

    // Each goes with the spare rows above and below it.
    void remove_format_lines() {
        // Each line leaves the map before its rows are deleted, and the others are then moved up.
        // A marker in row 20 takes rows 19 to 21 with it, one in row 1 just rows 1 and 2.
        while (!format_lines_.empty()) {
            const FormatLine line = format_lines_.extract(format_lines_.begin()).mapped();
            const int first = std::max(line.row - 1, 1), count = line.row + 2 - first;
            book_.sheet(line.sheet).delete_rows(first, count);
            move_format_lines(line.sheet, line.row + 1, -count);
        }
    }

    const CExportTableToExcel& filler_;
    Workbook book_;
    Copy copy_;
    std::map<int, FormatLine> format_lines_;
    std::map<int, int> table_ends_;    // the last row of the table of a sheet, by sheet
    std::set<int> with_text_formats_;  // sheets
};

CExportTableToExcel::CExportTableToExcel(QString template_name, QDate date, QDate today)
    : template_name_(std::move(template_name)), tags_{date, today} {}

void CExportTableToExcel::SetEnableNull(bool replaces_zeros, const QString& null_text) {
    // The reference table of the budget execution report prints its zeros whatever its caller asks.
    replaces_zeros_ = replaces_zeros && !template_name_.contains(u"387");
    null_text_ = null_text;
}

void CExportTableToExcel::SetPath(const QString& templates, const QString& output) {
    template_folder_ = templates.trimmed();
    output_folder_ = output.trimmed();
}

bool CExportTableToExcel::SetMaxTEXT(int count) {
    // The limit can only grow: asking for 60 gives true, asking for 30 afterwards gives false and
    // leaves 60.
    return count > std::exchange(text_count_, std::max(count, text_count_));
}

bool CExportTableToExcel::SetText(int number, const Value& value) {
    if (number < 1 || number > text_count_) return false;
    // A text that held its own tag would be put in twice, as fill_sheet() replaces tags in two
    // passes.
    tags_.texts[number] = text_of(value).remove(u"<TEXT%1>"_s.arg(number)).trimmed();
    return true;
}

void CExportTableToExcel::set_tables(Table main, TableSource others) {
    main_ = std::move(main);
    others_ = std::move(others);
}

QString CExportTableToExcel::output_name(const QString& template_name, QDate date) {
    QString stem = QString(template_name).replace(u'\\', u'/').section(u'/', -1);
    if (stem.endsWith(u".xlt", Qt::CaseInsensitive)) stem.chop(4);
    return GetDateStr("yymmd0", date) + u'_' + stem + ".xls";
}

std::optional<Workbook> CExportTableToExcel::open_template(Dialogs& dialogs) const {
    const QString path = resolve_path(template_folder_, template_name_);
    QString reason = u"Нет файла шаблона  \"%1\"  !!!"_s.arg(path);
    try {
        if (file_exists(path)) return Workbook::open(path);
    } catch (const NoOffice& error) {
        // This handler stands ahead of the one for Error so that the message of NoOffice is shown
        // as it is.
        reason = error.message();
    } catch (const Error&) {
        reason = u"Невозможно открыть шаблон  \"%1\"  !!!"_s.arg(path);
    }
    dialogs.inform({reason, " Ошибка", Icon::error});
    dialogs.inform({u"Не открывается файл шаблона :( \n(%1)"_s.arg(path)});
    return std::nullopt;
}

std::optional<QString> CExportTableToExcel::ExportToExel(Dialogs& dialogs, Copy copy) const {
    Progress progress(dialogs, "Формирование отчета ");
    progress.step(template_name_);
    const std::optional<Workbook> book = open_template(dialogs);
    if (!book) return std::nullopt;
    // The save below relies on the copy given to Filling and `book` standing for the same opened
    // workbook.
    Filling(*this, *book, copy).fill();

    const QString path =
        resolve_path(output_folder_, output_name(template_name_, tags_.date.isValid() ? tags_.date : tags_.today));
    // Checked just before saving; the filled workbook is then not saved and the earlier file
    // stays.
    if (is_open_in_office(path)) {
        dialogs.inform({u"Файл %1 заменить не удалось,\nвозможно он открыт для просмотра"_s.arg(path), "Прерывание"});
        return std::nullopt;
    }
    book->save(path);
    return path;
}

}  // namespace zelmina
