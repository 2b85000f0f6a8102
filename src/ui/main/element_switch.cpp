/*
 * Offers two exclusive toggles and calls on_change when the user presses one. The caption of the
 * checked toggle is itself the value returned.
 */
#include "ui/main/element_switch.h"

#include <QActionGroup>

namespace zelmina {

ElementSwitch::ElementSwitch(const std::function<void()>& on_change) : elements_(new QActionGroup(this)) {
    elements_->addAction(add_toggle({}, "10", "Элемент бюджета: сельские поселения"));
    elements_->addAction(add_toggle({}, "13", "Элемент бюджета: городские поселения"));
    connect(elements_, &QActionGroup::triggered, this, on_change);
    reset();
}

QString ElementSwitch::element() const {
    return elements_->checkedAction() ? elements_->checkedAction()->text() : QString();
}

void ElementSwitch::reset() {
    // Unchecking from code does not trigger the group, so on_change is not called.
    for (QAction* element : elements_->actions()) element->setChecked(false);
    hide();
}

}  // namespace zelmina
