#pragma once

// Any table on paper, without an office suite: A4 across, the heading on the first page, the captions and the page
// number on each. Long texts wrap; amounts never do.

#include <QColor>
#include <QStringList>
#include <vector>

class QPrinter;
class QWidget;

namespace zelmina {

class GridModel;

struct TablePrint {
    struct Column {
        QString caption;
        bool is_number = false;
    };
    struct Line {
        QStringList cells;
        QColor background = {};  // such a line is bold too, for printers without colours
    };

    QString title;
    QString subtitle = {};
    std::vector<Column> columns = {};
    std::vector<Line> lines = {};
};

// What the grid shows, under its filters and in its order.
TablePrint print_of(const GridModel& model, const QString& title, const QString& subtitle = {});

// Throws when the file does not take it.
void save_as_pdf(const TablePrint& table, const QString& path);

// Shows the pages and offers the printer and a PDF file. Waits until it is closed.
void preview_table(const TablePrint& table, QWidget* parent);

}  // namespace zelmina
