/*
 * Shows the rows of a table in a modal window and, where allowed, stores each edited cell.
 * show_raw_table reads the whole table, deleted records included, and passes it to show_raw_rows
 * together with a function that writes one edit in a transaction. That function and the window
 * work on the same `rows`, which live until the window has closed.
 */
#include "ui/common/raw_table_window.h"

#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>

#include "base/error.h"
#include "storage/paths.h"
#include "storage/year_folder.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

// A key that the grid leaves to its window.
class KeyWatch : public QObject {
public:
    KeyWatch(QWidget& window, int key, std::function<void()> pressed) : key_(key), pressed_(std::move(pressed)) {
        window.installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != key_) {
            return QObject::eventFilter(watched, event);
        }
        pressed_();
        return true;
    }

    int key_;
    std::function<void()> pressed_;
};

}  // namespace

void show_raw_rows(QWidget* parent, const QString& title, const Table& rows,
                   const std::function<void(const GridEdit&)>& on_edit, const RowTest& start_at,
                   const RawRowAction& on_f5) {
    QDialog window(parent);
    window.setWindowTitle(title);
    auto* grid = new Grid;
    (new QVBoxLayout(&window))->addWidget(grid);

    // The two service columns are only hidden from view: `rows` keeps them, for the striking out
    // below and for finding a record when it is written.
    GridColumns columns = plain_columns(rows.without({record_number, record_deleted}));
    for (GridColumn& column : columns) {
        column.frozen = &column == &columns.front();
        if (rows.field(column.column).is_text()) column.width = 150;
        if (on_edit) column.editable = always;
    }
    grid->set_content(rows, std::move(columns));
    grid->set_frozen(true);
    grid->set_row_style([](ConstRow row) { return RowStyle{.struck_out = row.get(record_deleted) == true}; });
    grid->on_edit = on_edit;
    if (const auto start = rows.find(start_at)) grid->set_current(start->index());
    window.resize(1100, 560);
    std::optional<std::size_t> chosen;
    std::unique_ptr<KeyWatch> f5;
    if (on_f5) {
        // The row is noted before the window closes, and `on_f5` runs only after exec has
        // returned, so it may open windows of its own. With no current row F5 does nothing.
        f5 = std::make_unique<KeyWatch>(window, Qt::Key_F5, [&] {
            chosen = grid->current_row();
            if (chosen) window.accept();
        });
    }
    if (window.exec() == QDialog::Accepted && chosen) on_f5(grid->rows()[*chosen]);
}

void show_raw_table(QWidget* parent, YearFolder& folder, const QString& table, bool editable, const RowTest& start_at,
                    const QString& title, const RawRowAction& on_f5) {
    const Selection all{.with_deleted = true, .with_record_numbers = true};
    Table rows = folder.read(table, all);
    const auto write = [&](const GridEdit& edit) {
        // The record is looked up by its number and must still hold every value that was read. If
        // record 7 was changed elsewhere, its number matches but its key does not, so nothing is
        // updated and the error is thrown.
        const Key seen = rows[edit.row].key(rows.columns());
        Selection same = all;
        same.where = [&, number = int(rows[edit.row][record_number])](ConstRow row) {
            return row[record_number] == number && row.key(rows.columns()) == seen;
        };
        folder.transact([&](Transaction& change) {
            if (change.update(table, same, [&](Row row) { row.set(edit.column, edit.value); }) == 0) {
                throw Error("Запись изменена на другой станции. Откройте таблицу заново.");
            }
        });
        // Done only after the transaction has gone through. Without it a second edit of the same
        // row would be compared with the old values and refused.
        rows[edit.row].set(edit.column, edit.value);
    };
    const QString path = resolve_path(folder.path(), table + ".dbf");
    show_raw_rows(parent, title.isEmpty() ? path : title + u' ' + path, rows, editable ? std::function(write) : nullptr,
                  start_at, on_f5);
}

}  // namespace zelmina
