#include "ui/common/listing_window.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include "ui/common/tool_bar.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

// Text fields as short as a code hold codes, which widen their column instead.
constexpr int longest_code_width = 20;

GridColumns listed_columns(const Listing& listing) {
    GridColumns columns = listing.columns.empty() ? plain_columns(listing.rows) : GridColumns();
    for (const ListedColumn& listed : listing.columns) columns.push_back({listed.column, listed.caption, listed.width});
    wrap_long_texts(columns, listing.rows);
    if (listing.in_error) {
        for (GridColumn& column : columns) {
            column.colour = [&listing](ConstRow row) { return listing.in_error(row) ? colour::error : QColor(); };
        }
    }
    return columns;
}

// The window takes the size of its rows and columns, as far as the screen has room for them, so that no empty strip
// is left beside or under them. Where the window's tools need more room than the columns, the first column of
// words takes what they leave. So it does where the heading needs more: a heading broken into lines may break inside
// the rule that it names, "(гр.7>=гр.8)".
void fit_to_rows(QDialog& window, Grid& grid, QLabel& heading) {
    QTableView& view = *grid.view();
    const QRect screen = window.screen()->availableGeometry();
    // The window is not shown yet, so its layout is asked directly where the grid goes.
    const auto outside_view = [&] {
        window.layout()->setGeometry(window.rect());
        return window.size() - grid.size();
    };
    int columns = 0;
    for (int column = 0; column < grid.model().columnCount(); ++column) columns += grid.column_width(column);
    const GridColumns& shown = grid.model().columns();
    const auto words = std::ranges::find_if(shown, [&](const GridColumn& column) {
        return grid.model().rows().has(column.column) && grid.model().rows().field(column.column).is_text();
    });
    if (!shown.empty()) grid.set_filling_column(words == shown.end() ? shown.back().column : words->column);
    const int frames = 2 * view.frameWidth();
    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    int rows = view.horizontalHeader()->sizeHint().height() + view.verticalHeader()->length() + frames;
    // A list of a line or two is no taller than its lines.
    view.setMinimumHeight(std::min(rows, view.minimumSizeHint().height()));
    window.resize(640, 480);
    // Sideways the list may take nearly all of the screen: the eleven amount columns of 0503317's incomes and a code
    // fit on one of 1366 pixels without a bar under them.
    const int most_height = screen.height() * 9 / 10, most_width = screen.width() * 19 / 20;
    const bool scrolls = outside_view().height() + rows > most_height;
    const int margins = window.layout()->contentsMargins().left() + window.layout()->contentsMargins().right();
    // The width of the heading on one line, as the label lays it out.
    heading.setWordWrap(false);
    const int heading_width = heading.sizeHint().width() + margins;
    heading.setWordWrap(true);
    const int wanted = outside_view().width() + columns + frames + (scrolls ? bar : 0);
    // Where the columns are too wide for the screen by no more than the widest text that is read on lines can give
    // up, that text breaks into more lines instead, and nothing scrolls sideways.
    int text = -1;
    for (int column = 0; column < int(shown.size()); ++column) {
        if (shown[column].wraps && (text < 0 || grid.column_width(column) > grid.column_width(text))) text = column;
    }
    const int narrowed = text < 0 ? 0 : grid.column_width(text) - (wanted - most_width);
    const bool text_gives_way =
        wanted > most_width && narrowed >= grid.fontMetrics().averageCharWidth() * longest_code_width;
    if (text_gives_way) grid.set_wrapping_filling_column(shown[text].column, narrowed);
    // Columns too wide for the screen scroll sideways, with a bar of their own under the rows.
    if (wanted > most_width && !text_gives_way) rows += bar;
    const int width = std::clamp(std::max(wanted, heading_width), window.minimumSizeHint().width(), most_width);
    window.resize(width, 480);
    window.resize(width, std::min(outside_view().height() + rows, most_height));
}

}  // namespace

void wrap_long_texts(GridColumns& columns, const Table& rows) {
    for (GridColumn& column : columns) {
        if (!rows.has(column.column)) continue;
        const Field& field = rows.field(column.column);
        column.wraps = field.is_text() && field.width > longest_code_width;
    }
}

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
    // All of the tools stay in sight, however narrow the columns: none is hidden behind the bar's "»".
    tools->setMinimumWidth(tools->sizeHint().width());
    auto* close = new QPushButton("Закрыть");
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tools, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(heading);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    fit_to_rows(window, *grid, *heading);
    close->setFocus();
    window.exec();
}

}  // namespace zelmina
