/*
 * Builds the settings page for the database, its reporting period and the linked databases. The
 * fields work on the editor's draft: lists and switches are bound to its members, while paths and
 * the year are only shown from it and changed through the editor's choose functions. What depends
 * on other values, such as the budget kinds or the range of years, is set in on_show callbacks or
 * read through functions, so that it can follow the draft.
 */
#include "ui/service/database_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "service/installation.h"
#include "ui/common/icons.h"
#include "ui/main/main_tool_bar.h"

namespace zelmina {
namespace {

QStringList report_dates() {
    QStringList dates;
    // Drops the first word of each text, as "a b c" would give "b c", and keeps the twelve in the
    // order of the months.
    for (int month = 1; month <= 12; ++month) dates << report_date_text(month).section(u' ', 1);
    return dates;
}

}  // namespace

DatabasePage::DatabasePage(SettingsEditor& editor, Runner run) : SettingsPage(editor, std::move(run)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(program_parameters());
    layout->addWidget(finance_parameters());
    layout->addStretch();
}

// The text comes as a function rather than a string, so the box can ask for the path again after
// it has changed.
QWidget* DatabasePage::path_line(const QString& name, const std::function<QString()>& text, const Command& choose) {
    QAbstractButton* button = command_button("...", choose);
    button->setToolTip("Выбрать: " + name);
    return in_line({shown_box(text), button});
}

QWidget* DatabasePage::program_parameters() {
    // The callbacks below keep references into the draft, so it must stay in place as long as the
    // page can call them.
    Membase& base = editor_.draft.qmembase;
    auto* frame = new QGroupBox("Параметры программы");
    auto* form = new QFormLayout(frame);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Choosing the database hands back the editor's own result, while the other paths on this page
    // go through staying.
    form->addRow("База данных", path_line(
                                    "база данных", [this] { return container_in(editor_.folder().path()); },
                                    [this] { return editor_.choose_container(); }));
    QComboBox* dates = list_box(base.month_bas, report_dates);
    dates->setObjectName("month_bas");
    form->addRow("Отчетная дата", dates);
    add_status(form);
    form->addRow("Отчетный год", year_box());

    auto* excluded = new QToolButton;
    excluded->setIcon(icon(Glyph::close));
    excluded->setToolTip("Исключить из расчетов");
    QWidget* last_year = path_line(
        "база прошлого года", [&base] { return base.puthpg_bas; }, staying([this] { editor_.choose_last_year(); }));
    // path_line returns a widget with a layout of its own, so the switch can join the same row.
    last_year->layout()->addWidget(bind_switch(excluded, base.isklpg_bas));
    form->addRow("База данных прошлого года", last_year);
    return frame;
}

void DatabasePage::add_status(QFormLayout* form) {
    Membase& base = editor_.draft.qmembase;
    QComboBox* types = list_box(base.orgtyp_bas, organisation_types);
    QComboBox* kinds = list_box(base.vidbud_bas, [&base] { return budget_kinds(base.orgtyp_bas); });
    types->setObjectName("orgtyp_bas");
    kinds->setObjectName("vidbud_bas");
    form->addRow("Статус", types);
    form->addRow("Вид бюджета", kinds);
    // Types without budget kinds leave the list empty, and then the whole row is hidden along with
    // its label.
    on_show([=] { form->setRowVisible(kinds, kinds->count() > 0); });
    connect(types, &QComboBox::activated, this, [this, kinds] {
        // Has to be read before show_values() refills the list. The reminder comes only on moving
        // from a type without kinds; between two types that have them nothing is said.
        const bool had_kinds = kinds->count() > 0;
        show_values();
        if (!had_kinds) remind_of_budget_kind();
    });
}

// Stays silent when a kind already gives a budget level or when the type has no kinds to choose
// from.
void DatabasePage::remind_of_budget_kind() {
    const Membase& base = editor_.draft.qmembase;
    // A kind kept from another type may lie beyond this type's list, which then shows no choice either.
    if (base.budget_level() != BudgetLevel::none || budget_kinds(base.orgtyp_bas).isEmpty()) return;
    editor_.context().dialogs().inform({.text = "Выберите вид бюджета", .icon = Icon::information});
}

QWidget* DatabasePage::year_box() {
    const int& year = editor_.draft.qmembase.god_bas;
    auto* box = new QSpinBox;
    on_show([this, box, &year] {
        // The range stretches to take in the draft's year, because setValue would clip it
        // otherwise. If the limits were 2015 and 2025 and the draft held 2012, the box would run
        // from 2012 to 2025. For the same reason the range is set before the value.
        box->setRange(std::min(SettingsEditor::first_year, year), std::max(editor_.latest_year(), year));
        box->setValue(year);
    });
    connect(box, &QSpinBox::editingFinished, this, [this, box, &year] {
        // A message takes the focus from the box, which would finish its editing once more.
        const QSignalBlocker once(box);
        // editingFinished also comes when the box merely loses the focus, so an unchanged year is
        // passed over.
        if (box->value() != year) run_([&] { return editor_.choose_year(box->value()); });
    });
    return box;
}

QWidget* DatabasePage::finance_parameters() {
    Membase& base = editor_.draft.qmembase;
    auto* frame = new QGroupBox("Параметры для УФ и НП");
    auto* form = new QFormLayout(frame);
    form->addRow("База Vemofin8", path_line(
                                      "база Vemofin8", [&base] { return base.vemof8_bas; },
                                      staying([this] { editor_.choose_finance_base(); })));
    form->addRow(QString(), bind_switch(new QCheckBox("Контроль с данными УФ и НП"), base.contf8_bas));
    form->addRow("Плановая база", path_line(
                                      "плановая база", [&base] { return base.vemo8_bas; },
                                      staying([this] { editor_.choose_plan_base(); })));
    return frame;
}

}  // namespace zelmina
