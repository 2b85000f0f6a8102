#include "output/word_tables.h"

#include <QFileInfo>
#include <ranges>

#include "base/code_page.h"
#include "platform/workbook.h"
#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr char opening[] =
    "\r\n<html>\r\n<body>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
    "<table border=\"1\" cellspacing=\"0\">\r\n";

// The no-break space keeps a code or an amount a text, whatever the reader's locale.
QString cell_line(QString text) {
    text.remove(u'\r').remove(u'\n').replace(u'.', u',');
    return u"<td height=\"20\" width=\"        70\">\u00A0%1</td>\r\n"_s.arg(text.trimmed().toHtmlEscaped());
}

QString free_path(const QFileInfo& document) {
    for (int number = 0;; ++number) {
        const QString suffix = number == 0 ? u".XLS"_s : u"_%1.XLS"_s.arg(number);
        const QString path = resolve_path(document.path(), document.completeBaseName() + suffix);
        if (!file_exists(path) || read_file(path).startsWith(opening)) return path;
    }
}

}  // namespace

QString wd_xl(const QString& document) {
    QString html = opening;
    for (const std::vector<Value>& row : document_cells(document)) {
        html += "<tr>\r\n";
        // A row with merged cells has fewer of them, as the document has.
        for (const Value& cell : row | std::views::take_while([](const Value& cell) { return !cell.is_null(); })) {
            html += cell_line(cell.to_string());
        }
        html += "</tr>\r\n";
    }
    html += "</table>\r\n";

    const QString path = free_path(QFileInfo(resolve_path(document)));
    write_file(path, encode(html, CodePage::windows_1251));
    return path;
}

}  // namespace zelmina
