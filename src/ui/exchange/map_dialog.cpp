/*
 * Edits a map that says where a report lies on an Excel sheet and which columns make up its
 * fields. The two halves of the dialog travel differently: a cell edited in the grid goes straight
 * into the caller's MapSettings through set_field, while the name, format, bounds and lists stay
 * in their widgets until take_values collects them. Then apply() runs, and the dialog closes if it
 * succeeds. The grid shows the fields that the map picks out, so shown_ links its rows to the full
 * list and must be refilled together with it.
 */
#include "ui/exchange/map_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/context.h"
#include "base/error.h"
#include "exchange/import/map_settings.h"
#include "storage/year_folder.h"
#include "table/requests.h"
#include "ui/common/icons.h"
#include "ui/common/messages.h"
#include "ui/common/raw_table_window.h"
#include "ui/grid/grid.h"

namespace zelmina {
namespace {

// These names build the tables in memory, and set_field tells the edited column by them. set_id
// and tip are also looked up in rows of the stored tables, so their spelling has to match the
// columns there.
constexpr TextColumn f_name{u"f_name"}, f_cap{u"f_cap"}, f_typ{u"f_typ"}, col_im{u"col_im"}, usl{u"usl"};
constexpr TextColumn set_id{u"set_id"};
constexpr IntColumn col_num{u"col_num"}, tip{u"tip"};
constexpr IntColumn id{u"id"}, f_num{u"f_num"}, sheet_n{u"sheet_n"};
constexpr TextColumn kodb{u"kodb"}, nvers{u"nvers"}, sposob{u"sposob"};

// What the user may change in a field row; the rest names the row.
void set_field(MapField& field, const ColumnName& column, const Value& value) {
    // Both the grid and the raw working copy send their edits here, each having found the field
    // first. The grid has no sheet_n column, so that branch serves the working copy alone. Numbers
    // arrive as Decimal and are cut to int.
    if (column == f_cap) {
        field.f_cap = value.to_string();
    } else if (column == col_num) {
        field.col_num = value.as<Decimal>().to_int();
    } else if (column == f_typ) {
        field.f_typ = value.to_string();
    } else if (column == col_im) {
        field.col_im = value.to_string();
    } else if (column == usl) {
        field.usl = value.to_string();
    } else if (column == sheet_n) {
        field.sheet_n = value.as<Decimal>().to_int();
    } else {
        // Reached by an edit of a column that names the row, such as f_name or set_id: the field
        // is left as it was.
        throw Error("Функция недоступна");
    }
}

// The field rows being edited, every stored field beside the record each came from (0 for an added one).
Table working_list(const MapSettings& map) {
    // One row for each field, unfiltered and in the order of map.fields, because the raw window's
    // row number is used directly as an index into that list. Sorting or skipping rows here would
    // send edits to the wrong field.
    Table rows{integer_field(id),      text_field(set_id, 20),   number_field(tip, 3), number_field(f_num, 3),
               text_field(f_cap, 254), number_field(col_num, 3), text_field(f_typ, 1), text_field(col_im, 10),
               text_field(usl, 254),   number_field(sheet_n, 3), text_field(kodb, 10), text_field(nvers, 10),
               text_field(sposob, 24), text_field(f_name, 10)};
    for (const MapField& field : map.fields) {
        rows.append({{id, field.record},
                     {set_id, field.set_id},
                     {tip, field.tip},
                     {f_num, field.f_num},
                     {f_cap, field.f_cap},
                     {col_num, field.col_num},
                     {f_typ, field.f_typ},
                     {col_im, field.col_im},
                     {usl, field.usl},
                     {sheet_n, field.sheet_n},
                     {kodb, field.kodb},
                     {nvers, field.nvers},
                     {sposob, field.sposob},
                     {f_name, MapSettings::field_label(field)}});
    }
    return rows;
}

// The range has to come before the value: a new QSpinBox ends at 99, and a row number such as 250
// would be cut to it. A value outside the range is shown as the nearest bound.
QSpinBox* spinner(int value, int most = 9999) {
    auto* box = new QSpinBox;
    box->setRange(0, most);
    box->setValue(value);
    return box;
}

QPlainTextEdit* key_box(const QString& text) {
    auto* box = new QPlainTextEdit(text);
    box->setFixedHeight(46);
    // Without this Tab would be typed into the key word instead of moving on to the next widget.
    box->setTabChangesFocus(true);
    return box;
}

// Entry 0 is blank and means that nothing is chosen. With the items "a" and "b", a choice of "b"
// is found at 2; a choice that is not in the list gives -1, which max() turns into 0, the blank
// entry.
void fill_list(QComboBox& list, const QStringList& items, const QString& chosen) {
    list.clear();
    list.addItem(QString());
    list.addItems(items);
    list.setCurrentIndex(std::max(0, list.findText(chosen)));
}

// Works on the caller's map by reference, so the map must outlive the dialog. Changes to the field
// rows are in that object as soon as they are made; cancelling skips apply() but does not take
// them back out of it.
class MapDialog : public QDialog {
public:
    MapDialog(QWidget* parent, MapSettings& map) : QDialog(parent), map_(map) {
        setWindowTitle(map.title());
        setSizeGripEnabled(true);
        auto* layout = new QVBoxLayout(this);

        auto* head = new QGridLayout;
        auto* name_label = new QLabel("Наименование");
        head->addWidget(name_label, 0, 0);
        name_ = new QLineEdit;
        head->addWidget(name_, 0, 1, 1, 5);

        auto* format = new QHBoxLayout;
        numeric_ = new QRadioButton("числовой");
        any_ = new QRadioButton("все форматы");
        // The group makes the two buttons exclude each other, so show_sheet needs to check only
        // one of them.
        auto* formats = new QButtonGroup(this);
        formats->addButton(numeric_);
        formats->addButton(any_);
        format->addWidget(numeric_);
        format->addWidget(any_);
        format->addStretch();
        auto* format_label = new QLabel("Формат");
        format_label->setToolTip("Формат ячеек Excel, содержащих суммы");
        numeric_->setToolTip(format_label->toolTip());
        any_->setToolTip(format_label->toolTip());
        head->addWidget(format_label, 1, 0);
        head->addLayout(format, 1, 1);
        head->addWidget(new QLabel("Лист"), 1, 2);
        sheet_number_ = spinner(0, 99);
        sheet_number_->setToolTip("Изменить лист");
        head->addWidget(sheet_number_, 1, 3);
        sheets_ = new QComboBox;
        // Each entry carries its sheet number as data, which is what the handler below reads. The
        // list is filled before that handler is connected: the first entry added becomes the
        // current one and would otherwise call choose_sheet while the dialog is still being built.
        sheets_->setToolTip("Выбрать лист");
        for (int sheet : map.sheets()) sheets_->addItem(QString::number(sheet), sheet);
        sheets_->setVisible(!map.sheets().empty());
        head->addWidget(sheets_, 1, 4, Qt::AlignLeft);

        head->addWidget(new QLabel("Номер версии отчетности в 1С"), 2, 0);
        versions_ = new QComboBox;
        fill_list(*versions_, map.versions, map.version_chosen);
        head->addWidget(versions_, 2, 1);
        head->addWidget(new QLabel("Способ выгрузки в 1С"), 2, 2);
        ways_ = new QComboBox;
        fill_list(*ways_, map.ways, map.way_chosen);
        head->addWidget(ways_, 2, 3, 1, 2);
        head->setColumnStretch(1, 1);
        head->setColumnStretch(4, 1);
        layout->addLayout(head);

        auto* bounds = new QGridLayout;
        bounds->addWidget(new QLabel("№ строки"), 0, 1);
        bounds->addWidget(new QLabel("№ столбца "), 0, 2);
        bounds->addWidget(new QLabel("Ключевое слово"), 0, 3);
        bounds->addWidget(new QLabel("Начало отчета"), 1, 0);
        bounds->addWidget(new QLabel("Конец отчета"), 2, 0);
        begin_row_ = spinner(0);
        begin_column_ = spinner(0, 200);
        begin_key_ = key_box({});
        end_row_ = spinner(0);
        end_column_ = spinner(0, 200);
        end_key_ = key_box({});
        bounds->addWidget(begin_row_, 1, 1);
        bounds->addWidget(begin_column_, 1, 2);
        bounds->addWidget(begin_key_, 1, 3);
        bounds->addWidget(end_row_, 2, 1);
        bounds->addWidget(end_column_, 2, 2);
        bounds->addWidget(end_key_, 2, 3);
        bounds->setColumnStretch(3, 1);
        layout->addLayout(bounds);

        layout->addWidget(new QLabel("Параметры"));
        auto* fields = new QHBoxLayout;
        grid_ = new Grid;
        // The conditions run long: they take what the other columns leave.
        grid_->set_filling_column(usl, 240);
        fields->addWidget(grid_, 1);
        auto* tools = new QVBoxLayout;
        auto* add = new QToolButton;
        add->setIcon(icon(Glyph::plus));
        add->setToolTip("Добавить поле");
        auto* remove = new QToolButton;
        remove->setIcon(icon(Glyph::minus));
        remove->setToolTip("Удалить поле");
        tools->addWidget(add);
        tools->addWidget(remove);
        tools->addStretch();
        fields->addLayout(tools);
        layout->addLayout(fields, 1);

        auto* buttons = new QDialogButtonBox;
        // Room around the captions, which would otherwise touch the buttons' edges.
        buttons->setStyleSheet("QPushButton { padding: 3px 12px; min-width: 64px }");
        QPushButton* stored = buttons->addButton("Исходные настройки", QDialogButtonBox::ActionRole);
        buttons->addButton("Применить", QDialogButtonBox::AcceptRole);
        QPushButton* cancel = buttons->addButton("Отменить", QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);

        // Needs all the widgets above, since it fills them, and gives shown_ and the grid their
        // first contents.
        show_sheet();
        connect(sheets_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // A combo box reports -1 when it has no current entry, and there is no sheet to read
            // from that.
            if (index < 0) return;
            map_.choose_sheet(sheets_->itemData(index).toInt());
            show_sheet();
        });
        connect(add, &QToolButton::clicked, this, [this] {
            map_.add_field();
            show_fields();
            // The grid has been refilled, so its size counts the new field; the cursor goes to the
            // caption of the last row, ready for typing.
            grid_->set_current(grid_->rows().size() - 1, f_cap);
            grid_->setFocus();
        });
        connect(remove, &QToolButton::clicked, this, [this] {
            // Empty when the grid has no current row. The row is a place in the grid, not in
            // map_.fields: with shown_ = {0, 2, 5}, grid row 1 removes field 2. Removal can shift
            // the later fields, so shown_ is taken anew at once.
            const auto row = grid_->current_row();
            if (!row) return;
            map_.remove_field(shown_.at(*row));
            show_fields();
            grid_->setFocus();
        });
        connect(stored, &QPushButton::clicked, this, [this] {
            run_command(this, [this] {
                const Context& context = map_.context();
                const MapOpening& opening = map_.opening();
                // The list opens on the stored row with the key and type this dialog was opened
                // for. Keys are compared trimmed, so that padding blanks do not hide a match.
                context.dialogs().list({.title = "Исходные настройки",
                                        .rows = context.folder().read(u"xl_comp").sorted_by({set_id, tip}),
                                        .starts_at = [&](ConstRow row) {
                                            return row[set_id].trimmed() == opening.key.trimmed() &&
                                                   row[tip] == opening.type;
                                        }});
            });
        });
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            // First the values, then the writing: apply() works on map_, which lacks the contents
            // of the head widgets until take_values has run. If apply() fails, run_command gives
            // false and the dialog stays open with everything typed.
            take_values();
            if (run_command(this, [this] { map_.apply(); })) accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The field rows as they stand in the dialog, with what the grid does not show; nothing is stored before
        // "Применить".
        cancel->setContextMenuPolicy(Qt::CustomContextMenu);
        // Edits made in this window go past the grid into map_.fields, so the grid is refilled
        // afterwards. They can also change sheet_n, which the grid does not offer.
        connect(cancel, &QWidget::customContextMenuRequested, this, [this] {
            run_command(this, [this] {
                show_raw_rows(this, "Рабочая копия xl_comp", working_list(map_), [this](const GridEdit& edit) {
                    set_field(map_.fields.at(edit.row), edit.column, edit.value);
                });
                show_fields();
            });
        });
        // For whoever keeps the maps: after Ctrl+Q a right click shows the stored tables as they are.
        on_service_click(*name_label, [this] { show_stored(u"xl_set"_s); });
        on_service_click(*stored, [this] {
            // Copying with F5 is offered only for an empty map and a user without vkl_read;
            // otherwise the table is just shown.
            if (!map_.is_empty() || map_.context().rights.vkl_read)
                return show_stored(u"xl_comp"_s, "Исходные настройки");
            show_stored(u"xl_comp"_s, "F5 -копировать в текущие настройки", [this](ConstRow row) {
                // The row under the cursor names the map to copy by its set_id and tip. The dialog
                // then closes through reject(), so edit_map returns false after a copy.
                map_.copy_from(row[set_id], row[tip]);
                reject();
            });
        });
        // Installed on the application, so that the chord counts whichever widget has the focus.
        // Qt drops the filter when the dialog is destroyed.
        qApp->installEventFilter(this);
        // The grid's row goes through shown_ before it reaches map_.fields; at() throws if the two
        // have ever come apart.
        grid_->on_edit = [this](const GridEdit& edit) {
            set_field(map_.fields.at(shown_.at(edit.row)), edit.column, edit.value);
        };
        resize(980, 600);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // Rewritten by each key press, so another key after Ctrl+Q switches the service clicks
            // off again. Mouse clicks leave it alone, and several right clicks can follow one
            // chord.
            after_service_chord_ = static_cast<QKeyEvent*>(event)->keyCombination() == (Qt::CTRL | Qt::Key_Q);
        }
        // The event is passed on, so the filter only watches and the keys keep working as usual.
        return QDialog::eventFilter(watched, event);
    }

    void on_service_click(QWidget& widget, const std::function<void()>& view) {
        // Qt sends customContextMenuRequested only under this policy. A right click without the
        // chord before it does nothing.
        widget.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&widget, &QWidget::customContextMenuRequested, this, [this, view] {
            if (after_service_chord_) run_command(this, view);
        });
    }

    // Placed on the map being edited.
    void show_stored(const QString& table, const QString& title = {}, const RawRowAction& on_f5 = {}) {
        const MapOpening& opening = map_.opening();
        // xl_set keeps the key of a map in repkey, and xl_comp, the other table shown from here,
        // in set_id. The type is in tip in both.
        const TextColumn key = table == u"xl_set" ? TextColumn(u"repkey") : set_id;
        show_raw_table(
            this, map_.context().folder(), table, !map_.context().rights.vkl_read,
            [&](ConstRow row) { return row[key].trimmed() == opening.key.trimmed() && row[tip] == opening.type; },
            title, on_f5);
    }

    // Copies the map's current sheet into the widgets, replacing whatever they held. It runs on
    // opening and after each choice of another sheet; texts are trimmed of their padding.
    void show_sheet() {
        const MapSheet& sheet = map_.sheet;
        name_->setText(sheet.vid.trimmed());
        (sheet.n_format == 2 ? any_ : numeric_)->setChecked(true);
        sheet_number_->setValue(sheet.n_sheet);
        begin_row_->setValue(sheet.begrow);
        begin_column_->setValue(sheet.begcol);
        begin_key_->setPlainText(sheet.begkey.trimmed());
        end_row_->setValue(sheet.endrow);
        end_column_->setValue(sheet.endcol);
        end_key_->setPlainText(sheet.endkey.trimmed());
        show_fields();
    }

    void show_fields() {
        // Taken in the same call as the rows, so that grid row i is always map_.fields[shown_[i]].
        // Whatever adds, removes or reorders fields has to be followed by this method.
        shown_ = map_.shown();
        Table rows{text_field(f_name, 10), text_field(f_cap, 254), number_field(col_num, 3),
                   text_field(f_typ, 1),   text_field(col_im, 10), text_field(usl, 254)};
        for (std::size_t index : shown_) {
            const MapField& field = map_.fields[index];
            rows.append({{f_name, MapSettings::field_label(field)},
                         {f_cap, field.f_cap},
                         {col_num, field.col_num},
                         {f_typ, field.f_typ},
                         {col_im, field.col_im},
                         {usl, field.usl}});
        }
        // Built apart from the others because its choices come from the map's report columns. Each
        // pairs a name with a caption, as "C" is paired with "текст" for the type.
        GridColumn report_column{.column = col_im, .caption = "Колонка отчета", .width = 170, .editable = always};
        for (const auto& [name, caption] : map_.report_columns()) report_column.choices.push_back({name, caption});
        grid_->set_content(rows, {{.column = f_name, .caption = "Поле", .width = 60},
                                  {.column = f_cap, .caption = "Название", .width = 300, .editable = always},
                                  {.column = col_num, .caption = "№ столбца", .width = 70, .editable = always},
                                  {.column = f_typ,
                                   .caption = "Тип",
                                   .width = 50,
                                   .editable = always,
                                   .choices = {{u"C"_s, "текст"}, {u"N"_s, "сумма"}}},
                                  report_column,
                                  {.column = usl, .caption = "Условия выбора", .width = 240, .editable = always}});
    }

    void take_values() {
        // A cell still open for editing has not reached on_edit yet; closing it first brings its
        // value into map_.fields before apply() stores them.
        grid_->finish_editing();
        MapSheet& sheet = map_.sheet;
        sheet.vid = name_->text();
        // 2 stands for all formats and 1 for numeric. show_sheet checks "числовой" for anything
        // but 2, so a value of 0 comes back from here as 1.
        sheet.n_format = any_->isChecked() ? 2 : 1;
        sheet.n_sheet = sheet_number_->value();
        sheet.begrow = begin_row_->value();
        sheet.begcol = begin_column_->value();
        sheet.begkey = begin_key_->toPlainText().trimmed();
        sheet.endrow = end_row_->value();
        sheet.endcol = end_column_->value();
        sheet.endkey = end_key_->toPlainText().trimmed();
        // The blank first entry gives an empty string, meaning no version. The same holds for the
        // way below.
        map_.version_chosen = versions_->currentText();
        map_.way_chosen = ways_->currentText();
    }

    MapSettings& map_;
    // Indexes into map_.fields of the rows in the grid, in grid order.
    std::vector<std::size_t> shown_;
    QLineEdit* name_;
    QRadioButton *numeric_, *any_;
    QSpinBox *sheet_number_, *begin_row_, *begin_column_, *end_row_, *end_column_;
    QComboBox *sheets_, *versions_, *ways_;
    QPlainTextEdit *begin_key_, *end_key_;
    Grid* grid_;
    // Whether the last key pressed was Ctrl+Q.
    bool after_service_chord_ = false;
};

}  // namespace

// Accepted is reached only after a successful apply(). On false the map may still hold edited
// field rows in memory, so a caller that goes on using it should not take it for the stored one.
bool edit_map(QWidget* parent, MapSettings& map) {
    MapDialog dialog(parent, map);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelmina
