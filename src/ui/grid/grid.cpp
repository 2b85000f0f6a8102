/*
 * Joins the model, the view and the cell editors into one widget. Changes of rows, filters, order
 * and units go to the model inside `keeping_cursor`, which puts the cursor back if the change
 * loses it; those that can lengthen figures then widen the columns and share out the view's width
 * again in `fill_width`. Entries come back through `apply`, which shows them before it reports
 * them. A row here is a place in the table, a line a place among the rows shown, and the two
 * differ as soon as the grid is filtered or sorted.
 */
#include "ui/grid/grid.h"

#include <QBoxLayout>
#include <numeric>

#include "ui/common/messages.h"
#include "ui/grid/column_widths.h"
#include "ui/grid/grid_delegate.h"
#include "ui/grid/grid_view.h"

namespace zelmina {

Grid::Grid(QWidget* parent) : QWidget(parent), model_(new GridModel(this)), view_(new GridView(*model_, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(view_->column_bar());
    setFocusProxy(view_);
    create_actions();
    connect_view();
}

// The owner is gone by now, so an edit that is still open must not be reported to it.
Grid::~Grid() {
    on_edit = nullptr;
    blockSignals(true);
    // Both go while the grid's members still exist: the find window holds a reference to the grid,
    // and the view's callbacks use members that would be gone by the time the base class deletes
    // its children.
    delete find_window_;
    delete view_;
}

void Grid::connect_view() {
    auto* delegate = new GridDelegate(*model_, view_);
    view_->setItemDelegate(delegate);
    delegate->entered = [this](const GridEdit& edit) { apply(edit); };
    delegate->left_by = [this](int key) {
        // Up and Down leave the editor for the line above or below; any other key that ends an
        // edit goes on to the next place for entry as `advance` finds it.
        one_of(key, Qt::Key_Up, Qt::Key_Down) ? view_->step(key == Qt::Key_Up ? -1 : 1) : view_->advance();
    };
    view_->resized = [this] { fill_width(); };
    view_->dragged = [this](int column, int width) { dragged_widths_[model_->columns()[column].caption] = width; };
    view_->toggled = [this](const QModelIndex& cell) {
        const ConstRow row = model_->row_at(cell.row());
        const ColumnName column = model_->columns()[cell.column()].column;
        run_command(this, [&] { apply({row.index(), column, !row.value(column).as<bool>()}); });
    };
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &Grid::current_changed);
    connect(view_, &GridView::doubleClicked, this, [this](const QModelIndex& cell) {
        // A copy, because the handler may give the grid new columns while it still uses this one.
        const GridColumn column = model_->columns()[cell.column()];
        run_command(this, [&] {
            // A handler that returns true has dealt with the double click, and no editor opens.
            if (on_double_click && on_double_click(model_->row_at(cell.row()).index(), column)) return;
            if (cell.flags() & Qt::ItemIsEditable) view_->edit(cell);
        });
    });

    QHeaderView* header = view_->horizontalHeader();
    // By itself a table view selects a whole column when its header is pressed or dragged across.
    // Here a click moves the cursor into the column on the same line.
    disconnect(header, SIGNAL(sectionPressed(int)), view_, nullptr);
    disconnect(header, SIGNAL(sectionEntered(int)), view_, nullptr);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { move_cursor(view_->currentIndex().row(), column); });
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        // A handler that returns true keeps the double click from sorting.
        if (column < 0 || (on_header_double_click && on_header_double_click(model_->columns()[column]))) return;
        cycle_sort(column);
    });
}

QTableView* Grid::view() const {
    return view_;
}

int Grid::column_width(int column) const {
    return view_->widths()[column];
}

void Grid::set_content(Table rows, GridColumns columns) {
    close_find_window();
    // Emptied before the model changes, so that widths of the old columns are not applied to the
    // new ones.
    view_->set_widths({});
    model_->set_content(std::move(rows), std::move(columns));
    std::vector<int> widths = starting_widths(*model_, fontMetrics());
    for (std::size_t column = 0; column < widths.size(); ++column) {
        // Widths set by hand are kept by caption, so they return whenever new content has a column
        // with the same one.
        widths[column] = dragged_widths_.value(model_->columns()[column].caption, widths[column]);
    }
    // Even a width set by hand grows here if it would cut a number or a code. `fill_width` later
    // measures from these widths, so they are stored before it is called.
    asked_widths_ = widened(std::move(widths), *model_, fontMetrics());
    view_->set_widths(asked_widths_);
    fill_width();
    view_->column_bar()->setValue(0);
    view_->scrollToTop();
    move_cursor(0, 0);
    Q_EMIT filters_changed();
}

void Grid::set_filling_column(const ColumnName& column, std::optional<int> least, bool in_sight) {
    filling_ = Filling{column, least, in_sight};
    fill_width();
}

void Grid::set_wrapping_filling_column(const ColumnName& column, int least) {
    filling_ = Filling{.column = column, .least = least, .others_make_room = true};
    fill_width();
}

namespace {
// What a wrapping name gives up below its least rather than scroll a column out of sight.
constexpr int few_pixels = 40;
}  // namespace

// Gives the filling column what the others leave of the view, but not less than its least. With a
// view of 800 and a least of 200, others of 500 leave it 300; others of 700 leave it at 200, and
// the 100 too many are then taken from the others where they may give way.
void Grid::fill_width() {
    if (!filling_) return;
    std::vector<int> widths = view_->widths();
    const int count = int(widths.size());
    const auto is_dragged = [this](int column) { return dragged_widths_.contains(model_->columns()[column].caption); };
    // With a least width and no demand to stay in sight, the other columns may be narrowed too.
    // This also works with no filling column named: then columns only shrink, and none grows.
    const bool gives_way = filling_->least && !filling_->in_sight;
    const int filling = filling_->column.empty() ? -1 : column_number(filling_->column);
    // Nothing is shared out while the widths do not match the columns, as in the middle of
    // `set_content`, nor when the filling column is unknown or was set by hand.
    if (count != int(asked_widths_.size()) ||
        (filling_->column.empty() ? !gives_way : filling < 0 || filling >= count || is_dragged(filling))) {
        return;
    }
    // Where a name at its least still leaves the figures out of sight, the other columns give way too: first down to
    // the least that shows their values whole and breaks their captions only between words, then lists of codes down
    // to their first code. They take their room back when there is some.
    std::vector<int> whole(count, 0), first_code(count, 0);
    for (int column = 0; gives_way && column < count; ++column) {
        // Their places in `whole` and `first_code` stay 0, which `give_way` reads as "takes no
        // part".
        if (column == filling || is_dragged(column)) continue;
        // Starts again from at least the asked width, so a column narrowed for a small window
        // recovers when the window grows.
        widths[column] = std::max(widths[column], asked_widths_[column]);
        first_code[column] = narrowest_code_list(*model_, column, fontMetrics());
        whole[column] = narrowest_width(*model_, column, font(), widths[column]);
    }
    const int view = view_->viewport()->width();
    // Takes the wanted room from left to right, from each column no more than it has above its
    // narrowest, and returns what is still missing. If 50 are wanted and two columns can spare 30
    // and 40, they give 30 and 20 and nothing is missing. A request of zero or less comes back
    // unchanged.
    const auto give_way = [&](const std::vector<int>& narrowest, int room_wanted) {
        for (int column = 0; room_wanted > 0 && column < count; ++column) {
            if (narrowest[column] == 0) continue;
            const int given = std::clamp(room_wanted, 0, std::max(widths[column] - narrowest[column], 0));
            widths[column] -= given;
            room_wanted -= given;
        }
        return room_wanted;
    };
    // A name that breaks into lines breaks between its words, never inside one. One shown on a few lines at most
    // ends its last line with "…" instead, and may give up room down to that.
    const bool breaks_words =
        filling >= 0 && model_->columns()[filling].wraps && model_->columns()[filling].most_lines == 0;
    const int unbroken = breaks_words ? narrowest_unbroken_width(*model_, filling, font()) : 0;
    if (filling >= 0) {
        const int asked = asked_widths_[filling];
        const int before = std::accumulate(widths.begin(), widths.begin() + filling, 0);
        // A text that gives way to the figures is read on fewer lines when the others first give it what they
        // hold beyond their values whole, up to the width that it asks for.
        if (gives_way && filling_->others_make_room) {
            const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[filling];
            // The room wanted is what the name lacks of its asked width: asking for 300 in a view
            // of 800 with others of 600, it lacks 100.
            give_way(whole, asked - (view - others));
        }
        // Summed anew, since the others may just have given way.
        const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[filling];
        // To stay in sight the column shrinks until its right edge meets that of the view: asked
        // 400, with 300 before it in a view of 600 and a least of 200, it comes down to 300. The
        // columns after it are then left to scrolling.
        const int least = filling_->in_sight ? std::min(asked, std::max(view - before, filling_->least.value_or(0)))
                                             : filling_->least.value_or(asked);
        widths[filling] = std::max({least, view - others, unbroken});
    }
    int overflow = std::accumulate(widths.begin(), widths.end(), 0) - view;
    // The first pass narrows columns to their whole values; only what is still missing after it
    // cuts the lists of codes.
    for (const std::vector<int>& narrowest : {whole, first_code}) overflow = give_way(narrowest, overflow);
    // The columns scroll whole: a few pixels short would take a whole column out of sight, the name itself among
    // them. A name that breaks into lines gives those few up below its least.
    if (gives_way && filling >= 0 && model_->columns()[filling].wraps && overflow > 0 && overflow <= few_pixels) {
        widths[filling] -= std::min(overflow, std::max(widths[filling] - unbroken, 0));
    }
    // A list of codes that is cut shows whole codes only: what its room holds beyond them goes to the name, which then
    // breaks into fewer lines.
    for (int column = 0; filling >= 0 && column < count; ++column) {
        if (first_code[column] == 0) continue;
        const int shown = shown_code_lists_width(*model_, column, font(), widths[column]);
        // The name gains exactly what the list loses, so the sum of the widths, and with it the
        // fit in the view, does not change.
        widths[filling] += widths[column] - shown;
        widths[column] = shown;
    }
    view_->set_widths(std::move(widths));
}

void Grid::set_rows(Table rows) {
    keeping_cursor([&] { model_->set_rows(std::move(rows)); });
    view_->set_widths(widened(view_->widths(), *model_, fontMetrics()));
    fill_width();
}

void Grid::update_rows(Table rows) {
    // With the same number of rows the model takes the values in place, and the cursor needs no
    // keeping. Otherwise the rows are set anew.
    if (rows.size() != model_->rows().size()) return set_rows(std::move(rows));
    model_->update_rows(std::move(rows));
    view_->set_widths(widened(view_->widths(), *model_, fontMetrics()));
    fill_width();
}

void Grid::set_base_filter(RowTest filter) {
    // An open editor is finished first, since its line may not pass the new filter.
    finish_editing();
    keeping_cursor([&] { model_->set_base_filter(std::move(filter)); });
}

void Grid::set_default_order(std::optional<KeyOf> order) {
    keeping_cursor([&] { model_->set_default_order(std::move(order)); });
}

void Grid::set_view(Table rows, RowTest filter, std::optional<KeyOf> order) {
    // Rows, filter and order change in one step, so the cursor is looked up once, in the final
    // state, and not lost in one between.
    keeping_cursor([&] { model_->set_view(std::move(rows), std::move(filter), std::move(order)); });
    view_->set_widths(widened(view_->widths(), *model_, fontMetrics()));
    fill_width();
}

void Grid::set_filters(std::vector<ColumnFilter> filters) {
    keeping_cursor([&] { model_->set_filters(std::move(filters)); });
    Q_EMIT filters_changed();
}

void Grid::clear_sort() {
    keeping_cursor([&] { model_->set_sort({}); });
}

void Grid::cycle_sort(int column) {
    finish_editing();
    std::optional<GridModel::Sort> sort = model_->sort_state();
    // Each call on one column goes from ascending to descending to unsorted; another column starts
    // at ascending.
    if (!sort || sort->column != column) {
        sort = {column, Qt::AscendingOrder};
    } else if (sort->order == Qt::AscendingOrder) {
        sort->order = Qt::DescendingOrder;
    } else {
        sort.reset();
    }
    keeping_cursor([&] { model_->set_sort(sort); });
}

void Grid::set_units(GridUnits units) {
    // Units that stay the same must not end an edit or lay the grid out again.
    if (units == model_->units()) return;
    finish_editing();
    keeping_cursor([&] { model_->set_units(units); });
    view_->set_widths(widened(view_->widths(), *model_, fontMetrics()));
    fill_width();
}

void Grid::set_read_only(bool read_only) {
    if (read_only) finish_editing();
    model_->set_read_only(read_only);
}

void Grid::set_frozen(bool frozen) {
    view_->set_frozen(frozen);
}

void Grid::set_header_icon(const ColumnName& column, const QIcon& icon) {
    model_->set_header_icon(column_number(column), icon);
}

void Grid::set_header_colour(const ColumnName& column, const QColor& colour) {
    model_->set_header_colour(column_number(column), colour);
}

void Grid::set_bold(const ColumnName& column, bool bold) {
    model_->set_bold(column_number(column), bold);
}

void Grid::set_wraps(const ColumnName& column, bool wraps, int most_lines) {
    model_->set_wraps(column_number(column), wraps, most_lines);
}

// Makes this grid a single line that moves with the other one, such as a line of totals under it:
// no header, no bars of its own to see, and the height of one row.
void Grid::follow(Grid& other) {
    view_->horizontalHeader()->hide();
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFixedHeight(view_->verticalHeader()->defaultSectionSize() + 2 * view_->frameWidth());
    // The bar gets no height but stays in use, since its value scrolls this grid.
    view_->column_bar()->setFixedHeight(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Connected both ways, so moving the cursor in either grid scrolls both. It does not run in
    // circles, because a scroll bar reports only a value that differs from its last.
    for (const auto& [from, to] : {std::pair(view_, other.view_), std::pair(other.view_, view_)}) {
        connect(from->column_bar(), &QScrollBar::valueChanged, to->column_bar(), &QScrollBar::setValue);
    }
    // Widths go only from the other grid to this one, whichever of them changed. They are left
    // alone while the two have different numbers of columns, as when one has its new content
    // before the other, and when either view is already gone.
    const auto take_widths = [own = QPointer(view_), leader = QPointer(other.view_)] {
        if (own && leader && own->widths().size() == leader->widths().size()) own->set_widths(leader->widths());
    };
    view_->widths_changed = other.view_->widths_changed = take_widths;
    take_widths();
    // The line ends where the other grid's cells end, beside its scroll bar, so that it shows no column that the
    // other grid does not.
    QScrollBar* lines_bar = other.view_->verticalScrollBar();
    const auto keep_beside = [this, lines_bar] {
        // Judged by the range, which `rangeChanged` reports: a bar with nothing to scroll takes no
        // room.
        const bool shown = lines_bar->maximum() > lines_bar->minimum();
        layout()->setContentsMargins(0, 0, shown ? lines_bar->sizeHint().width() : 0, 0);
    };
    connect(lines_bar, &QScrollBar::rangeChanged, this, keep_beside);
    keep_beside();
}

std::optional<std::size_t> Grid::current_row() const {
    const QModelIndex cell = view_->currentIndex();
    // With rows 4, 7 and 9 shown, the cursor on the second line gives 7.
    return cell.isValid() ? std::optional(model_->shown_rows()[cell.row()]) : std::nullopt;
}

QString Grid::position_text() const {
    const QModelIndex cell = view_->currentIndex();
    return cell.isValid() ? u"Запись: %1 / %2"_s.arg(cell.row() + 1).arg(model_->shown_rows().size()) : QString();
}

const GridColumn* Grid::current_column() const {
    const QModelIndex cell = view_->currentIndex();
    // Points into the model's columns, so it must not be kept past a change of content.
    return cell.isValid() ? &model_->columns()[cell.column()] : nullptr;
}

int Grid::column_number(const ColumnName& column) const {
    const auto found = std::ranges::find(model_->columns(), column, &GridColumn::column);
    return found == model_->columns().end() ? -1 : int(found - model_->columns().begin());
}

void Grid::set_current(std::size_t row, const ColumnName& column) {
    // A row that is filtered out leads to the first line; an empty name keeps the cursor's column,
    // and an unknown one ends up in the first.
    move_cursor(model_->line_of(row).value_or(0),
                column.empty() ? view_->currentIndex().column() : column_number(column));
}

void Grid::move_cursor(int line, int column) {
    view_->setCurrentIndex(model_->index(std::max(line, 0), std::max(column, 0)));
    // An empty grid has no cell to make current, and the view's own signal may then stay silent,
    // so listeners are told here.
    if (!view_->currentIndex().isValid()) Q_EMIT current_changed();
}

void Grid::keeping_cursor(const std::function<void()>& change) {
    const std::optional<std::size_t> row = current_row();
    const int column = view_->currentIndex().column();
    const int top = view_->verticalScrollBar()->value();
    change();
    // The model's change may have carried the cursor along; then neither it nor the scrolling is
    // touched.
    if (view_->currentIndex().isValid()) return;
    // The scroll bar gets its new range from the layout; set before it, the old position could be
    // cut to a range that no longer holds.
    view_->doItemsLayout();
    view_->verticalScrollBar()->setValue(top);
    // If the remembered row number is past the end, the cursor goes to the last line: on row 9 of
    // ten rows, with nine left, 9 >= 9. A row that is only filtered out leads to the first line,
    // and so does having had no cursor, because the number looked up then belongs to no row.
    const bool was_last = row && *row >= rows().size();
    move_cursor(was_last ? model_->rowCount() - 1 : model_->line_of(row.value_or(rows().size())).value_or(0), column);
}

void Grid::finish_editing() {
    view_->finish_editing();
}

void Grid::apply(GridEdit edit) {
    const Table before = rows();
    Table after = before;
    after[edit.row].set(edit.column, edit.value);
    // Read back from the row, so that the comparison and `on_edit` go by what the row now holds,
    // not by what was typed.
    edit.value = after[edit.row].value(edit.column);
    if (edit.value == before[edit.row].value(edit.column)) return;
    // The grid has the new value before `on_edit` runs, so a handler that reads the rows finds it
    // there.
    update_rows(std::move(after));
    try {
        if (on_edit) on_edit(edit);
    } catch (...) {
        // A refused edit restores the whole table, including what the handler changed in the same
        // rows before it threw. The error goes on to the caller.
        update_rows(before);
        throw;
    }
}

bool Grid::find_first(const Search& search) {
    model_->set_search(search);
    if (find_from(0)) return true;
    // With nothing found the cursor goes to the first line but keeps its column, which a search in
    // one column reads at its next start.
    move_cursor(0, view_->currentIndex().column());
    return false;
}

bool Grid::find_next() {
    // Goes on after the line last found, wherever the cursor is now, so a line with several
    // matching cells is visited once.
    return find_from(found_line_ + 1);
}

bool Grid::find_from(int line) {
    for (; line < model_->rowCount(); ++line) {
        // Within a line the leftmost match takes the cursor.
        for (int column = 0; column < model_->columnCount(); ++column) {
            if (!model_->is_found(model_->index(line, column))) continue;
            found_line_ = line;
            move_cursor(line, column);
            return true;
        }
    }
    return false;
}

}  // namespace zelmina
