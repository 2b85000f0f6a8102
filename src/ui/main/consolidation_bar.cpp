/*
 * Builds the switches of a consolidation and turns their state into ConsolidationOptions. The
 * constructor creates every control once; set_report then shows the groups that suit the open form
 * and restores most defaults, keeping the form's traits for options() to consult. The layout
 * switches go through follow_layout, which decides what the cross layout adds. Presses that need
 * work elsewhere leave as signals, and nothing is calculated here.
 */
#include "ui/main/consolidation_bar.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "calc/scheme_options.h"
#include "ui/common/icons.h"
#include "ui/main/expense_levels_panel.h"

namespace zelmina {
namespace {

using namespace scheme_col;

void show_all(const QList<QAction*>& group, bool shown) {
    for (QAction* action : group) action->setVisible(shown);
}

// The flag is read from the scheme line whose rasdel is 1; a scheme without such a line gives
// false.
bool income_option(const creport& report, const FlagColumn& option) {
    const auto line = report.scheme().find([](ConstRow row) { return row.get(col::rasdel) == 1; });
    return line && line->get(option) == true;
}

}  // namespace

ConsolidationBar::ConsolidationBar(QWidget* parent) : ToolBar(parent) {
    create_layout_choice();
    addSeparator();
    create_form_options();
    create_settlement_options();
    follow_layout();
}

// The group keeps the action that addWidget returns, not the box: in a QToolBar a widget is shown
// or hidden through its action.
QCheckBox* ConsolidationBar::add_box(QList<QAction*>& group, const QString& text, const QString& tip, bool on) {
    auto* box = new QCheckBox(text);
    box->setToolTip(tip);
    box->setChecked(on);
    group << addWidget(box);
    return box;
}

void ConsolidationBar::create_layout_choice() {
    auto* layouts = new QActionGroup(this);
    linear_ = layouts->addAction(add_toggle({}, "линейный", "Один сводный отчет", true));
    cross_ = layouts->addAction(add_toggle({}, "перекрестный", "Колонка для каждой организации"));
    col_comb_ = new QComboBox;
    col_comb_->setObjectName("col_comb");
    col_comb_->setPlaceholderText("Колонка");
    col_comb_->setFixedWidth(220);
    // The bar has no room for the longer captions of the columns: the chosen one is read whole in its tip.
    connect(col_comb_, &QComboBox::currentTextChanged, col_comb_, &QComboBox::setToolTip);
    addWidget(col_comb_);
    ks_check_ = add_toggle({}, "!", "Пересчет итогов по всем отчетам", true);
    // Off and hovered looked much like on: the state is told by the colour of the mark, dark red as on every pressed
    // switch of the bar and black when off (a grey one read as a switch that cannot be pressed), and by the tool tip.
    widgetForAction(ks_check_)->setStyleSheet(
        "QToolButton { font-weight: bold; color: black; min-width: 18px }"
        "QToolButton:checked { color: #800000; background: #dbe8f7; border-color: #5b8fd0 }");
    const auto tell_state = [this](bool on) {
        ks_check_->setToolTip(on ? u"Пересчет итогов по всем отчетам: включен"_s
                                 : u"Пересчет итогов по всем отчетам: выключен, отчеты берутся как сохранены"_s);
    };
    // The toggled signal also follows changes made by code, so the tip stays true when
    // follow_layout or show_options sets the switch.
    connect(ks_check_, &QAction::toggled, this, tell_state);
    by_months_ = addAction(icon(Glyph::calendar), "Перекрестный свод отчетов по месяцам");
    connect(layouts, &QActionGroup::triggered, this, &ConsolidationBar::follow_layout);
    connect(by_months_, &QAction::triggered, this, &ConsolidationBar::months_wanted);
}

void ConsolidationBar::create_form_options() {
    ch317_ = add_toggle({}, "0503317", "Пересчет итогов по схеме 0503317");
    administrator_ = add_box(for_incomes_, "Включить АДБ");
    sub_kind_ = add_box(for_incomes_, "Включить подвид доходов");
    // What an income consolidation keeps of its codes is told by the dark red of a ticked box, as by a pressed switch.
    for (QCheckBox* box : {administrator_, sub_kind_}) {
        // Listening to toggled rather than clicked also colours the boxes that set_report ticks
        // from the scheme.
        connect(box, &QCheckBox::toggled, box,
                [box](bool on) { box->setStyleSheet(on ? u"QCheckBox { color: rgb(128, 0, 0) }"_s : QString()); });
    }
    by_reasons_ = add_box(for_reasons_, "Группировка с гр.8, 9");
    // Triggered answers a press in either direction but not setChecked, so set_report can clear
    // this switch without asking for a recalculation.
    connect(ch317_, &QAction::triggered, this, [this] {
        administrator_->setChecked(false);
        Q_EMIT recalculation_wanted();
    });

    conditions_ = add_toggle({}, "Условия", "Включить выбор условий");
    levels_ = new ExpenseLevelsPanel;
    auto* holder = new QWidget;
    (new QVBoxLayout(holder))->addWidget(levels_);
    auto* panel = new QWidgetAction(this);
    panel->setDefaultWidget(holder);
    auto* button = new QToolButton;
    button->setText("Уровни итогов ▾");
    button->setStyleSheet("QToolButton::menu-indicator { image: none }");
    button->setMenu(new QMenu(button));
    button->menu()->addAction(panel);
    button->setPopupMode(QToolButton::InstantPopup);
    for_expenses_ = {conditions_, addWidget(button)};
    // This too follows presses alone; set_report sets the switch silently and passes the same flag
    // to the panel through reset.
    connect(conditions_, &QAction::triggered, levels_, &ExpenseLevelsPanel::set_conditions);
}

// Twelve boxes side by side leave no room at 1366 pixels beside the layout choice, and least in the cross layout: the
// budget elements stand above the other six.
void ConsolidationBar::create_settlement_options() {
    auto* boxes = new QWidget;
    auto* grid = new QGridLayout(boxes);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    // The next free column of each line. In the lower line "БК" takes 0, "Ит.7,8" takes 1, and the
    // boxes from -110 to -169 take 2 to 5.
    std::array<int, 2> taken{};
    const auto add = [&](int line, const QString& text, const QString& tip, bool on = false) {
        auto* box = new QCheckBox(text);
        box->setToolTip(tip);
        box->setChecked(on);
        grid->addWidget(box, line, taken[line]++);
        return box;
    };
    // The caption is also the value: options() reads the text of the ticked boxes back as element
    // codes.
    for (const QString& element : SettlementOptions().elements) {
        elements_ << add(0, element, u"Расчет свода по %1 элементу бюджета"_s.arg(element), true);
    }
    only_line_500_ = add(1, "БК", "Без итогов", true);
    columns_apart_ = add(1, "Ит.7,8", "Считать итоги по 7, 8 графам отдельно");
    for (int form : {110, 121, 168, 169}) {
        const QString tip = u"Расчет по выделенной галочке \"Исключить при консолидации %1\""_s.arg(form);
        excluded_from_[form] = add(1, QString::number(-form), tip);
    }
    for_settlements_ << addWidget(boxes);
}

void ConsolidationBar::set_report(const creport& report) {
    col_comb_->clear();
    for (const ReportColumn& column : summed_columns(report.description())) {
        col_comb_->addItem(column.caption.simplified(), column.field.name());
    }
    // No column is preselected, so column() is empty until the user picks one.
    col_comb_->setCurrentIndex(-1);
    // The box itself is 220 pixels wide, but its drop-down list widens to the longest caption,
    // with 24 pixels to spare.
    col_comb_->view()->setMinimumWidth(col_comb_->view()->sizeHintForColumn(0) + 24);

    traits_ = report.description().traits;
    const bool incomes = report.form().voc == u"dohod";
    ch317_->setVisible((incomes || report.form().voc == u"ist_fin") && !traits_.without_0503317);
    ch317_->setChecked(false);
    show_all(for_incomes_, incomes);
    // For other forms both boxes are cleared as well as hidden, because options() reads them
    // without asking whether they are shown.
    administrator_->setChecked(incomes && income_option(report, voc_adm));
    sub_kind_->setChecked(incomes && income_option(report, voc_kodp));
    show_all(for_expenses_, traits_.expense_levels);
    conditions_->setChecked(report.option(voc_itog));
    levels_->reset(report.option(voc_itog), report.context().year());
    show_all(for_reasons_, traits_.groups_by_reasons);
    show_all(for_settlements_, traits_.settlement_options);
}

void ConsolidationBar::set_linear() {
    linear_->setChecked(true);
    // Checking the action from code triggers nothing in the group, so the rest of the bar has to
    // be brought in line here.
    follow_layout();
}

void ConsolidationBar::follow_layout() {
    col_comb_->setEnabled(is_cross());
    show_all({ks_check_, by_months_}, is_cross());
    // Going back to linear forgets the cross choices: with a column picked and "!" off, the user
    // who returns to cross finds no column and "!" on. It also means that options() gives ks_check
    // as true right after the switch to linear.
    if (!is_cross()) {
        col_comb_->setCurrentIndex(-1);
        ks_check_->setChecked(true);
    }
    Q_EMIT layout_changed();
}

ColumnName ConsolidationBar::column() const {
    // With nothing selected the combo's data is an invalid QVariant, which becomes an empty name.
    return ColumnName(col_comb_->currentData().toString());
}

QString ConsolidationBar::column_caption() const {
    return col_comb_->currentText();
}

ConsolidationOptions ConsolidationBar::options() const {
    // The grouping box is not cleared by set_report, so a tick left from an earlier form is held
    // back by the trait of the present one.
    ConsolidationOptions options{.ks_check = ks_check_->isChecked(),
                                 .ch317 = ch317_->isChecked(),
                                 .with_administrator = administrator_->isChecked(),
                                 .with_sub_kind = sub_kind_->isChecked(),
                                 .by_reasons = traits_.groups_by_reasons && by_reasons_->isChecked()};
    if (traits_.expense_levels) options.levels = levels_->levels();
    // Forms without settlement options leave here, with the settlements member at its defaults.
    if (!traits_.settlement_options) return options;
    const auto excluded = [this](int form) { return excluded_from_.at(form)->isChecked(); };
    // The values go by position, so their order must match the members of the structure. The
    // elements start empty instead of with their default list, and the loop below adds the ticked
    // ones; with none ticked the list stays empty.
    options.settlements = {{},
                           only_line_500_->isChecked(),
                           columns_apart_->isChecked(),
                           excluded(110),
                           excluded(121),
                           excluded(168),
                           excluded(169)};
    for (const QCheckBox* element : elements_) {
        if (element->isChecked()) options.settlements.elements << element->text();
    }
    return options;
}

void ConsolidationBar::show_options(const ConsolidationOptions& options) {
    // Of all the options this one alone is taken over; the other controls keep what the user set.
    ks_check_->setChecked(options.ks_check);
}

}  // namespace zelmina
