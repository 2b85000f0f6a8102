#include "ui/common/listing_window.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "ui/common/tool_bar.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

GridColumns listed_columns(const Listing& listing) {
    GridColumns columns = listing.columns.empty() ? plain_columns(listing.rows) : GridColumns();
    for (const ListedColumn& listed : listing.columns) columns.push_back({listed.column, listed.caption, listed.width});
    if (listing.in_error) {
        for (GridColumn& column : columns) {
            column.colour = [&listing](ConstRow row) { return listing.in_error(row) ? colour::error : QColor(); };
        }
    }
    return columns;
}

}  // namespace

void show_listing(QWidget* parent, const Listing& listing) {
    QDialog window(parent);
    window.setWindowTitle(listing.title.simplified());
    auto* heading = new QLabel(listing.title);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    auto* grid = new Grid;
    grid->set_content(listing.rows, listed_columns(listing));
    for (std::size_t row = 0; listing.starts_at && row < listing.rows.size(); ++row) {
        if (listing.starts_at(listing.rows[row])) {
            grid->set_current(row);
            break;
        }
    }
    auto* tools = new ToolBar;
    tools->addActions(
        {grid->tools().sort, grid->tools().filter, grid->tools().find, grid->tools().sum, grid->tools().to_excel});
    auto* close = new QPushButton("Закрыть");
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tools, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(heading);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    int width = 48;
    for (int column = 0; column < grid->model().columnCount(); ++column) width += grid->column_width(column);
    window.resize(std::clamp(width, 560, 1200), 460);
    close->setFocus();
    window.exec();
}

}  // namespace zelmina
