#pragma once

#include "ui/common/tool_bar.h"

class QActionGroup;

namespace zelmina {

// The budget element of a consolidation of settlements' budgets: rural or urban. It is hidden until a form that is
// kept by element shows it.
class ElementSwitch : public ToolBar {
public:
    explicit ElementSwitch(const std::function<void()>& on_change);

    // "10" or "13"; empty while none is chosen.
    QString element() const;
    // Hides it, with none chosen.
    void reset();

private:
    QActionGroup* elements_;
};

}  // namespace zelmina
