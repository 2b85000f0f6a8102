#include "ui/main/main_tool_bar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>

#include "base/text.h"
#include "ui/common/icons.h"

namespace zelmina {

QString report_date_text(int month) {
    constexpr std::array names{"февраля", "марта",    "апреля",  "мая",    "июня",    "июля",
                               "августа", "сентября", "октября", "ноября", "декабря", "января"};
    return QString("на 1 ") + names[std::clamp(month, 1, 12) - 1];
}

namespace {

// A grey «МДК» says what keeps it from starting.
QString control_tip(const WindowState& state) {
    const QString control = "Междокументный контроль";
    if (state.can_control()) return control;
    if (state.control_open) return control + " уже открыт";
    if (state.report_open) return control + ": закройте отчет, выбрав в дереве папку";
    if (state.consolidating) return control + ": выйдите из режима «Свод»";
    if (state.panel_shown) return control + ": закройте оперативные данные";
    return control + ": выберите вид обеспечения вместо «все»";
}

// What keeps an organisation's reports of the month shown from being written.
QString why_not_writable(const WindowState& state) {
    if (state.consolidating) return "выйдите из режима «Свод»";
    if (state.all_kinds) return "выберите вид обеспечения вместо «все»";
    if (!state.organisation_chosen) return "выберите организацию в списке";
    if (state.view_only) return "доступен только просмотр";
    return "выберите в списке отчетный месяц (другой отчетный месяц задается в «СЕРВИС»)";
}

// So does a grey «Импорт»: the reports read in are saved into the organisations of the month being reported.
QString import_tip(const WindowState& state) {
    const QString import = "Импорт отчетов";
    return state.can_import() ? import : import + ": " + why_not_writable(state);
}

// And a grey «Расчет»: a report of another month than the one being reported is only shown.
QString calculate_tip(const WindowState& state) {
    const QString calculate = "Расчет";
    if (state.can_calculate()) return calculate;
    if (!state.report_open) return calculate + ": выберите форму отчета в дереве";
    if (!state.organisation_chosen) {
        return calculate + (state.can_consolidate ? ": выберите организацию в списке или нажмите «Свод»"
                                                  : ": выберите организацию в списке");
    }
    return calculate + ": " + why_not_writable(state);
}

// A tip names the key that presses its button, so that the main commands are found without a mouse.
void set_tip(QAction* action, const QString& tip) {
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    action->setToolTip(key.isEmpty() ? tip : tip + " (" + key + ")");
}

// The keys of the buttons that an accountant presses all day; the others are a mouse click away. The exchange takes
// Shift, since Ctrl+E is the control window's own chord.
void give_key(QAction* action, const QKeySequence& key) {
    action->setShortcut(key);
    set_tip(action, action->toolTip().isEmpty() ? action->text() : action->toolTip());
}

}  // namespace

MainToolBar::MainToolBar(QWidget* parent) : ToolBar(parent), month(new QComboBox) {
    // Before the buttons, which would all be polished again.
    setStyleSheet(styleSheet() + "QToolBar { padding: 3px 6px; border-bottom: 1px solid palette(mid) }");
    month->setObjectName("month_comb");
    month->setMaxVisibleItems(12);
    for (int number = 1; number <= 12; ++number) month->addItem(report_date_text(number));
    // The light cyan of a month only shown comes with a style sheet, which draws the list at another size; the list
    // keeps its own, so that the buttons beside it stay where they are whichever month is shown.
    month->setFixedSize(month->sizeHint());
    // The tool bar's own padding does not reach its first widget, so the month keeps its distance from the
    // window's edge in a frame of its own.
    auto* month_frame = new QWidget;
    auto* month_layout = new QHBoxLayout(month_frame);
    month_layout->setContentsMargins(6, 0, 2, 0);
    month_layout->addWidget(month);
    addWidget(month_frame);
    addSeparator();
    auto* modes = new QActionGroup(this);
    // Neither mode is pressed until the first report is opened.
    entry = modes->addAction(add_toggle({}, "Ввод", "Режим редактирования отчета"));
    consolidation = modes->addAction(add_toggle({}, "Свод", "Режим расчета сводов"));
    addSeparator();
    add_report_buttons();
    add_stretch();
    add_service_buttons();
}

void MainToolBar::add_report_buttons() {
    create = add_button(icon(Glyph::create), "Создать отчет");
    pick_codes = add_button(icon(Glyph::open), "Выбрать коды из справочника");
    calculate = add_button(icon(Glyph::refresh), "Расчет");
    total = add_button(icon(Glyph::total), "Итоги", "Пересчитать итоги");
    save = add_button(icon(Glyph::save), "Сохранить", "Сохранить отчет");
    for (QAction* frequent : {calculate, total, save}) show_caption(frequent);
    remove = add_button(icon(Glyph::remove), "Удалить отчет");
    addSeparator();
    print = add_button(icon(Glyph::print), "Печатать отчет");
    scheme = add_button(icon(Glyph::scheme), "Вызвать схему");
    add_row = add_button(icon(Glyph::plus), "+", "Добавить запись");
    remove_row = add_button(icon(Glyph::minus), "-", "Удалить запись");
    copy_marks = add_toggle(icon(Glyph::copy), "Копировать в новую строку");
    removed_rows = add_toggle(icon(Glyph::undo), "Включить удаленные записи\nВосстановить повторным нажатием ");
}

void MainToolBar::add_service_buttons() {
    import_reports = add_button({}, "Импорт");
    export_reports = add_button({}, "Экспорт");
    control = add_button({}, "МДК", "Междокументный контроль");
    addSeparator();
    calculator = add_toggle(icon(Glyph::calculator), "Калькулятор\nДвЩелМыши - \nвыбор значения ");
    journal = add_button(icon(Glyph::journal), "Протокол работы с БД");
    manual = add_button(icon(Glyph::manual), "Полная инструкция к программе в формате Word");
    help = add_button(icon(Glyph::help), "Справочная информация (Alt-F1)");
    help->setShortcuts({Qt::ALT | Qt::Key_F1, Qt::Key_F1});
    leave = add_button(icon(Glyph::close), "Закрыть");

    for (const auto& [action, key] : {std::pair(create, QKeySequence(Qt::CTRL | Qt::Key_N)),
                                      {calculate, QKeySequence(Qt::CTRL | Qt::Key_R)},
                                      {total, QKeySequence(Qt::CTRL | Qt::Key_T)},
                                      {save, QKeySequence(QKeySequence::Save)},
                                      {print, QKeySequence(QKeySequence::Print)},
                                      {import_reports, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
                                      {export_reports, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
                                      {control, QKeySequence(Qt::CTRL | Qt::Key_M)}}) {
        give_key(action, key);
    }
}

void MainToolBar::follow(const WindowState& state, int month_shown) {
    month->setCurrentIndex(month_shown - 1);
    // Light cyan says that the month shown is only for viewing and printing. The tool bar's style sheet leaves no
    // say to a palette, so the list is given a sheet of its own.
    const QString sheet = state.report_month ? QString()
                                             : "QComboBox { background: rgb(221, 255, 255); border: 1px solid"
                                               " palette(mid); border-radius: 3px; padding: 2px 6px }";
    if (month->styleSheet() != sheet) month->setStyleSheet(sheet);

    if (state.report_open || consolidation->isChecked())
        (state.consolidating ? consolidation : entry)->setChecked(true);
    for (const auto& [action, enabled] : {
             std::pair(entry, state.report_open),
             {consolidation, state.report_open && state.can_consolidate},
             {create, state.can_create()},
             {pick_codes, state.can_pick_codes()},
             {calculate, state.can_calculate()},
             {total, state.can_total()},
             {save, state.can_save()},
             {remove, state.can_delete()},
             {print, state.can_print()},
             {scheme, state.report_open && state.has_scheme},
             {import_reports, state.can_import()},
             {export_reports, state.can_export()},
             {control, state.can_control()},
         }) {
        action->setEnabled(enabled);
    }
    set_tip(control, control_tip(state));
    set_tip(import_reports, import_tip(state));
    set_tip(calculate, calculate_tip(state));
    set_tip(add_row, state.add_row_tip.isEmpty() ? QString("Добавить запись") : state.add_row_tip);
    add_row->setVisible(state.can_add_row());
    copy_marks->setVisible(state.can_add_row());
    remove_row->setVisible(state.can_remove_row());
    removed_rows->setVisible(state.editing() && state.has_removed_rows);
}

}  // namespace zelmina
