/*
 * Holds the one open report and turns its rows into what a grid shows, either the organisation's
 * own rows for entry or those of a consolidation. Commands go through run(), which lets the report
 * change its rows, hands the grid a new copy and finds the cursor's place again. While
 * consolidated_ is set the grid shows a consolidation, and columns_ describes the columns on show
 * in both cases. In entry the grid's row indexes count the report's rows first and then, while
 * with_removed_ is set, the removed ones. The window passes its state in through follow() and
 * reads the frame's through describe().
 */
#include "ui/main/report_frame.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>

#include "dictionaries/catalog.h"
#include "reports/engine/cell_rules.h"
#include "table/amounts.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/dictionaries/editor_columns.h"
#include "ui/main/consolidation_bar.h"
#include "ui/main/element_switch.h"
#include "ui/main/filtered_total.h"
#include "ui/main/report_columns.h"
#include "ui/main/view_bar.h"

namespace zelmina {
namespace {

// Totals put lines in and take them out; the cursor should stay with its own.
std::optional<std::size_t> same_line(ConstRow line, const creport& report) {
    const Table& rows = report.rows();
    // The form's own key and the line number identify a line. Columns that either table lacks are
    // dropped, as they could not be compared.
    Columns key = report.description().uni_key + Columns{col::str_num};
    std::erase_if(key, [&](const ColumnName& column) { return !rows.has(column) || !line.has(column); });
    const auto is_same = [&](ConstRow row) { return row.key(key) == line.key(key); };
    // Two lines with an equal key give no answer, since the cursor might land on the wrong one.
    return rows.count(is_same) == 1 ? std::optional(rows.find(is_same)->index()) : std::nullopt;
}

QLabel* heading(const QString& style) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    // Ignored across, so that the length of a heading does not set the least width of the frame.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

ReportFrame::ReportFrame(QWidget* parent)
    : QWidget(parent),
      title_(heading("font-size: 14px; font-weight: bold")),
      subtitle_(heading("color: #55606e")),
      // Made in place, as a bar that comes under this frame later is polished again with all its buttons.
      grid_(new Grid(this)),
      view_bar_(new ViewBar(*grid_, this)),
      consolidation_bar_(new ConsolidationBar(this)),
      element_switch_(new ElementSwitch([this] { follow_element(); })) {
    title_->setObjectName("title");
    // A form's title is read whole: a long one takes more lines rather than pushing the view bar away, and the runs of
    // blanks that some names of the catalogue carry inside do not open gaps in it.
    title_->setWordWrap(true);
    subtitle_->setObjectName("subtitle");
    lay_out();
    // The grid shows a copy of the rows, so an entry goes to the report first and the copy is then
    // renewed from it.
    grid_->on_edit = [this](const GridEdit& edit) {
        report_->edit(edit.row, edit.column, edit.value);
        grid_->update_rows(entry_rows());
        Q_EMIT changed();
    };
    grid_->on_double_click = [this](std::size_t row, const GridColumn& column) { return double_click(row, column); };
    grid_->on_header_double_click = [this](const GridColumn& column) { return switch_copy_mark(column); };
    grid_->set_row_style([this](ConstRow row) {
        return is_removed(row.index()) ? RowStyle{.text = Qt::darkRed, .struck_out = true} : RowStyle();
    });
    connect(grid_, &Grid::filters_changed, this, &ReportFrame::follow_filters);
    // triggered comes from the user's click and not from setChecked(), so code that sets these two
    // switches has to see to the filter itself, as show_zero_and_total_rows() does.
    connect(view_bar_->zero_rows, &QAction::triggered, this, &ReportFrame::switch_zero_rows);
    connect(view_bar_->total_rows, &QAction::triggered, this, &ReportFrame::filter_rows);
    connect(consolidation_bar_, &ConsolidationBar::layout_changed, this, &ReportFrame::changed);
}

// The grid's columns look at the report, so the grid goes first.
ReportFrame::~ReportFrame() {
    // Left to the base class, the children would be deleted only after report_ and the other
    // members are gone. The view bar keeps a reference to the grid and therefore goes before it.
    delete view_bar_;
    delete grid_;
}

void ReportFrame::lay_out() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title_, 0, 0);
    layout->addWidget(subtitle_, 1, 0);
    // The bar stands beside both headings, over two rows, and column 0 takes the spare width, so
    // that the title gets what the bars leave.
    layout->addWidget(view_bar_, 0, 1, 2, 1, Qt::AlignTop);
    layout->addWidget(element_switch_, 0, 2, 2, 1, Qt::AlignTop);
    layout->addWidget(consolidation_bar_, 2, 0, 1, 3);
    layout->addWidget(grid_, 3, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(3, 1);
}

void ReportFrame::open(std::unique_ptr<creport> report) {
    // Opening may ask about the report first, and the question must stand under the heading of the form it is about.
    const FormRow& form = report->form();
    title_->setText(form.label().simplified());
    // Works on the parameter, not on report_: if loading throws, the new report is destroyed with
    // it and the member keeps what it had.
    const Outcome outcome = with_pending_applied(*report, report->load());
    report_ = std::move(report);
    // Must come before show_entry(), which builds the row filter from this switch.
    if (form.has('0')) view_bar_->zero_rows->setChecked(false);
    consolidation_bar_->set_report(*report_);
    show_entry(outcome);
}

void ReportFrame::close_report() {
    // Undoes what open() did to the switch, so that the next form does not inherit hidden zero
    // lines.
    if (report_->form().has('0')) view_bar_->zero_rows->setChecked(true);
    consolidated_.reset();
    element_switch_->reset();
    columns_.clear();
    copied_.clear();
    with_removed_ = false;
    // The columns hold functions that refer to the report's description, so the grid is emptied
    // before the report is destroyed.
    grid_->set_content({}, {});
    report_.reset();
}

void ReportFrame::load(const Scope& scope) {
    show_entry(with_pending_applied(*report_, report_->load(scope)));
}

// The window does at once what opening the report proposes: the user is there to be asked.
Outcome ReportFrame::with_pending_applied(creport& report, Outcome loaded) {
    if (!loaded.pending) return loaded;
    const Outcome applied = report.apply_pending();
    loaded.add(applied);
    // The later step knows the rows as they now are, so its focus wins; without one, the focus
    // from loading stays.
    if (applied.focus) loaded.focus = applied.focus;
    // The proposal has been carried out, so whoever gets the outcome must not find it still open.
    loaded.pending.reset();
    return loaded;
}

void ReportFrame::reread_scheme() {
    report_->update_voc();
    // A consolidation on the screen keeps its columns; entry builds them anew when it is next
    // shown.
    if (!consolidated_) show_entry_columns();
}

// The common end of open() and load(). The columns and rows come first, as the cursor needs them,
// and the messages last, when the screen already shows what they speak of.
void ReportFrame::show_entry(const Outcome& outcome) {
    consolidated_.reset();
    with_removed_ = false;
    // The unlocked cell is remembered by row index, which means nothing in newly loaded rows.
    unlocked_.reset();
    show_entry_columns();
    grid_->set_current(outcome.focus.value_or(opening_row(report_->description(), report_->rows())));
    Q_EMIT changed();
    outcome.show(report_->context().dialogs());
}

void ReportFrame::show_entry_columns() {
    const FormDescription& form = report_->description();
    columns_ = entry_columns(form, report_->rows());
    GridColumns columns;
    for (const ReportColumn& column : columns_) {
        GridColumn& shown = columns.emplace_back(grid_column(form, column));
        // The column is captured by value because columns_ is replaced later; the form is captured
        // by reference and must outlive the grid's columns.
        shown.blocked = [&form, column](ConstRow row) { return is_blocked(form, column, row); };
        shown.editable = [this, &form, column](ConstRow row) {
            if (is_removed(row.index())) return false;
            // A cell that the form's rules close is still open when it is the very one that a
            // double click unlocked, by row and by column.
            return takes_entry(form, column, row) || unlocked_ == std::pair(row.index(), column.field);
        };
    }
    copied_.clear();
    // The old base filter was made from the former columns, so it goes before the new ones come;
    // filter_rows() below makes the next.
    grid_->set_base_filter({});
    grid_->set_content(entry_rows(), std::move(columns));
    let_name_give_way(*grid_);
    filter_rows();
}

Table ReportFrame::entry_rows() const {
    Table rows = report_->rows();
    // The removed rows are appended after the others, so an index below the report's row count
    // means the same row in both tables.
    if (with_removed_) rows.append(report_->removed_rows());
    return rows;
}

void ReportFrame::show_entry_rows() {
    // Rows may have moved, and the remembered index could now open a cell of another line.
    unlocked_.reset();
    grid_->set_rows(entry_rows());
}

bool ReportFrame::consolidate(const Scope& scope, Layout layout) {
    view_bar_->reset_units();
    // A cross table that finds nothing to show keeps its columns, emptied, as the last consolidation had them.
    std::optional<Consolidation> emptied;
    // Taken before load(), which ends in show_entry() and so drops consolidated_ and replaces
    // columns_.
    if (consolidated_) emptied = Consolidation{consolidated_->structure(), columns_};
    const bool was_cross = is_cross_;
    // Should the consolidation fail, the former figures must not stay on the screen under the new heading.
    load(scope);
    // A form that insists on a choice has the tool bar say so.
    ConsolidationOptions options = consolidation_bar_->options();
    // The report may alter the options that the user set; the bar then shows those really used.
    report_->adjust(options);
    consolidation_bar_->show_options(options);
    Consolidation result = zelmina::consolidate(*report_, {layout, consolidation_bar_->column(), options});
    if (result.outcome.done) {
        show_consolidation(std::move(result), one_of(layout, Layout::by_organisation, Layout::by_month));
        // By keys, the zero and total switches and the user's filters stay in force. Other layouts
        // start with all rows in view.
        layout == Layout::keys ? filter_rows() : show_all_rows();
    } else if (emptied && one_of(layout, Layout::by_organisation, Layout::by_month)) {
        show_consolidation(std::move(*emptied), was_cross);
    }
    result.outcome.show(report_->context().dialogs());
    return result.outcome.done;
}

void ReportFrame::show_consolidation(Consolidation shown, bool is_cross) {
    columns_ = std::move(shown.columns);
    // A copy is kept while the grid takes the rows themselves below: follow_filters() needs the
    // figures as they were before any filtered total.
    consolidated_ = shown.rows;
    is_cross_ = is_cross;
    const FormDescription& form = report_->description();
    GridColumns columns;
    for (const ReportColumn& column : columns_) {
        // A line that the scheme leaves out of a column holds nothing there, in a consolidation as in a report.
        columns.push_back(grid_column(form, column));
        columns.back().blocked = [&form, column](ConstRow row) { return is_blocked(form, column, row); };
    }
    grid_->set_base_filter({});
    grid_->set_content(std::move(shown.rows), std::move(columns));
    let_name_give_way(*grid_);
}

Outcome ReportFrame::run(const std::function<Outcome(creport&)>& command) {
    view_bar_->reset_units();
    // The command may change or remove the current row, so its key is read from a copy made
    // beforehand.
    const Table before = report_->rows();
    const std::optional<std::size_t> row = current_row();
    const Outcome outcome = command(*report_);
    with_removed_ = false;
    show_entry_rows();
    // If the cursor is on row 7 and the command puts two lines in above it, same_line() finds the
    // key at 9 and the cursor follows. If the line is gone, nothing is set here. A focus named by
    // the command comes after and overrides this.
    if (const auto moved = row ? same_line(before[*row], *report_) : std::nullopt) grid_->set_current(*moved);
    if (outcome.focus) {
        std::size_t focus = *outcome.focus;
        // No line means that a filter hides the row, and the cursor cannot be put on it as things
        // stand.
        if (!grid_->model().line_of(focus)) {
            // A row to look at is shown whatever the view hides; the start of the table is its first row in view.
            const std::vector<std::size_t>& shown = grid_->model().shown_rows();
            if (outcome.focus_is_start && !shown.empty()) {
                focus = shown.front();
            } else {
                show_all_rows();
            }
        }
        grid_->set_current(focus);
    }
    grid_->setFocus();
    outcome.show(report_->context().dialogs());
    return outcome;
}

void ReportFrame::show_all_rows() {
    grid_->set_filters({});
    show_zero_and_total_rows();
}

// setChecked() does not set off the triggered handlers, hence the explicit filter_rows().
void ReportFrame::show_zero_and_total_rows() {
    view_bar_->zero_rows->setChecked(true);
    view_bar_->total_rows->setChecked(true);
    filter_rows();
}

void ReportFrame::filter_rows() {
    // The base filter is separate from the filters that the user sets in the grid, so the two
    // switches change without touching those.
    grid_->set_base_filter(
        zelmina::shown_rows(columns_, view_bar_->zero_rows->isChecked(), view_bar_->total_rows->isChecked()));
}

// A form that opens without its zero lines gets them back from its totals.
void ReportFrame::switch_zero_rows() {
    filter_rows();
    // Outside editing the switch may change only the view, and an empty report has no lines to
    // total.
    if (!editing_ || !report_->form().has('0') || report_->rows().empty()) return;
    run_command(this, [this] { run(&creport::total); });
    Q_EMIT changed();
}

bool ReportFrame::is_removed(std::size_t row) const {
    // With 10 report rows and 2 removed ones on show, indexes 10 and 11 are the removed ones.
    return with_removed_ && row >= report_->rows().size();
}

std::optional<std::size_t> ReportFrame::current_row() const {
    const std::optional<std::size_t> row = grid_->current_row();
    // Empty both without a cursor and on a removed row, so that commands never take a removed row
    // for one of the report's.
    return row && !is_removed(*row) ? row : std::nullopt;
}

std::optional<std::size_t> ReportFrame::report_row() const {
    return consolidated_ || is_cross_ ? std::nullopt : current_row();
}

void ReportFrame::add_codes() {
    // Row and column are read before show_all_rows(), which changes the filters and could disturb
    // the cursor.
    const auto current = current_row();
    const ColumnName column = grid_->current_column() ? grid_->current_column()->column : ColumnName();
    show_all_rows();
    run([&](creport& report) { return report.add_codes(current, column); });
}

void ReportFrame::add_row() {
    Columns copied;
    for (const auto& [name, on] : copied_) {
        if (on) copied.emplace_back(name);
    }
    show_all_rows();
    // current_row() is asked inside the command, after the filters are gone but before run()
    // resets with_removed_, so the index still fits the grid's rows.
    run([&](creport& report) { return report.add_row(current_row(), copied); });
}

void ReportFrame::remove_row() {
    run([row = current_row()](creport& report) { return report.remove_row(row); });
}

namespace {

// A new row takes the current row's codes, names and line numbers, never a figure of it.
bool is_copied(const Table& rows, const ReportColumn& column) {
    if (column.is_amount) return false;
    // A numeric column that is not an amount is still left out unless int_field() accepts it. A
    // column that the table lacks has no type to judge by and counts as copied.
    return !rows.has(column.field) || !rows.field(column.field).is_numeric() || int_field(column.field);
}

}  // namespace

void ReportFrame::mark_copied_columns(bool on) {
    copied_.clear();
    for (const ReportColumn& column : columns_) {
        const bool marked = on && is_copied(report_->rows(), column);
        // Being in the map means that the column has a mark; the value says whether the mark is
        // on.
        if (marked) copied_[column.field.name()] = true;
        grid_->set_header_icon(column.field, marked ? icon(Glyph::plus) : QIcon());
    }
}

bool ReportFrame::switch_copy_mark(const GridColumn& column) {
    const auto mark = copied_.find(column.column.name());
    // The line number's mark cannot be switched, so it stays on for as long as the marking lasts.
    if (consolidated_ || mark == copied_.end() || column.column == col::str_num) return false;
    // A mark switched off stays in the map as a minus, so another double click can turn it on
    // again, and marks_copied_columns() stays true even if every mark is off.
    mark->second = !mark->second;
    grid_->set_header_icon(column.column, icon(mark->second ? Glyph::plus : Glyph::minus));
    return true;
}

void ReportFrame::show_removed_rows(bool on) {
    const std::optional<std::size_t> row = grid_->current_row();
    // Must run before with_removed_ changes, as is_removed() depends on it. With 10 report rows,
    // grid row 12 is removed row 2.
    if (!on && row && is_removed(*row)) report_->restore_row(*row - report_->rows().size());
    with_removed_ = on;
    show_entry_rows();
    if (!on) return;
    show_all_rows();
    // The removed rows stand at the end, so the cursor goes to the last of them.
    grid_->set_current(grid_->rows().size() - 1);
}

bool ReportFrame::double_click(std::size_t row, const GridColumn& column) {
    const Value cell = grid_->rows()[row].value(column.column);
    const Decimal* amount = cell.get_if<Decimal>();
    // The calculator is offered the amount first, even where nothing can be edited, and the click
    // ends here if it takes it.
    if (amount && on_amount_clicked && on_amount_clicked(*amount)) return true;
    if (!editing_ || is_removed(row)) return false;
    // Only one cell is unlocked at a time: emplace() replaces the former one. The function still
    // returns false, so the click is not reported as dealt with.
    if (amount && report_->mdblclick(report_->rows()[row], column.column)) unlocked_.emplace(row, column.column);
    if (amount || !column.underlined) return false;
    run([&](creport& report) { return report.replace_code(row, column.column); });
    // run() itself does not emit changed(), so the window is told here.
    Q_EMIT changed();
    return true;
}

void ReportFrame::follow_filters() {
    if (!consolidated_ || !is_cross_ || !report_->description().traits.filtered_total) return;
    const GridModel& model = grid_->model();
    // The total is worked out from the kept rows each time, never from those on the screen, so it
    // does not build on an earlier filtered total. Once no filter affects it, the kept rows come
    // back as they were.
    grid_->update_rows(totals_filtered_lines(model.filters()) ? with_filtered_total(*consolidated_, shown_rows())
                                                              : *consolidated_);
}

void ReportFrame::follow_element() {
    // The element matters only to a chosen organisation and a form with "_" in its number;
    // otherwise the rows need no second reading.
    if (!report_->org_id() || !report_->form().form_num.contains(u'_')) return;
    run_command(this, [this] { load(report_->scope()); });
}

Table ReportFrame::shown_rows() const {
    return grid_->rows().take(grid_->model().shown_rows());
}

QString ReportFrame::status_text() const {
    const std::optional<std::size_t> row = grid_->current_row();
    if (!row) return {};
    // On a name column the bar gives the names of the row in full, joined from all its name
    // columns, and simplified() closes the gaps that empty ones leave.
    if (!is_name_column(grid_->current_column()->column)) return grid_->position_text();
    QStringList parts;
    for (const GridColumn& column : grid_->model().columns()) {
        if (is_name_column(column.column)) parts << grid_->rows()[*row].value(column.column).to_string();
    }
    return parts.join(u' ').simplified();
}

void ReportFrame::describe(WindowState& state) const {
    state.report_open = report_ != nullptr;
    // Without a report only report_open is set; the other fields keep what the caller put there.
    if (!report_) return;
    // Can only add the restriction: a window that is already view-only stays so whatever the
    // report says.
    state.view_only = state.view_only || report_->view_only();
    // Counts a cross layout chosen in the bar as well as one already on the screen.
    state.cross_layout = consolidation_bar_->is_cross() || (consolidated_ && is_cross_);
    state.has_rows = !report_->rows().empty();
    state.changed = report_->changed();
    state.has_removed_rows = !report_->removed_rows().empty();
    state.empties_saved = report_->saved() && report_->rows().empty();
    state.has_picker = report_->has_code_picker();
    // The scheme is called in the editor that the catalogue opens on it; a scheme without one is not called.
    const QString& scheme = report_->form().scheme_table();
    state.has_scheme = !scheme.isEmpty() && report_->context().forms().find_editor(scheme);
    state.has_frozen_columns = frozen_count(columns_) > 0;
    state.can_consolidate = can_consolidate(report_->description());
    state.adds_rows = report_->form().has('+');
    state.add_row_tip = report_->description().traits.add_row_tip;
    state.removes_rows = report_->form().has('-');
}

void ReportFrame::follow(const WindowState& state, const QString& subtitle) {
    // Kept for double_click() and switch_zero_rows(), which must not change a report that is only
    // being looked at.
    editing_ = state.editing();
    grid_->set_read_only(!editing_);
    view_bar_->follow(state);
    consolidation_bar_->setVisible(state.consolidating);
    subtitle_->setText(subtitle);
}

}  // namespace zelmina
