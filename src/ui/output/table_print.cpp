/*
 * Lays a table out on landscape A4 pages and paints them to a printer, a PDF file or the preview.
 * print_of turns a grid into a plain TablePrint; print_table measures that with Pages for the
 * printer at hand and draws the pages asked for. Pages settles the font size and column widths
 * first, then the page breaks, and drawing relies on both. Since the measures are in the dots of
 * one printer, each call of print_table works them out anew.
 */
#include "ui/output/table_print.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <numeric>

#include "base/error.h"
#include "base/text.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/common/tool_bar.h"
#include "ui/common/widget_dialogs.h"
#include "ui/grid/grid_model.h"

namespace zelmina {
namespace {

// Measuring and drawing share these flags; if they differed, a wrapped text could outgrow the
// height reserved for it.
constexpr int wrapping = Qt::TextWordWrap | Qt::AlignVCenter;

double total(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// The table measured for one printer, in its dots.
class Pages {
public:
    // The order matters: the captions take part in the column widths, and the page breaks need the
    // final font and widths. The font goes from 8 down in halves until the columns fit, and at 5
    // the widths are kept even if they do not. page_ starts at (0, 0) because the painter's origin
    // is the corner of the printable area. At 600 dots an inch point_ is 600 / 72 = 8.33.
    Pages(const TablePrint& table, QPrinter& printer)
        : table_(table),
          printer_(printer),
          page_(QPointF(), printer.pageRect(QPrinter::DevicePixel).size()),
          point_(printer.resolution() / 72.0) {
        for (const TablePrint::Column& column : table.columns) captions_.cells << column.caption.simplified();
        captions_.background = QColor(235, 235, 235);
        while (!fit_columns() && font_size_ > smallest_font) font_size_ -= 0.5;
        break_pages();
    }

    int count() const { return int(first_lines_.size()); }

    // Pages count from 0 here. The heights have to add up as in break_pages: heading on page 0
    // only, then captions, then lines up to the first line of the next page. A table without lines
    // still gives one page with its heading and captions.
    void draw(QPainter& painter, int page) const {
        double top = 0;
        if (page == 0) {
            painter.setFont(title_font());
            painter.drawText(page_, Qt::TextWordWrap, table_.title);
            painter.setFont(font(false));
            painter.drawText(page_.adjusted(0, title_height(), 0, 0), Qt::TextSingleLine, table_.subtitle);
            top = heading_height();
        }
        top = draw_line(painter, captions_, top);
        const std::size_t end = page + 1 < count() ? first_lines_[page + 1] : table_.lines.size();
        for (std::size_t line = first_lines_[page]; line < end; ++line)
            top = draw_line(painter, table_.lines[line], top);
        painter.setFont(font(false));
        painter.drawText(page_, Qt::AlignRight | Qt::AlignBottom, u"Страница %1 из %2"_s.arg(page + 1).arg(count()));
    }

private:
    static constexpr double smallest_font = 5;

    // A size of 0 stands for the table's current font size, which changes while the columns are
    // being fitted. Binding the font to the printer makes its metrics come out in the printer's
    // dots.
    QFont font(bool bold, double size = 0) const {
        QFont font;
        font.setPointSizeF(size > 0 ? size : font_size_);
        font.setBold(bold);
        return QFont(font, &printer_);
    }
    QFont title_font() const { return font(true, 11); }
    double padding() const { return 2 * point_; }
    double title_height() const {
        return QFontMetricsF(title_font()).boundingRect(page_, Qt::TextWordWrap, table_.title).height() + padding();
    }
    double heading_height() const { return title_height() + 16 * point_; }

    // Every column gets room for its longest word, and the rest goes to those that would wrap.
    // False when the words alone are too wide for the page.
    bool fit_columns() {
        // Bold is the wider case, so a width found here also serves the lines printed bold for
        // their background.
        const QFontMetricsF metrics(font(true));
        std::vector<double> least, wanted;
        for (std::size_t column = 0; column < table_.columns.size(); ++column) {
            QSet<QString> texts;
            // The set measures a repeated text only once. The index needs each line to have a cell
            // for every column.
            for (const TablePrint::Line& line : table_.lines) texts.insert(line.cells[column]);
            QStringList words = captions_.cells[column].split(u' ');
            double whole = 0, word = 0;
            for (const QString& text : texts) {
                whole = std::max(whole, metrics.horizontalAdvance(text));
                // A figure such as 42 991 000,00 stays one word, so the least width of its column
                // holds all of it, while other texts may break at their spaces.
                words += table_.columns[column].is_number ? QStringList{text} : text.split(u' ');
            }
            for (const QString& one : words) word = std::max(word, metrics.horizontalAdvance(one));
            least.push_back(word + 3 * padding());
            // A caption counts only by its words, so a long one wraps rather than widen its
            // column.
            wanted.push_back(std::max(word, whole) + 3 * padding());
        }
        // On a page 1000 wide, with least widths of 700 and wanted ones of 1300 in total, spare is
        // 300, lacking 600 and share 0.5. A column between 100 and 300 then gets 200.
        const double spare = page_.width() - total(least), lacking = total(wanted) - total(least);
        const double share = lacking > 0 ? std::clamp(spare / lacking, 0.0, 1.0) : 0;
        widths_.clear();
        for (std::size_t column = 0; column < least.size(); ++column)
            widths_.push_back(least[column] + (wanted[column] - least[column]) * share);
        // Stretches the columns to fill the page exactly, or squeezes them when even the least
        // widths exceed it.
        const double scale = page_.width() / total(widths_);
        for (double& width : widths_) width *= scale;
        // Asks for more than bare room for the words: the spare width must cover all that is
        // lacking or a sixth of the page. On a page of 1000, with 600 lacking, a spare of 300 will
        // do, but 100 is below 166.7 and leads to a smaller font.
        return spare >= std::min(lacking, page_.width() / 6);
    }

    // Uses the font and inner width that draw_line uses, and break_pages depends on that match.
    // The tallest cell sets the height, and a line of empty cells still gets one row of text.
    double height_of(const TablePrint::Line& line) const {
        const QFontMetricsF metrics(font(line.background.isValid()));
        double height = metrics.height();
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            if (line.cells[column].isEmpty()) continue;
            const QRectF room(0, 0, widths_[column] - 2 * padding(), page_.height());
            height = std::max(height, metrics.boundingRect(room, wrapping, line.cells[column]).height());
        }
        return height + padding();
    }

    void break_pages() {
        // The lowest 16 points stay free for the page number that draw puts there.
        const double captions = height_of(captions_), bottom = page_.height() - 16 * point_;
        double top = heading_height() + captions;
        first_lines_ = {0};
        for (std::size_t line = 0; line < table_.lines.size(); ++line) {
            const double height = height_of(table_.lines[line]);
            // The second condition keeps at least one line on each page. Without it a line too
            // tall for the room left under the captions would start a page again and leave an
            // empty one before it.
            if (top + height > bottom && line > first_lines_.back()) {
                first_lines_.push_back(line);
                top = captions;
            }
            top += height;
        }
    }

    // Returns where the next line begins.
    double draw_line(QPainter& painter, const TablePrint::Line& line, double top) const {
        painter.setFont(font(line.background.isValid()));
        painter.setPen(QPen(Qt::black, 0.3 * point_));
        // Starts with no width at the left edge, so that each cell can begin at the right side of
        // the one before.
        QRectF cell(0, top, 0, height_of(line));
        for (std::size_t column = 0; column < widths_.size(); ++column) {
            cell = QRectF(cell.right(), top, widths_[column], cell.height());
            if (line.background.isValid()) painter.fillRect(cell, line.background);
            painter.drawRect(cell);
            // Captions are known by their address, so draw has to pass captions_ itself; a copy
            // would be aligned like an ordinary line.
            const int side = &line == &captions_                ? Qt::AlignHCenter
                             : table_.columns[column].is_number ? Qt::AlignRight
                                                                : Qt::AlignLeft;
            painter.drawText(cell.adjusted(padding(), 0, -padding(), 0), wrapping | side, line.cells[column]);
        }
        return cell.bottom();
    }

    // Both are only referred to, so the table and the printer must outlive this object.
    const TablePrint& table_;
    QPrinter& printer_;
    QRectF page_;
    double point_;
    double font_size_ = 8;
    TablePrint::Line captions_;
    std::vector<double> widths_;
    std::vector<std::size_t> first_lines_;  // of each page
};

void set_up(QPrinter& printer, const TablePrint& table) {
    printer.setDocName(table.title.simplified());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins({12, 15, 12, 10}, QPageLayout::Millimeter);
}

void ask_for_pdf(const TablePrint& table, QWidget& window) {
    auto path = WidgetDialogs(&window).choose_path(
        {.kind = PathRequest::Kind::new_file, .title = "Сохранить в PDF", .filter = "Документы PDF (*.pdf)"});
    // Adds the ending only where it is missing: "report" becomes "report.pdf", while "REPORT.PDF"
    // stays as it is.
    if (path) save_as_pdf(table, path->endsWith(u".pdf", Qt::CaseInsensitive) ? *path : *path + ".pdf");
}

}  // namespace

namespace {

// Paper shows figures the Russian way, 42 991 000,00, whatever the grid shows on the screen.
QString printed_figure(QString text) {
    // Only the last point changes, and a whole number without one is returned as it came.
    const qsizetype point = text.lastIndexOf(u'.');
    if (point >= 0) text[point] = u',';
    return text;
}

}  // namespace

// Each line gets one cell for each column, in the same order, as Pages expects. The kind of a
// column decides here whether its figures get a comma, and later their alignment and wrapping.
TablePrint print_of(const GridModel& model, const QString& title, const QString& subtitle) {
    TablePrint table{title, subtitle};
    const GridColumns& columns = model.columns();
    for (int column = 0; column < model.columnCount(); ++column) {
        table.columns.push_back({columns[column].caption, model.kind(column) == Value::Kind::number});
    }
    for (int shown = 0; shown < model.rowCount(); ++shown) {
        const ConstRow row = model.row_at(shown);
        TablePrint::Line& line = table.lines.emplace_back();
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString text = model.text(row, column).trimmed();
            line.cells << (table.columns[column].is_number ? printed_figure(text) : text);
        }
        // The first column's colour rule speaks for the whole row. A valid colour also makes the
        // line bold on paper.
        if (columns.front().colour) line.background = columns.front().colour(row);
    }
    return table;
}

namespace {

// Throws when the printer or its file does not take it.
void print_table(const TablePrint& table, QPrinter& printer) {
    const auto failure = [&] {
        const QString file = printer.outputFileName();
        return Error(file.isEmpty() ? u"Принтер не принял документ."_s : u"Не удалось записать файл %1."_s.arg(file));
    };
    QPainter painter;
    if (!painter.begin(&printer)) throw failure();
    const Pages pages(table, printer);
    // A page of 0 means that no range was chosen. Pages count from 1 here, so a range of 2 to 9 in
    // a table of 4 pages prints 2, 3 and 4.
    const int first = std::max(printer.fromPage(), 1);
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages.count()) : pages.count();
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first sheet, so a new one is needed only between pages.
        if (page > first && !printer.newPage()) throw failure();
        pages.draw(painter, page - 1);
    }
    // Ended by hand, since the painter's destructor could not report that the output failed.
    if (!painter.end()) throw failure();
}

}  // namespace

void save_as_pdf(const TablePrint& table, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    set_up(printer, table);
    print_table(table, printer);
}

void preview_table(const TablePrint& table, QWidget* parent) {
    // Declared before the window, so it outlives the preview widget that keeps a pointer to it.
    QPrinter printer(QPrinter::HighResolution);
    set_up(printer, table);

    QDialog window(parent);
    window.setWindowTitle("Предварительный просмотр");
    auto* pages = new QPrintPreviewWidget(&printer);
    QObject::connect(pages, &QPrintPreviewWidget::paintRequested, &window,
                     [&](QPrinter* target) { run_command(&window, [&] { print_table(table, *target); }); });
    pages->setZoomMode(QPrintPreviewWidget::FitToWidth);

    auto* bar = new ToolBar;
    const auto add = [&](Glyph glyph, const QString& text, const std::function<void()>& work) {
        QAction* action = bar->add_button(icon(glyph), text);
        bar->show_caption(action);
        // The work is captured by value because the function passed to add is gone once add
        // returns. What it refers to lives until exec() below ends.
        QObject::connect(action, &QAction::triggered, &window, [&window, work] { run_command(&window, work); });
        return action;
    };
    add(Glyph::print, "Печать", [&] {
        // A printer of its own keeps the choices made in the dialog away from the one that the
        // preview uses.
        QPrinter chosen(QPrinter::HighResolution);
        set_up(chosen, table);
        if (QPrintDialog(&chosen, &window).exec() == QDialog::Accepted) print_table(table, chosen);
    })->setShortcut(QKeySequence::Print);
    add(Glyph::save, "Сохранить в PDF", [&] { ask_for_pdf(table, window); })->setShortcut(QKeySequence::Save);
    bar->addSeparator();
    add(Glyph::plus, "Крупнее", [&] { pages->zoomIn(); });
    add(Glyph::minus, "Мельче", [&] { pages->zoomOut(); });
    bar->add_stretch();
    add(Glyph::close, "Закрыть", [&] { window.accept(); });

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    layout->addWidget(pages);
    window.resize(1100, 680);
    window.exec();
}

}  // namespace zelmina
