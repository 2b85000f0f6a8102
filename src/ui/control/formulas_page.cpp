/*
 * Builds a page of buttons that put formula tables, postings or OKATO codes into the shared result
 * area. A Viewer describes a formula button, and its kind decides how the rows are read, which
 * columns appear and whether edits go back to the table. Each show method closes the current view,
 * fills a ControlView and hands it over. An application-wide key filter keeps one flag, which
 * show_formulas reads as it opens a viewer.
 */
#include "ui/control/formulas_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "base/error.h"
#include "base/text.h"
#include "control/listings.h"
#include "control/result.h"
#include "storage/year_folder.h"
#include "ui/common/look.h"
#include "ui/control/result_area.h"
#include "ui/main/main_window.h"

namespace zelmina {

// Each button's handler holds its own copy, so the constructor's list need not outlive the
// constructor.
struct FormulasPage::Viewer {
    enum Kind {
        current,
        of_institutions,
        between_years,
        stored,  // edits the table itself, not a copy; for the maker, so its button is hidden
    };

    QString caption;
    QString table;
    Kind kind;
    // Heads the ngod column, which only the between_years kind shows; the other kinds leave it
    // empty.
    QString period_caption = {};
};

namespace {

using namespace control_col;
using Viewer = FormulasPage::Viewer;

// Seventeen columns share the width of a common screen with the comment, so a caption longer than the column's
// figures breaks within a word, at the soft hyphens (U+00AD) and after the dots (U+200B) that it carries; where it
// does not break there, they do not show.
GridColumns formula_columns(const Viewer& viewer, const RowTest& marks_editable) {
    // These five open every viewer. The two marks take typing only in rows that marks_editable
    // accepts; an empty test keeps them read-only.
    GridColumns columns{{nn, "№ п/п"},
                        {nfo, "Фор\u00ADмула"},
                        {.column = bn, .caption = "При\u00ADем", .editable = marks_editable},
                        {.column = bv, .caption = "Пере\u00ADдача", .editable = marks_editable},
                        {kodf, "Код формы"}};
    // Appends in the order of the calls, so moving a call moves its columns on screen. A current
    // viewer gets 5 + 2 + 1 + 5 + 1 + 1 + 1 + 1 = 17 columns, a stored one 5 + 2 + 5 = 12.
    const auto add = [&](bool is_shown, const GridColumns& more) {
        if (is_shown) columns.insert(columns.end(), more.begin(), more.end());
    };
    const bool is_full = viewer.kind != Viewer::stored;
    const bool has_conditions = one_of(viewer.kind, Viewer::current, Viewer::of_institutions);
    add(viewer.kind == Viewer::between_years, {{ngod, viewer.period_caption}});
    add(true, {{nstr, "Стро\u00ADка"}, {ngr, "Гра\u00ADфа"}});
    add(is_full, {{col::kod, "Код БК"}});
    add(true, {{sigr, is_full && viewer.table == u"mdk" ? "Знак слож\u00ADный" : "Зн.\u200Bслож\u00ADный"},
               {control_col::signal, "Знак"},
               {kv, "Кв/год"},
               // The mask keeps room for a list of budget kinds: the formulas that have one may lie far down the
               // table, below the rows that the grid measures.
               {.column = vidbud, .caption = "Бюд\u00ADжет", .mask = "99999"},
               {suma, "Кон\u00ADстан\u00ADта"}});
    add(has_conditions, {{treb, "Допус\u00ADтимо. Требу\u00ADются пояс\u00ADнения", 64}});
    // The comment says what the formula tests: it is read whole, on as many lines as it takes.
    add(is_full, {{.column = coment,
                   .caption = viewer.kind == Viewer::current ? "Комментарий" : "Комментарии",
                   .width = 330,
                   .wraps = true}});
    add(viewer.kind == Viewer::of_institutions, {{pr, "Доп.\u200Bприз\u00ADнак"}});
    add(has_conditions, {{usl00, "Усло\u00ADвие"}});
    add(is_full, {{datai, "Дата"}});
    return columns;
}

}  // namespace

FormulasPage::FormulasPage(MainWindow& window, ResultArea& area) : window_(window), area_(area) {
    const Viewer viewers[]{
        {"Формулы МДК", "mdk", Viewer::current},
        {"Формулы МДК для конс. отчета", "mdkuf", Viewer::current},
        {"Формулы МДК по бух. отчетности", "mdk33", Viewer::of_institutions},
        {"Формулы МДК с прошлым годом", "mdkgod", Viewer::between_years, "Год"},
        {"Формулы МДК с прошлым годом конс.", "mdkufgod", Viewer::between_years, "Год"},
        {"Формулы МДК с прошлым годом БУХ.", "mdkgod33", Viewer::between_years, "Период"},
        {"Формулы МДК", "mdk", Viewer::stored},
        {"Формулы МДК для конс. отчета", "mdkuf", Viewer::stored},
    };
    leave_room_in_buttons(*this);
    auto* layout = new QGridLayout(this);
    // Buttons fill columns 0 to 2; the empty fourth column takes the spare width, so the buttons
    // keep together.
    layout->setColumnStretch(3, 1);
    const auto add = [&](const QString& caption, const std::function<void()>& work) {
        auto* button = new QPushButton(caption);
        connect(button, &QPushButton::clicked, this, [this, work] { window_.command(work); });
        // The count is read before the button joins the layout: the fifth button, with four in
        // place, lands at row 1, column 1. Hidden buttons count too, and the two stored viewers
        // and OKATO take up the third row.
        layout->addWidget(button, layout->count() / 3, layout->count() % 3);
        return button;
    };
    for (const Viewer& viewer : viewers) {
        QPushButton* button = add(viewer.caption, [this, viewer] { show_formulas(viewer); });
        button->setToolTip("Просмотр всех формул МДК");
        const bool is_stored = viewer.kind == Viewer::stored;
        if (is_stored) button->hide();
        // Only the mdkuf buttons go further: a right click on one opens the postings, in brief on
        // the stored one.
        if (viewer.table != u"mdkuf") continue;
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, is_stored] { window_.command([&] { show_turnover(is_stored); }); });
    }
    add("Классификатор ОКАТО", [this] { show_okato(); })->hide();
    // Key presses go to the widget in focus, which is often not this page, so the filter sits on
    // the application.
    qApp->installEventFilter(this);
}

bool FormulasPage::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Every key press rewrites the flag, so it holds only while Ctrl+E was the last one. The
        // viewer has to be opened with the mouse: pressing its button with Space would clear the
        // flag first. Opening a viewer does not clear it.
        after_edit_chord_ = static_cast<QKeyEvent*>(event)->keyCombination() == (Qt::CTRL | Qt::Key_E);
    }
    return false;
}

// A region keeps the formulas of its own budget apart.
QString FormulasPage::table_of(const Viewer& viewer) const {
    const Context& context = window_.context();
    if (viewer.kind != Viewer::stored || viewer.table != u"mdk" || context.OrgType() != OrganisationType::regional_body)
        return viewer.table;
    // Only a single chosen organisation is compared with the budget's own code; with two chosen,
    // even if one is the budget, neither inn is looked at.
    const std::vector<Organisation> chosen = window_.chosen_organisations();
    return (chosen.size() == 1 ? chosen.front().inn : QString()) == context.KodB() ? u"mdkobl"_s : viewer.table;
}

void FormulasPage::show_formulas(const Viewer& viewer) {
    area_.close_view();
    const Context& context = window_.context();
    const QString table = table_of(viewer);
    // The view is closed before this check, so a missing table does not leave the previous listing
    // behind the message.
    if (!context.folder().has(table)) return context.dialogs().inform({"Нет файла контрольных соотношений", "Возврат"});

    const bool is_stored = viewer.kind == Viewer::stored;
    // The stored kind needs record numbers to write its edits back; the others get a listing made
    // for the window's month. The chord is read once, here, so Ctrl+E pressed later changes
    // nothing until the viewer is opened again.
    ControlView view{.title = viewer.caption,
                     .rows = is_stored ? context.folder().read(table, {.with_record_numbers = true}).sorted_by({nin})
                                       : formula_listing(context, table, window_.month()),
                     .columns = formula_columns(viewer, after_edit_chord_ ? always : RowTest()),
                     .prints_to_excel = viewer.kind == Viewer::between_years,
                     .has_sums = false};
    // Has to follow the reading and sorting, since it takes the record numbers in the rows'
    // present order, and to precede the move below.
    if (is_stored) write_edits_to(table, view);
    area_.show_view(std::move(view));
}

void FormulasPage::show_turnover(bool briefly) {
    area_.close_view();
    const Table postings = turnover_listing(window_.context());
    const Columns left_out{ColumnName(u"dv"), ColumnName(u"col_p"), ColumnName(u"prik"), col::calc_mark};
    ControlView view{.title = "Проводки",
                     .rows = briefly ? postings.without(left_out) : postings,
                     .columns = {},
                     .prints_to_excel = true,
                     .prints = !briefly};
    // Runs over the rows as they stand after the brief view has dropped its four columns, so no
    // caption is made for those. Only gsum gets a figure mask.
    for (const ColumnName& column : view.rows.columns()) {
        view.columns.push_back(
            {column, column.name().toUpper(), 0, column == ColumnName(u"gsum") ? "99 999 999 999 999.99" : ""});
    }
    area_.show_view(std::move(view));
}

// The codes can be typed over without the chord, unlike the formula marks, and a row with a blank
// code is grey.
void FormulasPage::show_okato() {
    static constexpr TextColumn okato{u"okato"};
    area_.close_view();
    const Context& context = window_.context();
    if (!context.folder().has(u"okato")) return context.dialogs().inform({"Нет файла с ОКАТО", "Возврат"});

    ControlView view{.title = "Классификатор ОКАТО",
                     .rows = context.folder().read(u"okato", {.with_record_numbers = true}),
                     .columns = {{ColumnName(u"org"), "Наименование организации"},
                                 {ColumnName(u"im"), "Вид бюджета"},
                                 {.column = okato, .caption = "ОКАТО", .editable = always},
                                 {col::inn, "Код района"}},
                     .colour = [](ConstRow row) { return is_blank(row[okato]) ? QColor(228, 228, 228) : QColor(); },
                     .prints_to_excel = true};
    write_edits_to("okato", view);
    area_.show_view(std::move(view));
}

// The view's rows carry their record numbers.
void FormulasPage::write_edits_to(const QString& table, ControlView& view) const {
    // The record numbers are a snapshot indexed by grid row: if the third row holds record 57, an
    // edit with row 2 updates record 57. Reordering view.rows after this call would send edits to
    // other records. The context is held by reference and must outlive the view.
    view.on_edit = [&context = window_.context(), table,
                    records = view.rows.values(record_number)](const GridEdit& edit) {
        if (context.rights.vkl_read) throw Error("В режиме просмотра изменять данные нельзя.");
        context.folder().transact([&](Transaction& change) {
            const Selection record{.where = equals(record_number, records[edit.row]), .with_record_numbers = true};
            // The update returns how many records it changed; zero means that the record is gone,
            // and the throw reports the edit as failed instead of dropping it silently.
            if (change.update(table, record, [&](Row row) { row.set(edit.column, edit.value); }) == 0) {
                throw Error(u"Эта строка таблицы %1.dbf удалена на другой станции."_s.arg(table));
            }
        });
    };
}

}  // namespace zelmina
