/*
 * Offers the switches for how the grid shows its figures: zero and total rows, frozen columns,
 * roubles or thousands, and decimals. The unit controls all lead to apply_units(), which brings
 * them into line with each other and passes the result to the grid, while the row switches are
 * left for the owner to connect.
 */
#include "ui/main/view_bar.h"

#include <QActionGroup>
#include <QSpinBox>

#include "ui/common/icons.h"
#include "ui/grid/grid.h"

namespace zelmina {

ViewBar::ViewBar(Grid& grid, QWidget* parent)
    : ToolBar(parent),
      zero_rows(add_toggle({}, "0.00", "Включить нулевые строки", true)),
      total_rows(add_toggle({}, "Ит", "Включить итоговые строки", true)),
      pin(add_toggle(icon(Glyph::pin), "Закрепить  колонки")),
      grid_(grid),
      decimals_(new QSpinBox) {
    connect(pin, &QAction::toggled, &grid, &Grid::set_frozen);
    addSeparator();

    auto* units = new QActionGroup(this);
    roubles_ = units->addAction(add_toggle({}, "руб.", "Суммы в рублях", true));
    thousands_ = units->addAction(add_toggle({}, "тыс.", "Суммы в тысячах рублей"));
    decimals_->setToolTip("Десятичные знаки");
    decimals_->setRange(0, 5);
    // The program's palette keeps the text of fields dark when they are disabled; the number of decimals, which
    // only "тыс." lets change, must look as grey as the buttons beside it while it cannot be changed.
    QPalette greyed = decimals_->palette();
    greyed.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::Disabled, QPalette::ButtonText));
    decimals_->setPalette(greyed);
    addWidget(decimals_);
    connect(units, &QActionGroup::triggered, this, &ViewBar::apply_units);
    connect(decimals_, &QSpinBox::valueChanged, this, &ViewBar::apply_units);
    // Gives the grid its units at once and disables the decimals, since roubles are checked from
    // the start.
    apply_units();
    addSeparator();

    const Grid::Actions& tools = grid.tools();
    addActions({tools.sort, tools.filter, tools.find, tools.sum, tools.to_excel});
    tools.filter->setToolTip("Искать по фильтру\nПрКнМыши -отменить");
    tools.to_excel->setText("Быстрый отчет");
    on_right_click(tools.filter, [&tools] { tools.clear_filter->trigger(); });
}

GridUnits ViewBar::units() const {
    return {thousands_->isChecked(), decimals_->value()};
}

void ViewBar::reset_units() {
    // Checking one action of the group unchecks the other but does not emit the group's triggered,
    // so the units are applied by hand.
    roubles_->setChecked(true);
    apply_units();
}

void ViewBar::apply_units() {
    // Roubles are shown with two decimals. Coming from 0, setValue(2) emits valueChanged and
    // enters this function once more; there the value is already 2, nothing is emitted, and the
    // recursion ends.
    if (roubles_->isChecked()) decimals_->setValue(2);
    decimals_->setEnabled(thousands_->isChecked());
    grid_.set_units(units());
}

void ViewBar::follow(const WindowState& state) {
    setEnabled(state.shows_figures());
    pin->setEnabled(state.has_frozen_columns);
}

}  // namespace zelmina
