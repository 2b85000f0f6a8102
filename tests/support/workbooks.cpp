/*
 * Turns saved workbooks into plain lines that a test can compare. The cells and the merged ranges
 * are read by two Python scripts that share one runner, while the printed pages go through a PDF
 * and one Ghostscript text file for each page. A child process that fails becomes an Error
 * carrying what it wrote to stderr. The lookup by column number starts no process: it works on
 * lines that were read before.
 */
#include "support/workbooks.h"

#include <QProcess>
#include <QTemporaryDir>

#include "platform/workbook.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

// Only stdout is parsed, so xlrd's own messages are sent to stderr. A run of rich text ends where
// the next one starts: runs at 0 and 5 of a text of nine letters cover 0 to 5 and 5 to 9. What
// stands before the first run is printed unmarked.
constexpr auto reader = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=sys.stderr)
sheet = book.sheet_by_index(int(sys.argv[2]) - 1)

def shown(row, column):
    cell = sheet.cell(row, column)
    text = cell.value
    if cell.ctype == xlrd.XL_CELL_DATE:
        text = xlrd.xldate_as_datetime(text, book.datemode).strftime('#%Y-%m-%d')
    elif not isinstance(text, str):
        text = '#%.15g' % text
    runs = sheet.rich_text_runlist_map.get((row, column))
    if runs:
        ends = [start for start, font in runs[1:]] + [len(text)]
        return text[:runs[0][0]] + ''.join(('*%s*' if book.font_list[font].weight > 400 else '%s') % text[start:end]
                                           for (start, font), end in zip(runs, ends))
    is_bold = book.font_list[book.xf_list[cell.xf_index].font_index].weight > 400
    return '*' + text if is_bold and text else text

lines = ['|'.join(shown(row, column) for column in range(sheet.ncols)).rstrip('|') for row in range(sheet.nrows)]
sys.stdout.buffer.write('\n'.join(lines).rstrip('\n').encode())
)";

// xlrd counts the bounds from 0 and leaves the end out, so a range over the first three columns
// comes as 0 and 3 and is printed as 1 and 3.
constexpr auto merges = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=sys.stderr)
sheet = book.sheet_by_index(int(sys.argv[2]) - 1)
lines = ['%s|%d|%d' % (sheet.cell_value(top, left), left + 1, right) for top, _, left, right in sorted(sheet.merged_cells)]
sys.stdout.buffer.write('\n'.join(lines).encode())
)";

Lines run_reader(const char* script, const QString& path, int sheet) {
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path, QString::number(sheet)});
    if (!python.waitForFinished() || python.exitCode() != 0) throw Error(python.readAllStandardError());
    Lines lines;
    // Empty output still splits into one empty line: a sheet without merged ranges gives one empty
    // string, not an empty list.
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) lines.push_back(line.toStdString());
    return lines;
}

}  // namespace

Lines xls_lines(const QString& path, int sheet) {
    return run_reader(reader, path, sheet);
}

Lines merged_cells(const QString& path, int sheet) {
    return run_reader(merges, path, sheet);
}

Lines printed_pages(const QString& path) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("print.pdf");
    Workbook::open(path).save(pdf);
    QProcess ghostscript;
    ghostscript.start("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite", "-o", folder.filePath("%d.txt"), pdf});
    if (!ghostscript.waitForFinished() || ghostscript.exitCode() != 0) throw Error(ghostscript.readAllStandardError());
    Lines pages;
    for (int page = 1; QFile::exists(folder.filePath(u"%1.txt"_s.arg(page))); ++page) {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(read_file(folder.filePath(u"%1.txt"_s.arg(page)))).split(u'\n')) {
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        }
        // A blank page adds an empty string, so pages[n - 1] stays page n.
        pages.push_back(lines.join(u'|').toStdString());
    }
    return pages;
}

NumberedColumns numbered_columns(const Lines& printed) {
    // The bar after the number keeps "#10|" from being taken for the first column.
    const auto numbers = std::ranges::find_if(printed, [](const std::string& line) { return line.starts_with("#1|"); });
    return {numbers == printed.end() ? std::string() : *numbers};
}

QString NumberedColumns::under(const Lines& printed, const QString& code, int number) const {
    const auto cells = [](const std::string& line) { return QString::fromStdString(line).split(u'|'); };
    const auto line =
        std::ranges::find_if(printed, [&](const std::string& row) { return cells(row).value(1) == code; });
    if (line == printed.end()) return {};
    // Whole cells are compared, so 1 does not find "#10". A cell that was dropped with the empty
    // end of its row reads as empty through value().
    const qsizetype column = cells(numbers).indexOf(u"#%1"_s.arg(number));
    return column < 0 ? QString() : cells(*line).value(column);
}

}  // namespace zelmina
