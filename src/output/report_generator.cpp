/*
 * Makes workbooks from tables: a finished report through e_report, a starting layout, a bare dump,
 * and a template copy to be opened for viewing. The report and the layout share shown_fields,
 * which leaves out `klient` and settles names and captions, while the bare workbook takes the
 * columns as they stand. Column widths are measured here, because the builder takes them as given
 * and only raises rows to suit them.
 */
#include "output/report_generator.h"

#include <QTemporaryDir>
#include <cmath>

#include "output/report_builder.h"

namespace zelmina {
namespace {

constexpr ColumnName klient{u"klient"};

const QString date_format = u"dd/mm/yyyy"_s;

struct ShownField {
    Field field;
    QString name;
    QString caption;
};

std::vector<ShownField> shown_fields(const GeneratorData& data) {
    std::vector<ShownField> shown;
    for (qsizetype position = 0; const Field& field : data.rows.fields()) {
        const QString name = field.name.name().toUpper();
        // The position moves on for `klient` too, since the captions are numbered by all fields of
        // the table; one that is missing falls back to the upper-case name.
        const QString caption = data.captions.value(position++, name).replace(u'\r', u' ').replace(u'\n', u' ');
        if (field.name != klient) shown.push_back({field, name, caption.trimmed()});
    }
    return shown;
}

QString format_of(const Field& field) {
    if (field.kind() == Value::Kind::date) return date_format;
    if (field.is_numeric()) return field.decimals == 0 ? u"0"_s : "0." + QString(field.decimals, u'0');
    return field.is_text() ? "@" : "";
}

// A caption wraps at its spaces, in bold letters of which a character of width holds 0.8, as the builder raises the
// rows for them: the column takes its longest word whole, so that no word of it is broken («Отклонен», «ие»).
int caption_width(const QString& caption) {
    qsizetype longest = 0;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) longest = std::max(longest, word.size());
    return int(std::ceil(double(longest) / 0.8)) + 2;
}

int width_of(const Field& field, const ColumnCells& cells, const QString& caption) {
    const bool has_fractions = field.is_numeric() && std::ranges::any_of(cells, [](const Value& cell) {
                                   return cell.as<Decimal>() != cell.as<Decimal>().truncated();
                               });
    qsizetype longest = field.kind() == Value::Kind::date ? 10 : 0;
    for (const Value& cell : cells) {
        QString text = cell.to_string().trimmed();
        // Whole amounts too are shown with their decimals and grouped thousands, and must not turn into "###".
        if (field.is_numeric()) {
            text =
                has_fractions ? cell.as<Decimal>().to_string(5) : cell.as<Decimal>().to_grouped_string(field.decimals);
        }
        longest = std::max(longest, text.size());
    }
    // A 12-character amount asks for 15; the caption may ask for more, and the result stays
    // between 10 and 60 however long a text is.
    return std::clamp(std::max(int(longest) + 3, caption_width(caption)), 10, 60);
}

}  // namespace

Workbook quick_report(const GeneratorData& data, Dialogs& dialogs) {
    e_report report(data.rows);
    report.sheet_name = "cShabl";
    report.landscape = true;
    for (const auto& [field, name, caption] : shown_fields(data)) {
        // The star makes the column a field of the data; none is summed, so the builder adds no
        // total row.
        report.add_column(
            {.name = u'*' + name,
             .caption = caption,
             .width = double(width_of(field, data.rows.cells(data.rows.position_of(field.name)), caption)),
             .format = format_of(field)});
    }
    report.add_value({.value = data.title, .font = {.size = 15, .bold = true}});
    return report.make_report(dialogs);
}

Workbook first_layout(const GeneratorData& data) {
    constexpr int turquoise = 0x00FFFF, lavender = 0xCC99FF;
    const Workbook book = Workbook::create();
    const Sheet sheet = book.sheet(1);
    sheet.write(1, 2, {{data.title}});
    sheet.set_style({{1, 2}}, {.font = {.size = 14, .bold = true, .underline = CellFont::Underline::single}});
    sheet.fit_rows(1, 1);
    sheet.set_column_width(1, 10);
    sheet.write(7, 1, {{"End"}});
    sheet.set_style({{7, 1}}, {.font = {.colour = turquoise}});
    sheet.set_style({{7, 1, 1, 26}}, {.fill = lavender});

    // These become rows 2 and 3 of the sheet. Column 1 holds the marks, so the first field goes
    // into column 2, which is the size of the row once its caption is pushed.
    CellBlock rows{{"PgHead"}, {"detal"}};
    for (const auto& [field, name, caption] : shown_fields(data)) {
        rows[0].push_back(caption);
        rows[1].push_back(QString(name + u'*'));
        const int column = int(rows[0].size());
        sheet.set_column_width(column, double(std::max(caption.size(), name.size()) + 3));
        if (field.kind() == Value::Kind::date) sheet.set_style({{3, column}}, {.number_format = date_format});
        if (field.is_numeric()) sheet.set_style({{3, column}}, {.number_format = "## ### ### ##0.00"});
    }
    sheet.write(2, 1, rows);
    return book;
}

Workbook bare_workbook(const Table& rows) {
    CellBlock block(1);
    for (const ColumnName& column : rows.columns()) block[0].push_back(column.name());
    for (const Columns columns = rows.columns(); ConstRow row : rows) block.push_back(row.key(columns));
    const Workbook book = Workbook::create();
    book.sheet(1).set_name("bdg");
    book.sheet(1).write(1, 1, block);
    return book;
}

Table numbers_as_text(const Table& rows) {
    Fields fields = rows.fields();
    std::vector<std::vector<Value>> columns;
    for (Field& field : fields) {
        // Taken before emplace_back, while the number of finished columns is still the index of
        // this field.
        const ColumnCells& given = rows.cells(columns.size());
        std::vector<Value>& cells = columns.emplace_back(given.begin(), given.end());
        if (!field.is_numeric()) continue;
        for (Value& cell : cells) {
            const Decimal number = cell.as<Decimal>().rounded(2);
            // In a field of width 8, 12.5 becomes "12.50" behind three spaces, and 0.004 an empty
            // text; a number longer than the width is kept whole.
            cell = number.is_zero() ? QString() : number.to_string(2).rightJustified(field.width);
        }
        // Replaced only after its cells, which are padded to the width of the numeric field.
        field = memo_field(field.name);
    }
    return Table::from_columns(fields, columns, rows.name());
}

// A template is what an office opens as a new workbook; so the user's changes are never saved where they would be lost.
QString save_for_viewing(const Workbook& book) {
    // Being static, the folder lasts until the program ends and is then deleted with its files;
    // the counter keeps the names within it apart.
    static const QTemporaryDir folder;
    static int count = 0;
    if (!folder.isValid()) throw Error("Не удалось создать временную папку: " + folder.errorString());
    const CellRange used = book.sheet(1).used_range();
    // Only the first sheet is measured: beyond the limits of xls in either direction the copy is
    // saved as xltx.
    const bool is_large = used.rows > Workbook::xls_rows || used.columns > Workbook::xls_columns;
    const QString path = folder.filePath(u"Отчет%1.%2"_s.arg(++count).arg(is_large ? "xltx" : "xlt"));
    book.save(path);
    return path;
}

}  // namespace zelmina
